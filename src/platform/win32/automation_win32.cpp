/*
 * Wraps COM dispatch interfaces as automation objects and finds or creates them by ProgID. A call
 * goes from Invoke or Put to Lookup, which turns the member name into a DISPID, and then to Call,
 * which runs IDispatch::Invoke. Arguments and results pass through ToVariant and FromVariant, with
 * DispatchOf and Wrap as the hooks for objects. Each DispatchObject owns exactly one reference to
 * its interface. The ProgID lookups need COM initialized on the thread, which InitAutomation does
 * through OleInitialize.
 */
#include <ole2.h>
#include <windows.h>

#include "base/fault.h"
#include "platform/automation.h"
#include "platform/win32/dispatch.h"
#include "platform/win32/variant.h"

namespace platform {

namespace {

class DispatchObject : public AutoObject {
 public:
  explicit DispatchObject(IDispatch* dispatch) : dispatch_(dispatch) {}
  // Gives back the one reference the object was built with; copying is deleted so that no two
  // wrappers release the same reference.
  ~DispatchObject() override { dispatch_->Release(); }
  DispatchObject(const DispatchObject&) = delete;
  DispatchObject& operator=(const DispatchObject&) = delete;

  std::string ClassName() const override { return "OLEAUTO"; }
  IDispatch* dispatch() const { return dispatch_; }

  // Fails with NoMethod when the name is unknown, with Argument(0) when an argument has no VARIANT
  // form, and with Argument(hr) when the call fails.
  base::Value Invoke(std::string_view member, std::vector<Arg>& args) override {
    const DISPID id = Lookup(member, false);
    const size_t n = args.size();
    // values[i] is argument i; the DISPPARAMS list runs backwards and points at a by-ref
    // argument's VARIANT so that the callee can rewrite it.
    std::vector<VARIANT> values(n), slots(n);
    for (size_t i = 0; i < n; ++i) {
      // On a failed conversion only the values already filled are cleared before throwing, since
      // the rest hold nothing.
      if (!win32::ToVariant(args[i].value, &values[i], DispatchOf)) {
        for (size_t j = 0; j < i; ++j) VariantClear(&values[j]);
        throw base::Fault::Argument(0);
      }
    }
    for (size_t i = 0; i < n; ++i) {
      // IDispatch takes positional arguments last first, so argument 0 goes into the last slot;
      // with three arguments, argument 0 lands in slot 2.
      VARIANT& slot = slots[n - 1 - i];
      if (args[i].by_ref) {
        VariantInit(&slot);
        slot.vt = VT_BYREF | VT_VARIANT;
        slot.pvarVal = &values[i];
      } else {
        // A plain slot is a shallow copy that shares any BSTR or interface with values[i], so only
        // values is cleared afterwards and never slots.
        slot = values[i];
      }
    }
    DISPPARAMS params{n ? slots.data() : nullptr, nullptr, static_cast<UINT>(n), 0};
    VARIANT result;
    VariantInit(&result);
    // Both flags are passed so that a name works whether the control exposes it as a method or as
    // a readable property.
    const HRESULT hr = Call(id, DISPATCH_METHOD | DISPATCH_PROPERTYGET, params, &result);
    base::Value out;
    if (hr == S_OK) {
      for (size_t i = 0; i < n; ++i) {
        // By-reference arguments are copied back only after a successful call; on failure the
        // caller's values stay as they were.
        if (args[i].by_ref) args[i].value = win32::FromVariant(values[i], Wrap);
      }
      out = win32::FromVariant(result, Wrap);
    }
    for (auto& v : values) VariantClear(&v);
    VariantClear(&result);
    if (hr != S_OK) throw base::Fault::Argument(static_cast<int32_t>(hr));
    return out;
  }

  void Put(std::string_view member, const base::Value& value) override {
    const DISPID id = Lookup(member, true);
    VARIANT v;
    if (!win32::ToVariant(value, &v, DispatchOf)) throw base::Fault::Argument(0);
    DISPID named = DISPID_PROPERTYPUT;
    // A property put must name its one argument DISPID_PROPERTYPUT, or IDispatch rejects it.
    DISPPARAMS params{&v, &named, 1, 1};
    const HRESULT hr = Call(id, DISPATCH_PROPERTYPUT, params, nullptr);
    VariantClear(&v);
    if (hr != S_OK) throw base::Fault::Argument(static_cast<int32_t>(hr));
  }

