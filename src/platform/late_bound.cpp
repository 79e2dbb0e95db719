/*
 * Adapts a LateBoundTarget to the AutoObject interface. Each call resolves the member name to an
 * id, converts the arguments, invokes the target and turns any result other than kOk into a
 * base::Fault. On the way in, wrapped objects are replaced by their bare targets, so the target
 * sees objects only as LateBoundTargets. On the way out, bare targets are wrapped again, so
 * callers see them as AutoObjects. WrapTarget and TargetOf are the two directions of that
 * wrapping, and TargetOf also accepts a target that was never wrapped.
 */
#include "platform/late_bound.h"

#include "base/fault.h"

namespace platform {

namespace {

// The native skin: the same fault rules as the dispatch wrapper of the Windows backend.
class TargetObject : public AutoObject {
 public:
  explicit TargetObject(std::shared_ptr<LateBoundTarget> target) : target_(std::move(target)) {}

  std::string ClassName() const override { return target_->ClassName(); }
  const std::shared_ptr<LateBoundTarget>& target() const { return target_; }

  base::Value Invoke(std::string_view member, std::vector<Arg>& args) override {
    int32_t id = 0;
    const int32_t found = target_->Lookup(member, id);
    // A failed lookup passes on the target's own code as a missing method, where Put reports the
    // same failure as a missing variable.
    if (found != result::kOk) throw base::Fault::NoMethod(found);
    std::vector<Arg> sent;
    sent.reserve(args.size());
    // The target gets converted copies, so the caller's arguments stay as they were if a
    // conversion throws or the invocation fails; the by-ref flags travel along.
    for (const auto& a : args) sent.push_back(Arg{Inward(a.value), a.by_ref});
    base::Value out;
    const int32_t code = target_->Invoke(id, InvokeKind::CallOrGet, sent, out);
    if (code != result::kOk) throw base::Fault::Argument(code);
    // Only by-reference slots are copied back, each converted outward so an object the target left
    // there arrives wrapped.
    for (size_t i = 0; i < args.size(); ++i) {
      if (args[i].by_ref) args[i].value = Outward(sent[i].value);
    }
    return Outward(out);
  }

  void Put(std::string_view member, const base::Value& value) override {
    int32_t id = 0;
    const int32_t found = target_->Lookup(member, id);
    if (found != result::kOk) throw base::Fault::NoVariable(found);
    std::vector<Arg> sent{Arg{Inward(value), false}};
    base::Value ignored;
    const int32_t code = target_->Invoke(id, InvokeKind::Put, sent, ignored);
    if (code != result::kOk) throw base::Fault::Argument(code);
  }

 private:
  // What an automation argument can carry: the kinds a VARIANT has room for, the target's
  // own objects unwrapped. Arrays, code blocks and foreign objects have no such form.
  static base::Value Inward(const base::Value& v) {
    if (v.IsArray() || v.IsBlock()) throw base::Fault::Argument(0);
    if (v.IsObject()) {
      auto target = TargetOf(v);
      if (!target) throw base::Fault::Argument(0);
      // Example: an argument holding the wrapper made by WrapTarget(t) reaches the target as t
      // itself.
      return base::Value(std::static_pointer_cast<base::Object>(target));
    }
    return v;
  }
  static base::Value Outward(const base::Value& v) {
    if (!v.IsObject()) return v;
    auto target = TargetOf(v);
    // An object with no target behind it comes back as an empty Value instead of as the foreign
    // object.
    if (!target) return base::Value();
    // Each returned object gets a new wrapper from make_shared, even when its target was wrapped
    // before.
    return base::Value(std::static_pointer_cast<base::Object>(WrapTarget(target)));
  }

  std::shared_ptr<LateBoundTarget> target_;
};

}  // namespace

std::shared_ptr<AutoObject> WrapTarget(std::shared_ptr<LateBoundTarget> target) {
  return std::make_shared<TargetObject>(std::move(target));
}

std::shared_ptr<LateBoundTarget> TargetOf(const base::Value& value) {
  if (!value.IsObject()) return nullptr;
  const auto& object = value.AsObject();
  // A wrapper yields the target it holds; otherwise the object itself is tried as a bare target,
  // and anything else gives null.
  if (auto wrapped = std::dynamic_pointer_cast<TargetObject>(object)) return wrapped->target();
  return std::dynamic_pointer_cast<LateBoundTarget>(object);
}

}  // namespace platform
