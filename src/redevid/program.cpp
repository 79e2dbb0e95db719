#include "redevid/program.h"

#include "activex/activex.h"
#include "base/text.h"
#include "platform/automation.h"
#include "platform/process.h"
#include "platform/version.h"
#include "redevid/fileversinfo.h"
#include "redevid/options.h"
#include "redevid/run.h"
#include "redevid/version_strings.h"
#include "toolkit/dispatch.h"
#include "toolkit/fatal.h"
#include "toolkit/forms.h"
#include "toolkit/msgbox.h"
#include "toolkit/state.h"

namespace redevid {

using base::Value;

const char kControlProgId[] = "OICFiscalPrinterLib.OICFiscalPrinter";

bool ISACTIVEX(const std::string& progid) {
  // Each attempt drops its own faults; the objects are released when they go out of scope.
  try {
    if (platform::GetActiveObjectByProgId(progid).IsObject()) return true;
  } catch (const base::Fault&) {
  } catch (const std::exception&) {
  }
  try {
    if (platform::CreateObjectByProgId(progid).IsObject()) return true;
  } catch (const base::Fault&) {
  } catch (const std::exception&) {
  }
  return false;
}

void MAIN(const Value& options_argument) {
  toolkit::CallFrame frame("MAIN");
  toolkit::S().language_override = "  ";
  // The runtime's fault descriptions are Polish throughout; the toolkit reloads its texts.
  toolkit::INITMESSAGES();

  if (!ISACTIVEX(kControlProgId)) {
    toolkit::MSGSTOP(Value(base::W1250("Brak zainstalowanej biblioteki OICFISCALPRINTERLIB.")),
                     Value(base::W1250("Błąd")), false);
    return;
  }

  auto& versions = VersionStrings();
  versions =
      FILEVERSINFO(VersionStringNames(), Value(static_cast<int64_t>(platform::ProgramInstance())));
  // A program file without a version block: six entries holding nothing, so the title ends
  // with its blank and the driver reports the missing version as a fault.
  if (versions.empty()) versions.assign(6, Value());

  const Value options = IsHelpRequest(options_argument) ? HelpForm() : DECODEPAR(options_argument);

  std::string title = "Sterownik REDEVID ";
  if (versions.size() >= 4 && versions[3].IsText()) title += versions[3].AsText();

  toolkit::DEFINEWINDOW("Win_1", title, 0, 0, 400, 150, true, [options] { DEPRIPRGN(options); });
  activex::DEFINEACTIVEX(Value("DPLib"), Value(""), Value(0), Value(0), Value(0), Value(0),
                         Value(kControlProgId));
  toolkit::DEFINELABEL("l1", "", 20, 40, Value(), true);
  toolkit::ENDWINDOW();
  toolkit::ACTIVATEWINDOW({"Win_1"});
}

int RunProgram() {
  platform::InitAutomation();
  activex::INITACTIVEX_MODULE();
  toolkit::RunWithDefaultFaultHandler([] { MAIN(OptionsArgument()); });
  return 0;
}

}  // namespace redevid
