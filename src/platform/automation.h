// Late-bound automation objects: the fiscal-printer control and the objects it hands back.
// Members are reached by name at each call (names match regardless of case). Texts pass
// through the ANSI code page (Windows-1250), integers as 32-bit (64-bit when larger),
// floating-point numbers as doubles, a missing value as empty, logicals as booleans, objects
// as dispatch interfaces.
//
// Faults: a call whose result code is not S_OK raises general code 1 with that code (signed
// 32-bit) as OS code; an unresolved name raises 13 (for a put 16) with the lookup's result
// code; a call or get on a value that is not an object raises 13, a put on one 16, OS code 0.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace platform {

// One argument of a call; a by-reference argument holds the value the callee left in it
// once the call has returned.
struct Arg {
  base::Value value;
  bool by_ref = false;
};

class AutoObject : public base::Object {
 public:
  // A method call or property get (DISPATCH_METHOD | DISPATCH_PROPERTYGET).
  virtual base::Value Invoke(std::string_view member, std::vector<Arg>& args) = 0;
  // A property put (DISPATCH_PROPERTYPUT).
  virtual void Put(std::string_view member, const base::Value& value) = 0;
};

// Calls on any value: a value that is not an automation object is the fault above.
base::Value Call(const base::Value& object, std::string_view member, std::vector<Arg>& args);
base::Value Call(const base::Value& object, std::string_view member,
                 std::initializer_list<base::Value> args = {});
void Put(const base::Value& object, std::string_view member, const base::Value& value);

// OLE initialisation of the GUI thread, at start-up (nothing natively).
void InitAutomation();

// An automation object for a ProgID: a running instance (CLSIDFromProgID, GetActiveObject,
// QueryInterface for IDispatch), or nothing.
base::Value GetActiveObjectByProgId(std::string_view progid);
// A new instance (CLSIDFromProgID, CoCreateInstance for an in-process, local or remote
// server, asking for IDispatch), or nothing.
base::Value CreateObjectByProgId(std::string_view progid);

}  // namespace platform
