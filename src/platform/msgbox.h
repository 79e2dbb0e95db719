// Message boxes with an OK button. On Windows MessageBoxA; natively the box is written to
// standard error (UTF-8) and returns at once.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum class BoxIcon { Information, Stop, Exclamation };

struct BoxStyle {
  BoxIcon icon = BoxIcon::Information;
  bool system_modal = false;  // else application-modal
  bool topmost = true;
  bool owned_by_active_window = false;
};

// Shows the box and returns when it is closed. Texts are Windows-1250.
void ShowMessageBox(std::string_view text, std::string_view title, const BoxStyle& style);

// Every box shown by this process, in order (both backends record them), so tests can see
// which boxes were shown. Texts as passed (Windows-1250).
struct BoxRecord {
  std::string text;
  std::string title;
  BoxStyle style;
};
std::vector<BoxRecord>& ShownBoxes();

}  // namespace platform
