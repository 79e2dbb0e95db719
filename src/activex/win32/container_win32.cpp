/*
 * Hosts an ACTIVEX control in an ATL AtlAxWin child window, loading Atl.Dll and its two entry
 * points at run time. INITACTIVEX goes from library to window class, window and dispatch
 * interface, and undoes the earlier steps when one fails. EXITACTIVEX undoes a successful setup.
 */
#include <ole2.h>
#include <windows.h>

#include "activex/container.h"
#include "platform/win32/dispatch.h"

namespace activex {

namespace {
using AtlAxWinInitFn = BOOL(WINAPI*)();
using AtlAxGetControlFn = HRESULT(WINAPI*)(HWND, IUnknown**);
}  // namespace

ContainerTriple INITACTIVEX(uintptr_t parent, const std::string& progid, int64_t x, int64_t y,
                            int64_t width, int64_t height) {
  HMODULE lib = LoadLibraryA("Atl.Dll");
  if (!lib) return {};
  auto init = reinterpret_cast<AtlAxWinInitFn>(
      reinterpret_cast<void*>(GetProcAddress(lib, "AtlAxWinInit")));
  auto get_control = reinterpret_cast<AtlAxGetControlFn>(
      reinterpret_cast<void*>(GetProcAddress(lib, "AtlAxGetControl")));
  if (!init || !get_control) {
    FreeLibrary(lib);
    return {};
  }
  // AtlAxWinInit registers the AtlAxWin class, and the window text carries the ProgID the
  // container creates.
  init();
  HWND window =
      CreateWindowExA(0, "AtlAxWin", progid.c_str(), WS_CHILD | WS_VISIBLE, static_cast<int>(x),
                      static_cast<int>(y), static_cast<int>(width), static_cast<int>(height),
                      reinterpret_cast<HWND>(parent), nullptr, nullptr, nullptr);
  if (!window) {
    FreeLibrary(lib);
    return {};
  }
  IUnknown* unknown = nullptr;
  IDispatch* dispatch = nullptr;
  if (SUCCEEDED(get_control(window, &unknown)) && unknown) {
    if (FAILED(unknown->QueryInterface(IID_IDispatch, reinterpret_cast<void**>(&dispatch))))
      dispatch = nullptr;
    // The IUnknown reference is dropped once IDispatch is held, leaving one reference for
    // WrapDispatch.
    unknown->Release();
  }
  if (!dispatch) {
    DestroyWindow(window);
    FreeLibrary(lib);
    return {};
  }
  // Each success keeps its own library load, which one FreeLibrary in EXITACTIVEX matches.
  return {reinterpret_cast<uintptr_t>(window), dispatch, reinterpret_cast<uintptr_t>(lib)};
}

base::Value WrapContainerDispatch(void* dispatch) {
  if (!dispatch) return {};
  return platform::WrapDispatch(dispatch);
}

void EXITACTIVEX(uintptr_t window, uintptr_t library) {
  DestroyWindow(reinterpret_cast<HWND>(window));
  FreeLibrary(reinterpret_cast<HMODULE>(library));
}

}  // namespace activex
