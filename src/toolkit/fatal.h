// The toolkit's fatal-error routine and its default handler of runtime faults: both write the
// text to the HTML error log "ErrorLog.htm" in the program's folder, show it in the
// "Program Error" box and end the process with exit code 0.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "base/fault.h"

namespace toolkit {

// Adds " Program terminated." to the text when add_ending is set. Does not return.
[[noreturn]] void MSGMINIGUIERROR(std::string_view text, bool add_ending = false);

// The text the default handler reports for a fault: its description (or "Błąd programowy"),
// a blank and "(Hrb err=" general code " OS err=" OS code ")".
std::string FaultReportText(const base::Fault& fault);
[[noreturn]] void DefaultFaultHandler(const base::Fault& fault);
// Runs the code with the default handler receiving the runtime faults that leave it.
void RunWithDefaultFaultHandler(const std::function<void()>& code);

// The first line of the "Program Error" box.
extern const char* const kToolkitVersion;

}  // namespace toolkit
