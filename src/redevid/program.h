// The entry procedure and the program's start-up.
#pragma once

#include <string>

#include "base/value.h"

namespace redevid {

extern const char kControlProgId[];

// True when an automation object for the ProgID can be got from a running instance or created.
bool ISACTIVEX(const std::string& progid);

// The entry procedure: languages, control check, version strings, option array, the main window
// with the control and the label, activation (whose start event runs the receipt).
void MAIN(const base::Value& options_argument);

// Start-up as the process runs it: OLE, the toolkit, the ActiveX control type, then MAIN under
// the toolkit's default fault handler. Returns the exit code (always 0).
int RunProgram();

}  // namespace redevid
