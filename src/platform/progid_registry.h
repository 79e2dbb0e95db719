// The portable backend's stand-in for the system's class registry: ProgIDs registered here
// are what GetActiveObjectByProgId and CreateObjectByProgId find natively. (The Windows backend
// uses the real registry; this header is for native builds only.)
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/automation.h"

namespace platform {

using ObjectFactory = std::function<std::shared_ptr<AutoObject>()>;

// Registers (or replaces, or with an empty factory removes) a ProgID. The running-instance
// lookup finds an object only when one was registered as running.
void RegisterProgId(const std::string& progid, ObjectFactory factory);
void RegisterRunningObject(const std::string& progid, std::shared_ptr<AutoObject> object);

}  // namespace platform
