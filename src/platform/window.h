// Windows of the toolkit: top-level forms and static labels. On Windows these are real windows;
// natively a headless screen keeps what a window would be and writes what it would show to
// standard error (UTF-8), one line each. Texts are Windows-1250.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace platform {

// Window, font and library handles are pointer-wide on every build.
using WindowHandle = std::uintptr_t;
using FontHandle = std::uintptr_t;

// Registers the window class of a form under that name: a device context of its own, the
// arrow cursor, the button-face colour as background and the default application icon.
// Registering a name twice keeps the first registration.
void RegisterFormClass(std::string_view class_name);
void UnregisterFormClass(std::string_view class_name);

// A top-level pop-up window with title bar, system menu, minimise and maximise boxes and a
// sizing border, created hidden; x, y, width and height are its outer rectangle.
WindowHandle CreateFormWindow(std::string_view class_name, std::string_view title, int x, int y,
                              int width, int height);

// A visible, borderless, left-aligned static text child of the parent, in its client area.
WindowHandle CreateLabelWindow(WindowHandle parent, std::string_view text, int x, int y, int width,
                               int height);

// A regular-weight font of that face and size in points; FontHandle 0 when none can be made.
FontHandle MakeFont(std::string_view face, int points);
void FreeFont(FontHandle font);
void SetWindowFont(WindowHandle window, FontHandle font);

// The width in pixels of a text in the window's current font.
int TextWidth(WindowHandle window, std::string_view text);
// The width in pixels of a text in a font of that face and size, measured on its own.
int MeasureText(std::string_view face, int points, std::string_view text);
// The system's visual styles are active (uxtheme's IsThemeActive).
bool IsThemeActive();

void SetText(WindowHandle window, std::string_view text);
// Keeps the window's place and gives it a new outer size.
void ResizeWindow(WindowHandle window, int width, int height);
// Repaints the window at once, without waiting for a message loop.
void RepaintNow(WindowHandle window);
// Shows the window and makes it the active one.
void ShowWindow(WindowHandle window);
void DestroyWindow(WindowHandle window);

// Dispatches the messages waiting for this thread until none is left.
void DispatchWaitingMessages();
// Dispatches messages until the thread is told to quit (natively: returns at once, as nothing
// can arrive on a headless screen).
void RunMessageLoop();

// A close request of a form window (the user's close box, Alt+F4) is passed to this handler
// when it is dispatched; the window is not closed by itself.
void SetCloseRequestHandler(std::function<void(WindowHandle)> handler);
// Posts a close request to a form window, as the user's close box does.
void PostCloseRequest(WindowHandle window);
// An exception that a handler raised while a message was dispatched is kept, so that it does
// not cross the operating system's frames, and raised again here once the dispatch is done.
void RethrowDispatchFault();

// What a window is, read back from the window itself (for checks).
struct WindowFacts {
  bool exists = false;
  std::string class_name;
  std::string text;
  uint32_t style = 0;
  uint32_t ex_style = 0;
  // Outer rectangle: on the screen for a top-level window, in the parent's client area for
  // a child.
  int x = 0, y = 0, width = 0, height = 0;
  bool visible = false;
  uint32_t class_style = 0;
  bool arrow_cursor = false;
  bool button_face_background = false;
  bool application_icon = false;
  WindowHandle parent = 0;
};
WindowFacts DescribeWindow(WindowHandle window);

}  // namespace platform
