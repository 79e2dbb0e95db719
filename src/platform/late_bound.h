// A portable late-bound target: something that resolves member names to ids and invokes them,
// answering with COM-style result codes. The native backend wraps one as an AutoObject with the
// same fault rules as the dispatch wrapper of the Windows backend, so that a model written
// against this interface (the printer simulator) behaves alike on both.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "platform/automation.h"

namespace platform {

// The result codes the targets answer with (the values of their COM namesakes).
namespace result {
constexpr int32_t kOk = 0;                                             // S_OK
constexpr int32_t kMemberNotFound = static_cast<int32_t>(0x80020003);  // DISP_E_MEMBERNOTFOUND
constexpr int32_t kTypeMismatch = static_cast<int32_t>(0x80020005);    // DISP_E_TYPEMISMATCH
constexpr int32_t kUnknownName = static_cast<int32_t>(0x80020006);     // DISP_E_UNKNOWNNAME
constexpr int32_t kException = static_cast<int32_t>(0x80020009);       // DISP_E_EXCEPTION
constexpr int32_t kBadParamCount = static_cast<int32_t>(0x8002000E);   // DISP_E_BADPARAMCOUNT
}  // namespace result

enum class InvokeKind { CallOrGet, Put };

// Objects a target hands out (results, by-reference values) are Values holding other
// LateBoundTargets; the skins wrap them for their side and unwrap them on the way back in.
class LateBoundTarget : public base::Object {
 public:
  // Name lookup, regardless of case: kOk with the id, or a failure code.
  virtual int32_t Lookup(std::string_view name, int32_t& id) = 0;
  // One invocation. A put passes the value as its single argument. By-reference arguments
  // may be rewritten in place.
  virtual int32_t Invoke(int32_t id, InvokeKind kind, std::vector<Arg>& args,
                         base::Value& result) = 0;
};

// The AutoObject over a target (natively the only kind of automation object there is).
std::shared_ptr<AutoObject> WrapTarget(std::shared_ptr<LateBoundTarget> target);
// The target behind a value, when it holds a wrapped one (or a bare one); null otherwise.
std::shared_ptr<LateBoundTarget> TargetOf(const base::Value& value);

}  // namespace platform
