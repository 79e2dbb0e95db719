/*
 * Puts the platform window functions onto Win32. Each handle is an HWND cast to a pointer-wide
 * integer. Forms share one registered class whose procedure passes WM_CLOSE to a stored handler,
 * and labels are STATIC children. Fonts are sized and measured in a screen or window device
 * context. Two function-local statics are shared: the close handler set by SetCloseRequestHandler,
 * and an exception caught in FormProc that both message loops raise again after each
 * DispatchMessageA. DescribeWindow reads a window and its class back for checks.
 */
#include <windows.h>
// after windows.h, which it needs
#include <uxtheme.h>

#include <exception>
#include <string>

#include "platform/window.h"

namespace platform {

namespace {

HWND H(WindowHandle w) { return reinterpret_cast<HWND>(w); }
WindowHandle W(HWND h) { return reinterpret_cast<WindowHandle>(h); }

std::function<void(WindowHandle)>& CloseHandler() {
  static std::function<void(WindowHandle)> handler;
  return handler;
}

std::exception_ptr& PendingFault() {
  static std::exception_ptr pending;
  return pending;
}

// The form's window procedure: a close request goes to the toolkit instead of closing the
// window. Nothing may unwind through the system's frames, so an exception waits until the
// dispatch has returned.
LRESULT CALLBACK FormProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  // Only the first exception is kept; any later one from another close request is dropped until
  // RethrowDispatchFault clears the slot.
  if (msg == WM_CLOSE) {
    try {
      if (CloseHandler()) CloseHandler()(W(hwnd));
    } catch (...) {
      if (!PendingFault()) PendingFault() = std::current_exception();
    }
    // Returning 0 without DefWindowProcA is what keeps the window open: the default handling of
    // WM_CLOSE would destroy it.
    return 0;
  }
  return DefWindowProcA(hwnd, msg, wparam, lparam);
}

// A negative height asks for the character height rather than the cell height; at 96 dpi, 10
// points give -MulDiv(10, 96, 72) = -13 pixels.
int PixelHeight(HDC dc, int points) { return -MulDiv(points, GetDeviceCaps(dc, LOGPIXELSY), 72); }

HFONT NewFont(HDC dc, std::string_view face, int points) {
  const std::string f(face);
  return ::CreateFontA(PixelHeight(dc, points), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE,
                       DEFAULT_CHARSET, OUT_TT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                       FF_DONTCARE, f.c_str());
}

int WidthIn(HDC dc, HFONT font, std::string_view text) {
  // Empty text gives 0 without touching the device context.
  if (text.empty()) return 0;
  // A null font measures in whatever font the context already holds; the previous font is put back
  // so a form's own context keeps its state.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  SIZE size{0, 0};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int>(text.size()), &size);
  if (old) SelectObject(dc, old);
  return size.cx;
}

}  // namespace

void RegisterFormClass(std::string_view class_name) {
  const std::string name(class_name);
  WNDCLASSA wc{};
  wc.style = CS_OWNDC;
  wc.lpfnWndProc = FormProc;
  wc.hInstance = GetModuleHandleA(nullptr);
  wc.hIcon = LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  wc.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // A system colour index plus one stands for that colour's brush; DescribeWindow compares against
  // the same value.
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_BTNFACE + 1));
  wc.lpszClassName = name.c_str();
  RegisterClassA(&wc);  // fails harmlessly when the class is already there
}

void UnregisterFormClass(std::string_view class_name) {
  const std::string name(class_name);
  UnregisterClassA(name.c_str(), GetModuleHandleA(nullptr));
}

WindowHandle CreateFormWindow(std::string_view class_name, std::string_view title, int x, int y,
                              int width, int height) {
  const std::string cls(class_name), text(title);
  // No WS_VISIBLE, so the form stays hidden until ShowWindow.
  const DWORD style =
      WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME;
  return W(CreateWindowExA(0, cls.c_str(), text.c_str(), style, x, y, width, height, nullptr,
                           nullptr, GetModuleHandleA(nullptr), nullptr));
}

WindowHandle CreateLabelWindow(WindowHandle parent, std::string_view text, int x, int y, int width,
                               int height) {
  const std::string t(text);
  return W(CreateWindowExA(0, "STATIC", t.c_str(), WS_CHILD | WS_VISIBLE | SS_LEFT, x, y, width,
                           height, H(parent), nullptr, GetModuleHandleA(nullptr), nullptr));
}

FontHandle MakeFont(std::string_view face, int points) {
  // The screen context only supplies the resolution for PixelHeight; the font outlives it and
  // belongs to the caller until FreeFont.
  HDC dc = GetDC(nullptr);
  HFONT font = NewFont(dc, face, points);
  ReleaseDC(nullptr, dc);
  return reinterpret_cast<FontHandle>(font);
}

void FreeFont(FontHandle font) {
  if (font) DeleteObject(reinterpret_cast<HGDIOBJ>(font));
}

