#include <stdexcept>

#include "redevid/driver.h"

namespace redevid {

// The receipt steps are not built yet: calling one is a programming error, never a result.
namespace {
[[noreturn]] void NotBuilt(const char* method) {
  throw std::logic_error(std::string("TDePriDrvr::") + method + " is not built yet");
}
}  // namespace

Value TDePriDrvr::DPTrsHdr(const Value&) { NotBuilt("DPTrsHdr"); }
Value TDePriDrvr::DPReceiptItem(const Value&, const Value&, const Value&, const Value&,
                                const Value&, const Value&, const Value&) {
  NotBuilt("DPReceiptItem");
}
Value TDePriDrvr::DPCloseReceipt(const Value&, const Value&, const Value&) {
  NotBuilt("DPCloseReceipt");
}
Value TDePriDrvr::DPAbortReceipt() { NotBuilt("DPAbortReceipt"); }

}  // namespace redevid
