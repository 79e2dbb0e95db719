/*
 * Stands in natively for object registration: a ProgID maps to a factory that creates objects and
 * to an already running object, both kept in one mutex-guarded registry keyed without regard to
 * case. A null factory removes the ProgID's factory and its running object, while a null object
 * removes only the running entry. Creation copies the factory under the lock and calls it outside,
 * so a factory may itself use the registry. An unknown ProgID, or a factory returning null, gives
 * an empty Value.
 */
#include <map>
#include <mutex>

#include "base/text.h"
#include "platform/automation.h"
#include "platform/progid_registry.h"

namespace platform {

namespace {

// ProgIDs match regardless of case, as the Windows registry's do.
struct NoCaseLess {
  bool operator()(const std::string& a, const std::string& b) const {
    // Both names are upper-cased before comparing, so names differing only in case share one map
    // entry.
    return base::UpperNoCase(a) < base::UpperNoCase(b);
  }
};

struct Registry {
  std::mutex lock;
  std::map<std::string, ObjectFactory, NoCaseLess> factories;
  std::map<std::string, std::shared_ptr<AutoObject>, NoCaseLess> running;
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

void RegisterProgId(const std::string& progid, ObjectFactory factory) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  if (factory) {
    r.factories[progid] = std::move(factory);
  } else {
    r.factories.erase(progid);
    r.running.erase(progid);
  }
}

void RegisterRunningObject(const std::string& progid, std::shared_ptr<AutoObject> object) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  if (object) {
    r.running[progid] = std::move(object);
  } else {
    r.running.erase(progid);
  }
}

void InitAutomation() {}

base::Value GetActiveObjectByProgId(std::string_view progid) {
  Registry& r = TheRegistry();
  std::lock_guard guard(r.lock);
  auto it = r.running.find(std::string(progid));
  if (it == r.running.end()) return base::Value();
  return base::Value(std::static_pointer_cast<base::Object>(it->second));
}

base::Value CreateObjectByProgId(std::string_view progid) {
  ObjectFactory factory;
  {
    Registry& r = TheRegistry();
    std::lock_guard guard(r.lock);
    auto it = r.factories.find(std::string(progid));
    if (it == r.factories.end()) return base::Value();
    factory = it->second;
  }
  auto object = factory();
  if (!object) return base::Value();
  return base::Value(std::static_pointer_cast<base::Object>(object));
}

}  // namespace platform
