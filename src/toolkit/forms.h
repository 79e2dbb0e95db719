// Forms and controls by name: definition, lookup and release.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"
#include "toolkit/state.h"

namespace toolkit {

// Defines a form: registers its window class under its name and creates its window hidden;
// the form's definition is open until ENDWINDOW. A name already defined ends the program.
void DEFINEWINDOW(const std::string& name, const std::string& title, int x, int y, int width,
                  int height, bool main, std::function<void()> start_event = {});
// Defines a static label in "Arial" 9 points, created 120 by 24 pixels; with autosize it is
// at once sized to its text. Inside a form definition the parent argument is not used.
void DEFINELABEL(const std::string& name, const std::string& parent, int x, int y,
                 const base::Value& caption = {}, bool autosize = false);
// Closes the definition of the form being defined.
void ENDWINDOW();
// Shows each form and makes it active, dispatches the waiting messages, runs each form's
// start event, and then, unless told not to, runs the message loop.
void ACTIVATEWINDOW(const std::vector<std::string>& forms, bool no_message_loop = false);

// The name is text and names a form that is not released.
bool ISWINDOWDEFINED(const base::Value& form);
// The control's name variable exists, holds a slot other than 0 and that slot is not free.
bool ISCONTROLDEFINED(const base::Value& control, const base::Value& form);
// The form's window handle; a form not defined ends the program.
Handle GETFORMHANDLE(const std::string& form);
// The first free control slot; when none is free, every table grows by one slot, which is
// given (and reserved for the caller, who writes it next).
int GETCONTROLFREE();

// These look the control's name variable up without checking it: a name that has none is the
// runtime fault for a variable that does not exist.
std::string GETCONTROLTYPE(const std::string& control, const std::string& form);  // "" at 0
Handle GETCONTROLHANDLE(const std::string& control, const std::string& form);     // 0 at 0
int GETCONTROLINDEX(const std::string& control, const std::string& form);

// Where a control being defined goes: inside a form definition (or an active split box) the
// form being defined (or the split box's parent) takes the place of the parent argument; inside
// a container its parent form, and its row and column are added.
struct Placement {
  std::string parent;
  int row = 0;
  int col = 0;
  int container_row = -1;
  int container_col = -1;
};
Placement PlaceControl(const std::string& parent, int row, int col);

// A label's new text: an autosized label is sized to it again, in place.
void SetLabelText(Control& label, const std::string& text);

// Releases a form: its controls and window; for the main window every window, and then the
// process ends with exit code 0.
void ReleaseForm(int slot);
// Releases and erases a control: its window (and font) go, its slot is free and its name
// variable holds 0.
void ReleaseControl(int slot);
// Releases every window and ends the process with exit code 0.
[[noreturn]] void ReleaseAllWindowsAndEnd();

}  // namespace toolkit
