/*
 * Exposes the simulator's late-bound model objects to COM. An IDispatch call becomes a Lookup or
 * Invoke on a platform::LateBoundTarget, with VARIANT arguments turned into base::Value and back.
 * Objects crossing the boundary are mapped both ways: a ComObject handed back to this server is
 * unwrapped to its target through the private kIidSelf interface id, while another server's
 * dispatch interface is wrapped in a ForeignObject so it can be returned as it came. An object
 * built as a control also answers IOleObject and IPersistStreamInit, mostly with fixed replies.
 * The constructor and destructor keep live_objects, which DllCanUnloadNow reads.
 */
#include "sim/com/com_object.h"

#include "platform/win32/variant.h"

namespace simcom {

namespace {

// {BF8EF36A-C4DD-44B4-9BAF-E199C1911D0B}: asked only by this server, to recognise its own
// objects when they come back as arguments.
constexpr IID kIidSelf = {
    0xbf8ef36a, 0xc4dd, 0x44b4, {0x9b, 0xaf, 0xe1, 0x99, 0xc1, 0x91, 0x1d, 0x0b}};

// An object of another server, passed to the printer: kept so that it can be handed back.
class ForeignObject : public base::Object {
 public:
  // Holds one reference for its whole life and drops it in the destructor; copying is deleted so
  // that reference is released exactly once.
  explicit ForeignObject(IDispatch* dispatch) : dispatch_(dispatch) { dispatch_->AddRef(); }
  ~ForeignObject() override { dispatch_->Release(); }
  ForeignObject(const ForeignObject&) = delete;
  ForeignObject& operator=(const ForeignObject&) = delete;
  // This name is what the journal shows after "O" for a foreign object.
  std::string ClassName() const override { return "Object"; }
  IDispatch* dispatch() const { return dispatch_; }

