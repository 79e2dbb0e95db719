#include <cstdio>

#include "base/text.h"
#include "platform/msgbox.h"
#include "platform/window.h"

namespace platform {

namespace {
const char* IconName(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Information: return "information";
    case BoxIcon::Stop: return "stop";
    case BoxIcon::Exclamation: return "exclamation";
  }
  return "?";
}

// One line per box: the text's line breaks are shown as "\n".
std::string OneLine(std::string_view w1250) {
  std::string out;
  for (char c : base::Utf8FromW1250(w1250)) {
    if (c == '\r') continue;
    if (c == '\n') {
      out += "\\n";
    } else {
      out += c;
    }
  }
  return out;
}
}  // namespace

void ShowMessageBox(std::string_view text, std::string_view title, const BoxStyle& style) {
  ShownBoxes().push_back({std::string(text), std::string(title), style});
  std::fprintf(stderr, "[box %s] %s: %s\n", IconName(style.icon), OneLine(title).c_str(),
               OneLine(text).c_str());
  std::fflush(stderr);
  // While a box is open the thread's waiting messages are dispatched, as on Windows.
  DispatchWaitingMessages();
}

}  // namespace platform
