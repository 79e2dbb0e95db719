// The toolkit's message boxes (OK button; they return when the box is closed) and its own
// message texts.
#pragma once

#include <string>

#include "base/value.h"

namespace toolkit {

// Information icon, system-modal, topmost; default title "Information".
void MSGINFO(const base::Value& text, const base::Value& title = {});
// Stop icon, topmost; system-modal unless told otherwise; default title "Stop".
void MSGSTOP(const base::Value& text, const base::Value& title = {}, bool system_modal = true);
// Exclamation icon, topmost, owned by the active window; system-modal unless told otherwise;
// default title "Warning". The icon argument is taken for the caller's sake: the box always
// shows the standard exclamation icon.
void MSGEXCLAMATION(const base::Value& text, const base::Value& title = {},
                    const base::Value& icon = {}, bool system_modal = true);

// Reloads the toolkit's own texts in the runtime language. The texts the program shows
// ("Information", "Warning", "Program Error" and the fatal texts) are the same in every
// language, so nothing that is shown changes.
void INITMESSAGES();

}  // namespace toolkit
