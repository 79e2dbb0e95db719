/*
 * Records each message box in ShownBoxes, then shows it with MessageBoxA using the icon, modality,
 * topmost flag and owner taken from the style.
 */
#include <windows.h>

#include <string>

#include "platform/msgbox.h"
#include "platform/window.h"

namespace platform {

void ShowMessageBox(std::string_view text, std::string_view title, const BoxStyle& style) {
  // The box is recorded before it is shown, so the record stays even when a rethrown fault ends
  // the call.
  ShownBoxes().push_back({std::string(text), std::string(title), style});
  UINT flags = MB_OK;
  switch (style.icon) {
    case BoxIcon::Information: flags |= MB_ICONINFORMATION; break;
    case BoxIcon::Stop: flags |= MB_ICONSTOP; break;
    case BoxIcon::Exclamation: flags |= MB_ICONEXCLAMATION; break;
  }
  flags |= style.system_modal ? MB_SYSTEMMODAL : MB_APPLMODAL;
  if (style.topmost) flags |= MB_TOPMOST;
  HWND owner = style.owned_by_active_window ? GetActiveWindow() : nullptr;
  const std::string t(text), c(title);
  MessageBoxA(owner, t.c_str(), c.c_str(), flags);
  // The box's own loop dispatches the thread's messages: what their handlers raised goes on.
  RethrowDispatchFault();
}

}  // namespace platform