  // The interface comes borrowed from a VARIANT, so a reference is added here for the new wrapper
  // to own.
  static base::Value Wrap(IDispatch* dispatch) {
    dispatch->AddRef();
    return base::Value(
        std::static_pointer_cast<base::Object>(std::make_shared<DispatchObject>(dispatch)));
  }

 private:
  DISPID Lookup(std::string_view member, bool put) {
    std::wstring name = win32::WideFromAnsi(member);
    LPOLESTR names[] = {name.data()};
    DISPID id = DISPID_UNKNOWN;
    const HRESULT hr = dispatch_->GetIDsOfNames(IID_NULL, names, 1, LOCALE_USER_DEFAULT, &id);
    if (hr != S_OK) {
      // An unknown name is reported as a missing variable when writing and as a missing method
      // when calling.
      if (put) throw base::Fault::NoVariable(static_cast<int32_t>(hr));
      throw base::Fault::NoMethod(static_cast<int32_t>(hr));
    }
    return id;
  }

  HRESULT Call(DISPID id, WORD flags, DISPPARAMS& params, VARIANT* result) {
    EXCEPINFO exception{};
    UINT arg_error = 0;
    const HRESULT hr = dispatch_->Invoke(id, IID_NULL, LOCALE_USER_DEFAULT, flags, &params, result,
                                         &exception, &arg_error);
    // The control's exception text is not used.
    SysFreeString(exception.bstrSource);
    SysFreeString(exception.bstrDescription);
    SysFreeString(exception.bstrHelpFile);
    return hr;
  }

  // Returns an extra reference for the VARIANT, which VariantClear later releases; a non-dispatch
  // object gives null, so ToVariant fails.
  static IDispatch* DispatchOf(const base::Value& value) {
    auto object = std::dynamic_pointer_cast<DispatchObject>(value.AsObject());
    if (!object) return nullptr;
    object->dispatch_->AddRef();
    return object->dispatch_;
  }

  IDispatch* dispatch_;
};

bool ClsidOf(std::string_view progid, CLSID& clsid) {
  const std::wstring wide = win32::WideFromAnsi(progid);
  return SUCCEEDED(CLSIDFromProgID(wide.c_str(), &clsid));
}

}  // namespace

// Takes over the caller's reference without adding one, so the caller must not release it
// afterwards.
base::Value WrapDispatch(void* idispatch) {
  if (!idispatch) return base::Value();
  auto* dispatch = static_cast<IDispatch*>(idispatch);
  return base::Value(
      std::static_pointer_cast<base::Object>(std::make_shared<DispatchObject>(dispatch)));
}

void InitAutomation() { OleInitialize(nullptr); }

base::Value GetActiveObjectByProgId(std::string_view progid) {
  CLSID clsid;
  if (!ClsidOf(progid, clsid)) return base::Value();
  IUnknown* unknown = nullptr;
  // The IUnknown from the running-object table is released right after the IDispatch query,
  // whether or not the query succeeds.
  if (FAILED(GetActiveObject(clsid, nullptr, &unknown)) || !unknown) return base::Value();
  IDispatch* dispatch = nullptr;
  const HRESULT hr = unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  unknown->Release();
  if (FAILED(hr)) return base::Value();
  return WrapDispatch(dispatch);
}

base::Value CreateObjectByProgId(std::string_view progid) {
  CLSID clsid;
  if (!ClsidOf(progid, clsid)) return base::Value();
  IDispatch* dispatch = nullptr;
  // Any server kind is accepted (in-process, local or remote); every failure along the way gives
  // nothing rather than a fault.
  const HRESULT hr = CoCreateInstance(
      clsid, nullptr, CLSCTX_INPROC_SERVER | CLSCTX_LOCAL_SERVER | CLSCTX_REMOTE_SERVER,
      IID_IDispatch, reinterpret_cast<void**>(&dispatch));
  if (FAILED(hr)) return base::Value();
  return WrapDispatch(dispatch);
}

}  // namespace platform