void SetWindowFont(WindowHandle window, FontHandle font) {
  // The font handle travels in WPARAM, and TRUE redraws the window at once.
  SendMessageA(H(window), WM_SETFONT, static_cast<WPARAM>(font), TRUE);
}

int TextWidth(WindowHandle window, std::string_view text) {
  HDC dc = GetDC(H(window));
  // WM_GETFONT returns null while the window uses the system font; WidthIn then measures in the
  // context's own font.
  HFONT font = reinterpret_cast<HFONT>(SendMessageA(H(window), WM_GETFONT, 0, 0));
  const int width = WidthIn(dc, font, text);
  ReleaseDC(H(window), dc);
  return width;
}

int MeasureText(std::string_view face, int points, std::string_view text) {
  HDC dc = GetDC(nullptr);
  HFONT font = NewFont(dc, face, points);
  const int width = WidthIn(dc, font, text);
  // WidthIn has already put the previous font back, so the font is no longer selected when it is
  // deleted.
  DeleteObject(font);
  ReleaseDC(nullptr, dc);
  return width;
}

bool IsThemeActive() { return ::IsThemeActive() != FALSE; }

void SetText(WindowHandle window, std::string_view text) {
  const std::string t(text);
  SetWindowTextA(H(window), t.c_str());
}

void ResizeWindow(WindowHandle window, int width, int height) {
  SetWindowPos(H(window), nullptr, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void RepaintNow(WindowHandle window) {
  RedrawWindow(H(window), nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
}

void ShowWindow(WindowHandle window) {
  ::ShowWindow(H(window), SW_SHOW);
  SetActiveWindow(H(window));
}

void DestroyWindow(WindowHandle window) { ::DestroyWindow(H(window)); }

void DispatchWaitingMessages() {
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    // Raising after each message stops the loop before any further message is dispatched.
    RethrowDispatchFault();
  }
  // This also raises a fault left by a close request that reached FormProc outside this loop when
  // no message was waiting.
  RethrowDispatchFault();
}

void RunMessageLoop() {
  MSG msg;
  // GetMessageA returns 0 for WM_QUIT and -1 on failure; the > 0 test ends the loop on both.
  while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageA(&msg);
    RethrowDispatchFault();
  }
}

void SetCloseRequestHandler(std::function<void(WindowHandle)> handler) {
  CloseHandler() = std::move(handler);
}

void PostCloseRequest(WindowHandle window) { PostMessageA(H(window), WM_CLOSE, 0, 0); }

void RethrowDispatchFault() {
  if (!PendingFault()) return;
  std::exception_ptr fault = PendingFault();
  // The slot is cleared before the rethrow, so the same fault is raised only once.
  PendingFault() = nullptr;
  std::rethrow_exception(fault);
}

WindowFacts DescribeWindow(WindowHandle window) {
  WindowFacts f;
  HWND h = H(window);
  // A handle that names no window gives the defaults, with exists false.
  if (!IsWindow(h)) return f;
  f.exists = true;
  char buf[512];
  if (GetClassNameA(h, buf, sizeof buf) > 0) f.class_name = buf;
  const int len = GetWindowTextLengthA(h);
  // One byte more than the length, since GetWindowTextA counts the terminating NUL in the buffer
  // size.
  std::string text(static_cast<size_t>(len) + 1, '\0');
  GetWindowTextA(h, text.data(), len + 1);
  text.resize(static_cast<size_t>(len));
  f.text = text;
  f.style = static_cast<uint32_t>(GetWindowLongA(h, GWL_STYLE));
  f.ex_style = static_cast<uint32_t>(GetWindowLongA(h, GWL_EXSTYLE));
  RECT r{};
  GetWindowRect(h, &r);
  HWND parent = GetParent(h);
  // GetParent also returns the owner of a pop-up, hence the WS_CHILD test: only children are moved
  // from screen coordinates into the parent's client area, both corners at once.
  if (parent && (f.style & WS_CHILD)) MapWindowPoints(HWND_DESKTOP, parent, (POINT*)&r, 2);
  f.x = r.left;
  f.y = r.top;
  f.width = r.right - r.left;
  f.height = r.bottom - r.top;
  f.visible = (f.style & WS_VISIBLE) != 0;  // its own flag, whatever its parent shows
  f.class_style = static_cast<uint32_t>(GetClassLongPtrA(h, GCL_STYLE));
  // LoadCursorA with no instance returns the shared system cursor, so comparing the handles tells
  // whether the class uses it.
  f.arrow_cursor = reinterpret_cast<HCURSOR>(GetClassLongPtrA(h, GCLP_HCURSOR)) ==
                   LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  f.button_face_background = GetClassLongPtrA(h, GCLP_HBRBACKGROUND) == COLOR_BTNFACE + 1;
  f.application_icon = reinterpret_cast<HICON>(GetClassLongPtrA(h, GCLP_HICON)) ==
                       LoadIconA(nullptr, reinterpret_cast<LPCSTR>(IDI_APPLICATION));
  f.parent = W(parent);
  return f;
}

}  // namespace platform