 private:
  IDispatch* dispatch_;
};

// Returns one reference that the caller owns, or null when the value holds no object. A model
// object gets a fresh non-control wrapper, whose starting count of one is that reference. A
// ForeignObject returns the interface it wraps, with a reference added.
IDispatch* DispatchOf(const base::Value& value) {
  if (auto target = platform::TargetOf(value)) {
    return static_cast<IDispatch*>(new ComObject(target, false));
  }
  if (auto foreign = std::dynamic_pointer_cast<ForeignObject>(value.AsObject())) {
    foreign->dispatch()->AddRef();
    return foreign->dispatch();
  }
  return nullptr;
}

// Undoes DispatchOf. One of this server's own objects yields the model object it wraps, so
// identity survives a round trip; any other interface is wrapped, and the wrapper takes its own
// reference.
base::Value ObjectOf(IDispatch* dispatch) {
  if (auto target = ComObject::TargetOf(dispatch)) {
    return base::Value(std::static_pointer_cast<base::Object>(target));
  }
  return base::Value(
      std::static_pointer_cast<base::Object>(std::make_shared<ForeignObject>(dispatch)));
}

// DISPPARAMS stores arguments last-first, so index n-1-i gives the i-th argument in call order.
// For f(a, b), rgvarg[1] is a and rgvarg[0] is b.
HRESULT Run(platform::LateBoundTarget& target, DISPID id, WORD flags, DISPPARAMS* params,
            VARIANT* result) {
  const bool put = (flags & (DISPATCH_PROPERTYPUT | DISPATCH_PROPERTYPUTREF)) != 0;
  const UINT n = params ? params->cArgs : 0;
  if (put) {
    // A property put must carry exactly one value, passed as the single named argument
    // DISPID_PROPERTYPUT; any other call must carry no named arguments.
    if (n != 1 || params->cNamedArgs != 1 || params->rgdispidNamedArgs[0] != DISPID_PROPERTYPUT) {
      return DISP_E_BADPARAMCOUNT;
    }
  } else if (params && params->cNamedArgs != 0) {
    return DISP_E_NONAMEDARGS;
  }
  std::vector<platform::Arg> args(n);
  for (UINT i = 0; i < n; ++i) {
    const VARIANT& v = params->rgvarg[n - 1 - i];
    // The by_ref flag lets the target assign to the argument; the new value is copied back after
    // the call.
    args[i] = platform::Arg{platform::win32::FromVariant(v, ObjectOf), (v.vt & VT_BYREF) != 0};
  }
  base::Value out;
  const int32_t code = target.Invoke(
      id, put ? platform::InvokeKind::Put : platform::InvokeKind::CallOrGet, args, out);
  // The target's result codes pass through unchanged as HRESULTs. A failing call writes back no
  // arguments and leaves result untouched.
  if (code != platform::result::kOk) return static_cast<HRESULT>(code);
  // Only by-reference VARIANTs are written back; a typed by-reference slot keeps its value.
  for (UINT i = 0; i < n; ++i) {
    VARIANT& v = params->rgvarg[n - 1 - i];
    if (v.vt != (VT_BYREF | VT_VARIANT)) continue;
    // Clearing first releases whatever the caller's VARIANT held, such as a string or an
    // interface, before it is overwritten.
    VariantClear(v.pvarVal);
    platform::win32::ToVariant(args[i].value, v.pvarVal, DispatchOf);
  }
  // A value that cannot be converted comes back as an empty VARIANT rather than as a failure.
  if (result && !platform::win32::ToVariant(out, result, DispatchOf)) VariantInit(result);
  return S_OK;
}

}  // namespace

// control is true for the printer made by the factory and false for wrappers made around returned
// objects, so only the printer offers the OLE interfaces.
ComObject::ComObject(std::shared_ptr<platform::LateBoundTarget> target, bool control)
    : target_(std::move(target)), control_(control) {
  ++live_objects;
}

ComObject::~ComObject() {
  // Drops the reference taken in SetClientSite.
  if (site_) site_->Release();
  --live_objects;
}

std::shared_ptr<platform::LateBoundTarget> ComObject::TargetOf(IDispatch* dispatch) {
  ComObject* self = nullptr;
  // A successful kIidSelf query hands back the ComObject itself with one reference added. That
  // reference is dropped once the target has been copied out.
  if (!dispatch || FAILED(dispatch->QueryInterface(kIidSelf, reinterpret_cast<void**>(&self)))) {
    return nullptr;
  }
  auto target = self->target_;
  self->Release();
  return target;
}

STDMETHODIMP ComObject::QueryInterface(REFIID riid, void** out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  // *out was nulled first, so every failing query leaves it null.
  if (riid == IID_IUnknown || riid == IID_IDispatch) {
    *out = static_cast<IDispatch*>(this);
  } else if (riid == kIidSelf) {
    *out = this;
  } else if (control_ && riid == IID_IOleObject) {
    *out = static_cast<IOleObject*>(this);
  } else if (control_ && (riid == IID_IPersistStreamInit || riid == IID_IPersist)) {
    *out = static_cast<IPersistStreamInit*>(this);
  } else {
    return E_NOINTERFACE;
  }
  // Each successful query hands the caller a new reference.
  AddRef();
  return S_OK;
}

STDMETHODIMP_(ULONG) ComObject::AddRef() { return ++refs_; }

// The count starts at one, for the creator. The value returned is the count after the decrement;
// the object deletes itself at zero.
STDMETHODIMP_(ULONG) ComObject::Release() {
  const ULONG left = --refs_;
  if (left == 0) delete this;
  return left;
}

// No type information is offered, so clients must bind late through GetIDsOfNames.
STDMETHODIMP ComObject::GetTypeInfoCount(UINT* count) {
  if (!count) return E_POINTER;
  *count = 0;
  return S_OK;
}

STDMETHODIMP ComObject::GetTypeInfo(UINT, LCID, ITypeInfo** info) {
  if (info) *info = nullptr;
  return DISP_E_BADINDEX;
}

STDMETHODIMP ComObject::GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) {
  if (!names || !ids || count == 0) return E_INVALIDARG;
  // Named arguments are not supported: only the member name resolves.
  for (UINT i = 1; i < count; ++i) ids[i] = DISPID_UNKNOWN;
  // Only the member name is narrowed and looked up. With count 3 the result is ids {member id,
  // DISPID_UNKNOWN, DISPID_UNKNOWN} and DISP_E_UNKNOWNNAME.
  const std::string name = platform::win32::AnsiFromWide(names[0], wcslen(names[0]));
  int32_t id = 0;
  const int32_t code = target_->Lookup(name, id);
  if (code != platform::result::kOk) {
    ids[0] = DISPID_UNKNOWN;
    return static_cast<HRESULT>(code);
  }
  ids[0] = id;
  return count == 1 ? S_OK : DISP_E_UNKNOWNNAME;
}

