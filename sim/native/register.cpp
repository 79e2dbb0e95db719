/*
 * Registers kProgId with a factory that wraps a new printer, or gives null without one.
 */
#include "platform/progid_registry.h"
#include "sim/printer.h"

namespace sim {

void RegisterAsControl() {
  platform::RegisterProgId(kProgId, []() -> std::shared_ptr<platform::AutoObject> {
    auto printer = NewPrinter();
    return printer ? platform::WrapTarget(printer) : nullptr;
  });
}

}  // namespace sim
