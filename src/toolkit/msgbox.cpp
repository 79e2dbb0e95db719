/*
 * Shows the toolkit's message boxes through the platform box, each with its own icon, default
 * title and modal flags. Text is shown as given; a text or title that is not text falls back to
 * the empty text or the box's default title.
 */
#include "toolkit/msgbox.h"

#include "platform/msgbox.h"

namespace toolkit {

namespace {
// A box shows any value; a text is shown as it is, anything else as nothing.
std::string Shown(const base::Value& v, const char* fallback) {
  // For example, a numeric title shows the default title instead.
  if (v.IsText()) return v.AsText();
  return fallback;
}
}  // namespace

void MSGINFO(const base::Value& text, const base::Value& title) {
  platform::ShowMessageBox(Shown(text, ""), Shown(title, "Information"),
                           {platform::BoxIcon::Information, true, true, false});
}

void MSGSTOP(const base::Value& text, const base::Value& title, bool system_modal) {
  platform::ShowMessageBox(Shown(text, ""), Shown(title, "Stop"),
                           {platform::BoxIcon::Stop, system_modal, true, false});
}

void MSGEXCLAMATION(const base::Value& text, const base::Value& title, const base::Value&,
                    bool system_modal) {
  platform::ShowMessageBox(Shown(text, ""), Shown(title, "Warning"),
                           {platform::BoxIcon::Exclamation, system_modal, true, true});
}

void INITMESSAGES() {}

}  // namespace toolkit