STDMETHODIMP ComObject::Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params,
                               VARIANT* result, EXCEPINFO* exception, UINT* arg_error) {
  // No argument index is ever reported; arg_error is reset to 0.
  if (arg_error) *arg_error = 0;
  HRESULT hr;
  try {
    hr = Run(*target_, id, flags, params, result);
  } catch (...) {
    hr = E_UNEXPECTED;  // nothing may escape through COM
  }
  // EXCEPINFO is filled only for DISP_E_EXCEPTION, and only when the caller passed one; the two
  // BSTRs become the caller's to free.
  if (hr == DISP_E_EXCEPTION && exception) {
    *exception = EXCEPINFO{};
    exception->scode = E_FAIL;
    exception->bstrSource = SysAllocString(L"OICFiscalPrinter simulator");
    exception->bstrDescription = SysAllocString(L"The call failed as the scenario asks");
  }
  return hr;
}

STDMETHODIMP ComObject::SetClientSite(IOleClientSite* site) {
  // The new site is AddRef'd before the old one is released, so setting the same site twice cannot
  // free it in between.
  if (site) site->AddRef();
  if (site_) site_->Release();
  site_ = site;
  return S_OK;
}

// The caller gets its own reference. When no site is set it gets null, still with S_OK.
STDMETHODIMP ComObject::GetClientSite(IOleClientSite** site) {
  if (!site) return E_POINTER;
  *site = site_;
  if (site_) site_->AddRef();
  return S_OK;
}

STDMETHODIMP ComObject::GetMoniker(DWORD, DWORD, IMoniker** moniker) {
  if (moniker) *moniker = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP ComObject::GetClipboardData(DWORD, IDataObject** data) {
  if (data) *data = nullptr;
  return E_NOTIMPL;
}

STDMETHODIMP ComObject::EnumVerbs(IEnumOLEVERB** verbs) {
  if (verbs) *verbs = nullptr;
  // OLE_S_USEREG tells the container to read verbs and user type from the registry.
  return OLE_S_USEREG;
}

STDMETHODIMP ComObject::GetUserClassID(CLSID* clsid) {
  if (!clsid) return E_POINTER;
  *clsid = kClsid;
  return S_OK;
}

STDMETHODIMP ComObject::GetUserType(DWORD, LPOLESTR* type) {
  if (type) *type = nullptr;
  return OLE_S_USEREG;
}

STDMETHODIMP ComObject::SetExtent(DWORD aspect, SIZEL* size) {
  if (aspect != DVASPECT_CONTENT) return E_FAIL;
  if (!size) return E_POINTER;
  // Only the content aspect is kept; GetExtent returns it unchanged.
  extent_ = *size;
  return S_OK;
}

STDMETHODIMP ComObject::GetExtent(DWORD aspect, SIZEL* size) {
  if (aspect != DVASPECT_CONTENT) return E_FAIL;
  if (!size) return E_POINTER;
  *size = extent_;
  return S_OK;
}

STDMETHODIMP ComObject::Advise(IAdviseSink*, DWORD* connection) {
  if (connection) *connection = 0;
  // No advise sinks are kept; the connection cookie is zeroed.
  return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP ComObject::EnumAdvise(IEnumSTATDATA** advise) {
  if (advise) *advise = nullptr;
  return OLE_E_ADVISENOTSUPPORTED;
}

STDMETHODIMP ComObject::GetMiscStatus(DWORD, DWORD* status) {
  if (!status) return E_POINTER;
  // Nothing to show: the printer is a control that is invisible while the program runs.
  *status = OLEMISC_INVISIBLEATRUNTIME | OLEMISC_SETCLIENTSITEFIRST;
  return S_OK;
}

STDMETHODIMP ComObject::GetSizeMax(ULARGE_INTEGER* size) {
  if (!size) return E_POINTER;
  // Zero bytes, consistent with Save writing nothing.
  size->QuadPart = 0;
  return S_OK;
}

}  // namespace simcom
