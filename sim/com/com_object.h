// The simulator's objects behind IDispatch, for the in-process COM server. The printer
// object itself also answers what an ActiveX container asks of a control (IOleObject,
// IPersistStreamInit); it has no window of its own.
#pragma once

#include <ocidl.h>
#include <ole2.h>
#include <windows.h>

#include <atomic>
#include <memory>

#include "platform/late_bound.h"

namespace simcom {

// {57AEB7AC-6784-44F8-A36E-43226AE28DA2}
inline constexpr CLSID kClsid = {
    0x57aeb7ac, 0x6784, 0x44f8, {0xa3, 0x6e, 0x43, 0x22, 0x6a, 0xe2, 0x8d, 0xa2}};

// Objects alive and server locks, for DllCanUnloadNow.
inline std::atomic<long> live_objects{0};
inline std::atomic<long> server_locks{0};

class ComObject : public IDispatch, public IOleObject, public IPersistStreamInit {
 public:
  ComObject(std::shared_ptr<platform::LateBoundTarget> target, bool control);
  virtual ~ComObject();
  ComObject(const ComObject&) = delete;
  ComObject& operator=(const ComObject&) = delete;

  // The model object behind a dispatch interface of this server; null for anyone else's.
  static std::shared_ptr<platform::LateBoundTarget> TargetOf(IDispatch* dispatch);

  // IUnknown
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override;
  STDMETHODIMP_(ULONG) AddRef() override;
  STDMETHODIMP_(ULONG) Release() override;

  // IDispatch
  STDMETHODIMP GetTypeInfoCount(UINT* count) override;
  STDMETHODIMP GetTypeInfo(UINT, LCID, ITypeInfo** info) override;
  STDMETHODIMP GetIDsOfNames(REFIID, LPOLESTR* names, UINT count, LCID, DISPID* ids) override;
  STDMETHODIMP Invoke(DISPID id, REFIID, LCID, WORD flags, DISPPARAMS* params, VARIANT* result,
                      EXCEPINFO* exception, UINT* arg_error) override;

  // IOleObject
  STDMETHODIMP SetClientSite(IOleClientSite* site) override;
  STDMETHODIMP GetClientSite(IOleClientSite** site) override;
  STDMETHODIMP SetHostNames(LPCOLESTR, LPCOLESTR) override { return S_OK; }
  STDMETHODIMP Close(DWORD) override { return S_OK; }
  STDMETHODIMP SetMoniker(DWORD, IMoniker*) override { return E_NOTIMPL; }
  STDMETHODIMP GetMoniker(DWORD, DWORD, IMoniker** moniker) override;
  STDMETHODIMP InitFromData(IDataObject*, BOOL, DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP GetClipboardData(DWORD, IDataObject** data) override;
  STDMETHODIMP DoVerb(LONG, LPMSG, IOleClientSite*, LONG, HWND, LPCRECT) override { return S_OK; }
  STDMETHODIMP EnumVerbs(IEnumOLEVERB** verbs) override;
  STDMETHODIMP Update() override { return S_OK; }
  STDMETHODIMP IsUpToDate() override { return S_OK; }
  STDMETHODIMP GetUserClassID(CLSID* clsid) override;
  STDMETHODIMP GetUserType(DWORD, LPOLESTR* type) override;
  STDMETHODIMP SetExtent(DWORD aspect, SIZEL* size) override;
  STDMETHODIMP GetExtent(DWORD aspect, SIZEL* size) override;
  STDMETHODIMP Advise(IAdviseSink*, DWORD* connection) override;
  STDMETHODIMP Unadvise(DWORD) override { return OLE_E_NOCONNECTION; }
  STDMETHODIMP EnumAdvise(IEnumSTATDATA** advise) override;
  STDMETHODIMP GetMiscStatus(DWORD aspect, DWORD* status) override;
  STDMETHODIMP SetColorScheme(LOGPALETTE*) override { return E_NOTIMPL; }

  // IPersistStreamInit: the printer keeps no persistent properties.
  STDMETHODIMP GetClassID(CLSID* clsid) override { return GetUserClassID(clsid); }
  STDMETHODIMP IsDirty() override { return S_FALSE; }
  STDMETHODIMP Load(LPSTREAM) override { return S_OK; }
  STDMETHODIMP Save(LPSTREAM, BOOL) override { return S_OK; }
  STDMETHODIMP GetSizeMax(ULARGE_INTEGER* size) override;
  STDMETHODIMP InitNew() override { return S_OK; }

 private:
  std::atomic<ULONG> refs_{1};
  std::shared_ptr<platform::LateBoundTarget> target_;
  bool control_;
  IOleClientSite* site_ = nullptr;
  SIZEL extent_{0, 0};
};

}  // namespace simcom
