// The receipt run: the program's main sequence, started by the main window's start event.
#pragma once

#include "base/fault.h"
#include "base/value.h"
#include "redevid/driver.h"

namespace redevid {

// Runs one receipt (or shows the usage text for the help form) and ends the process by
// releasing the main window. Returns only where a test hook stops the ending.
void DEPRIPRGN(const base::Value& options);
// Prints every POSITION section of .\PARAGON.INI as a receipt line.
void PRGNLINES(TDePriDrvr& driver);
void PRGNEND(TDePriDrvr& driver);
void PRGNCANCEL(TDePriDrvr& driver);
// With a driver object: its outcome. Without one: the runtime-fault record's two keys.
void WRITESTATUSDP(const base::Value& description, const base::Value& codes, TDePriDrvr* driver);
// Records a runtime fault in STATUS.INI.
void THERR(const base::Fault& fault);

}  // namespace redevid
