#include <string>

#include "base/text.h"
#include "h_ini/h_ini.h"
#include "platform/automation.h"
#include "redevid/driver.h"
#include "redevid/driver_internal.h"

namespace redevid {

void TDePriDrvr::WriteStatus() {
  const std::string description = ErrorToMsg();
  const Value library = platform::Call(oDePri, "LASTERROR");
  const Value printer = platform::Call(oDePri, "LASTNATIVEERROR");
  std::string pair =
      base::DecimalText(library.AsInteger()) + "#" + base::DecimalText(printer.AsInteger());
  // A device flag alone must not read as a clean run to the caller.
  if (pair == "0#0" && DeviceFault()) pair = "-1#0";

  detail::IniBracket status(".\\STATUS.INI");
  if (!status.Open()) return;
  h_ini::SETINI("DRIVER STATUS", "ERROR DESCRIPTION", description);
  h_ini::SETINI("DRIVER STATUS", "ERROR", pair);
  h_ini::SETINI("DRIVER STATUS", "CODE", cCode);
}

}  // namespace redevid
