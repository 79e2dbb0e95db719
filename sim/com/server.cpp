// The in-process server: class factory, the four exports, and the registry entries for the
// ProgID and CLSID (machine-wide, where every COM runtime looks).
#include <olectl.h>
#include <windows.h>

#include <string>

#include "platform/win32/variant.h"
#include "sim/com/com_object.h"
#include "sim/printer.h"

namespace {

// Set by DllMain; DllRegisterServer uses it to find this DLL's own file path.
HINSTANCE module_handle = nullptr;

class Factory : public IClassFactory {
 public:
  STDMETHODIMP QueryInterface(REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    if (riid == IID_IUnknown || riid == IID_IClassFactory) {
      *out = static_cast<IClassFactory*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }
  // One static factory: its references do not keep anything alive.
  STDMETHODIMP_(ULONG) AddRef() override { return 2; }
  STDMETHODIMP_(ULONG) Release() override { return 1; }

  // Aggregation is refused. Each instance gets a new printer with its own session, and a scenario
  // that fails to load gives E_FAIL. QueryInterface adds the caller's reference and Release then
  // drops the creator's. On success the caller holds the only reference; on failure the object
  // deletes itself.
  STDMETHODIMP CreateInstance(IUnknown* outer, REFIID riid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (outer) return CLASS_E_NOAGGREGATION;
    auto printer = sim::NewPrinter();
    if (!printer) return E_FAIL;  // the scenario could not be read
    auto* object = new simcom::ComObject(printer, true);
    const HRESULT hr = object->QueryInterface(riid, out);
    object->Release();
    return hr;
  }
  // Locks are counted for DllCanUnloadNow; an unlock decrements.
  STDMETHODIMP LockServer(BOOL lock) override {
    simcom::server_locks += lock ? 1 : -1;
    return S_OK;
  }
};

Factory factory;

std::wstring ClsidText() {
  // A braced GUID needs 39 wide characters with the terminator, so 64 is enough.
  wchar_t text[64];
  StringFromGUID2(simcom::kClsid, text, 64);
  return text;
}

// Creates or opens a key under HKEY_LOCAL_MACHINE and writes one REG_SZ value; a null name sets
// the key's default value. The size in bytes includes the terminating null.
bool SetKey(const std::wstring& path, const wchar_t* name, const std::wstring& value) {
  HKEY key = nullptr;
  if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key,
                      nullptr) != ERROR_SUCCESS) {
    return false;
  }
  const LONG rc = RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                                 static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
  RegCloseKey(key);
  return rc == ERROR_SUCCESS;
}

const std::wstring kClasses = L"Software\\Classes\\";
const std::wstring kName = L"OICFiscalPrinter (printer simulator)";

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID) {
  if (reason == DLL_PROCESS_ATTACH) {
    module_handle = instance;
    // This module needs no per-thread attach or detach notifications.
    DisableThreadLibraryCalls(instance);
  }
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID riid, LPVOID* out) {
  if (!out) return E_POINTER;
  *out = nullptr;
  if (clsid != simcom::kClsid) return CLASS_E_CLASSNOTAVAILABLE;
  // The factory is static, so handing it out needs no lifetime tracking.
  return factory.QueryInterface(riid, out);
}

STDAPI DllCanUnloadNow() {
  // Unloading is allowed only with no live objects and no outstanding locks.
  return simcom::live_objects == 0 && simcom::server_locks == 0 ? S_OK : S_FALSE;
}

STDAPI DllRegisterServer() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetModuleFileNameW(module_handle, path, MAX_PATH);
  // A length equal to MAX_PATH means the path was truncated.
  if (length == 0 || length >= MAX_PATH) return SELFREG_E_CLASS;
  const std::wstring progid = platform::win32::WideFromAnsi(sim::kProgId);
  const std::wstring clsid = ClsidText();
  const std::wstring clsid_key = kClasses + L"CLSID\\" + clsid;
  // && stops at the first failing write, and keys already written stay in place.
  const bool ok = SetKey(kClasses + progid, nullptr, kName) &&
                  SetKey(kClasses + progid + L"\\CLSID", nullptr, clsid) &&
                  SetKey(clsid_key, nullptr, kName) &&
                  SetKey(clsid_key + L"\\ProgID", nullptr, progid) &&
                  SetKey(clsid_key + L"\\InprocServer32", nullptr, path) &&
                  SetKey(clsid_key + L"\\InprocServer32", L"ThreadingModel", L"Apartment");
  return ok ? S_OK : SELFREG_E_CLASS;
}

STDAPI DllUnregisterServer() {
  const std::wstring progid = platform::win32::WideFromAnsi(sim::kProgId);
  // Deletion results are ignored, so unregistering succeeds even when the keys are absent.
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClasses + progid).c_str());
  RegDeleteTreeW(HKEY_LOCAL_MACHINE, (kClasses + L"CLSID\\" + ClsidText()).c_str());
  return S_OK;
}
