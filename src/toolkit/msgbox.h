// The toolkit's message boxes (OK button; they return when the box is closed).
#pragma once

#include <string>

#include "base/value.h"

namespace toolkit {

// Information icon, system-modal, topmost; default title "Information".
void MSGINFO(const base::Value& text, const base::Value& title = {});
// Stop icon, topmost; system-modal unless told otherwise; default title "Stop".
void MSGSTOP(const base::Value& text, const base::Value& title = {}, bool system_modal = true);

}  // namespace toolkit
