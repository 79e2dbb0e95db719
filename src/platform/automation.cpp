/*
 * Forwards calls and property puts on dynamic values to automation objects. A value that does not
 * hold an AutoObject raises the fault for calls or for puts.
 */
#include "platform/automation.h"

#include "base/fault.h"

namespace platform {

namespace {
AutoObject* AsAutoObject(const base::Value& object) {
  if (!object.IsObject()) return nullptr;
  // An Object of any other class casts to null and faults just like a value that is not an object.
  return dynamic_cast<AutoObject*>(object.AsObject().get());
}
}  // namespace

base::Value Call(const base::Value& object, std::string_view member, std::vector<Arg>& args) {
  AutoObject* target = AsAutoObject(object);
  if (!target) throw base::Fault::NoMethod(0);
  return target->Invoke(member, args);
}

base::Value Call(const base::Value& object, std::string_view member,
                 std::initializer_list<base::Value> args) {
  std::vector<Arg> list;
  list.reserve(args.size());
  // The arguments go by value, so anything the callee leaves in them is discarded.
  for (const auto& a : args) list.push_back(Arg{a, false});
  return Call(object, member, list);
}

void Put(const base::Value& object, std::string_view member, const base::Value& value) {
  AutoObject* target = AsAutoObject(object);
  if (!target) throw base::Fault::NoVariable(0);
  target->Put(member, value);
}

}  // namespace platform
