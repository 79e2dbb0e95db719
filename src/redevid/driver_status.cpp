#include <stdexcept>

#include "redevid/driver.h"

namespace redevid {

// The status checks are not built yet: calling one is a programming error, never a result.
namespace {
[[noreturn]] void NotBuilt(const char* method) {
  throw std::logic_error(std::string("TDePriDrvr::") + method + " is not built yet");
}
}  // namespace

bool TDePriDrvr::DPGetStatusPrinter() { NotBuilt("DPGetStatusPrinter"); }
bool TDePriDrvr::DPGetStatusCashReg() { NotBuilt("DPGetStatusCashReg"); }
bool TDePriDrvr::DPGetStatus() { NotBuilt("DPGetStatus"); }

}  // namespace redevid
