// Natively there is no ATL: the container is a pseudo window and library handle, and the
// control comes from the ProgID registry, so the same definition and handlers run on Linux.
#include <map>
#include <memory>

#include "activex/container.h"
#include "platform/automation.h"

namespace activex {

namespace {
struct Containers {
  uintptr_t next_window = 0x1000;
  int library_loads = 0;
  std::map<uintptr_t, bool> windows;  // handle -> alive
};
Containers& State() {
  static Containers c;
  return c;
}
constexpr uintptr_t kLibraryHandle = 0x7A710000;
}  // namespace

ContainerTriple INITACTIVEX(uintptr_t, const std::string& progid, int64_t, int64_t, int64_t,
                            int64_t) {
  ++State().library_loads;
  base::Value object = platform::CreateObjectByProgId(progid);
  if (!object.IsObject()) {
    --State().library_loads;
    return {};
  }
  const uintptr_t window = State().next_window++;
  State().windows[window] = true;
  return {window, new base::Value(std::move(object)), kLibraryHandle};
}

base::Value WrapContainerDispatch(void* dispatch) {
  if (!dispatch) return {};
  std::unique_ptr<base::Value> held(static_cast<base::Value*>(dispatch));
  return *held;
}

void EXITACTIVEX(uintptr_t window, uintptr_t library) {
  auto it = State().windows.find(window);
  if (it != State().windows.end()) it->second = false;
  if (library == kLibraryHandle && State().library_loads > 0) --State().library_loads;
}

}  // namespace activex
