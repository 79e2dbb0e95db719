// The headless screen: windows are records, what a window would show goes to standard error.
#include <cstdio>
#include <deque>
#include <map>
#include <set>

#include "base/text.h"
#include "platform/window.h"

namespace platform {

namespace {

// The Windows values of the styles, so that the facts read the same on both builds.
constexpr uint32_t kFormStyle =
    0x80000000u | 0x00C00000u | 0x00080000u | 0x00020000u | 0x00010000u | 0x00040000u;
constexpr uint32_t kLabelStyle = 0x40000000u | 0x10000000u;  // WS_CHILD | WS_VISIBLE
// ShowWindow ORs this bit into a window's style, alongside setting its visible fact.
constexpr uint32_t kVisible = 0x10000000u;
// Reported in every form's facts; labels get 0 in that place.
constexpr uint32_t kOwnDc = 0x0020u;

// One headless window: the facts DescribeWindow returns, whether it is a label (which picks the
// tag its text is echoed under), and its font size in points, 0 until SetWindowFont.
struct Window {
  WindowFacts facts;
  bool label = false;
  int font_points = 0;
};

// All state of the headless screen, created on first use. Windows and fonts draw handles from one
// counter starting at 0x1000, so a font handle never equals a window handle and no handle is 0,
// the value the create functions return on failure.
struct Screen {
  std::map<WindowHandle, Window> windows;
  std::map<FontHandle, int> fonts;  // font -> size in points
  std::set<std::string> classes;
  // Posted close requests wait here until DispatchWaitingMessages hands them to the handler in the
  // order posted.
  std::deque<WindowHandle> close_requests;
  std::function<void(WindowHandle)> close_handler;
  uintptr_t next = 0x1000;
};

Screen& Scr() {
  static Screen screen;
  return screen;
}

void Line(const char* what, std::string_view w1250) {
  std::fprintf(stderr, "[%s] %s\n", what, base::Utf8FromW1250(w1250).c_str());
  std::fflush(stderr);
}

// Any deterministic measure will do: two thirds of the size in points for every character.
int Width(int points, std::string_view text) {
  // Example: at 12 points each character is 8 wide, so "abc" measures 24; with integer division,
  // sizes of 0 or 1 point measure 0.
  return static_cast<int>(text.size()) * (points * 2 / 3);
}

Window* Find(WindowHandle w) {
  auto it = Scr().windows.find(w);
  return it == Scr().windows.end() ? nullptr : &it->second;
}

}  // namespace

void RegisterFormClass(std::string_view class_name) {
  Scr().classes.insert(base::UpperNoCase(class_name));
}

void UnregisterFormClass(std::string_view class_name) {
  Scr().classes.erase(base::UpperNoCase(class_name));
}

WindowHandle CreateFormWindow(std::string_view class_name, std::string_view title, int x, int y,
                              int width, int height) {
  // Class names are stored upper-cased, so registering and creating match regardless of case; an
  // unregistered class yields 0.
  if (!Scr().classes.count(base::UpperNoCase(class_name))) return 0;
  const WindowHandle h = Scr().next++;
  Window& w = Scr().windows[h];
  // A new form's style lacks the visible bit until ShowWindow, and its parent, the last field, is
  // 0.
  w.facts = {true,
             std::string(class_name),
             std::string(title),
             kFormStyle,
             0,
             x,
             y,
             width,
             height,
             false,
             kOwnDc,
             true,
             true,
             true,
             0};
  return h;
}

WindowHandle CreateLabelWindow(WindowHandle parent, std::string_view text, int x, int y, int width,
                               int height) {
  // A label needs an existing parent, and destroying that parent removes the label too.
  if (!Find(parent)) return 0;
  const WindowHandle h = Scr().next++;
  Window& w = Scr().windows[h];
  w.label = true;
  w.facts = {true,        "Static", std::string(text),
             kLabelStyle, 0,        x,
             y,           width,    height,
             true,        0,        false,
             false,       false,    parent};
  // Non-empty label text is echoed to standard error as soon as the label exists.
  if (!text.empty()) Line("label", text);
  return h;
}

FontHandle MakeFont(std::string_view, int points) {
  const FontHandle f = Scr().next++;
  Scr().fonts[f] = points;
  return f;
}

void FreeFont(FontHandle font) { Scr().fonts.erase(font); }

void SetWindowFont(WindowHandle window, FontHandle font) {
  auto it = Scr().fonts.find(font);
  // Nothing changes when the window or the font is unknown; only the point size is kept, so
  // freeing the font later leaves the window's measurements unchanged.
  if (Window* w = Find(window); w && it != Scr().fonts.end()) w->font_points = it->second;
}

int TextWidth(WindowHandle window, std::string_view text) {
  const Window* w = Find(window);
  // An unknown window measures 0.
  return w ? Width(w->font_points, text) : 0;
}

int MeasureText(std::string_view, int points, std::string_view text) { return Width(points, text); }

bool IsThemeActive() { return false; }

void SetText(WindowHandle window, std::string_view text) {
  Window* w = Find(window);
  if (!w) return;
  w->facts.text = std::string(text);
  // Each text change is echoed, tagged "label" or "window".
  Line(w->label ? "label" : "window", text);
}

void ResizeWindow(WindowHandle window, int width, int height) {
  if (Window* w = Find(window)) {
    w->facts.width = width;
    w->facts.height = height;
  }
}

void RepaintNow(WindowHandle) {}

void ShowWindow(WindowHandle window) {
  Window* w = Find(window);
  if (!w) return;
  w->facts.visible = true;
  w->facts.style |= kVisible;
  Line("window", w->facts.text);
}

void DestroyWindow(WindowHandle window) {
  for (auto it = Scr().windows.begin(); it != Scr().windows.end();) {
    // Children are destroyed first and recursively, so a window's descendants go with it; the
    // iterator moves past the child before the call erases that child.
    if (it->second.facts.parent == window) {
      const WindowHandle child = it->first;
      ++it;
      DestroyWindow(child);
    } else {
      ++it;
    }
  }
  Scr().windows.erase(window);
}

void DispatchWaitingMessages() {
  // Requests posted by the handler itself are served in the same call; requests for windows
  // already destroyed, or made while no handler is set, are dropped.
  while (!Scr().close_requests.empty()) {
    const WindowHandle w = Scr().close_requests.front();
    Scr().close_requests.pop_front();
    if (Find(w) && Scr().close_handler) Scr().close_handler(w);
  }
}

// Nothing waits for events natively; queued close requests are served only when
// DispatchWaitingMessages runs.
void RunMessageLoop() {}

void SetCloseRequestHandler(std::function<void(WindowHandle)> handler) {
  Scr().close_handler = std::move(handler);
}

void PostCloseRequest(WindowHandle window) { Scr().close_requests.push_back(window); }

void RethrowDispatchFault() {}

WindowFacts DescribeWindow(WindowHandle window) {
  const Window* w = Find(window);
  // An unknown window gives default-constructed facts.
  return w ? w->facts : WindowFacts{};
}

}  // namespace platform
