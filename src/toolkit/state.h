// The toolkit's one process-wide state object: forms, control records, the name variables that
// find them, the definition context, the handler lists and the named functions they call, the
// INI module's current file and the language override. Tests make a fresh one with
// ResetState().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/value.h"

namespace toolkit {

// Window, font and library handles are pointer-wide.
using Handle = std::uintptr_t;

struct Form {
  bool released = false;  // the slot is free
  std::string name;
  Handle handle = 0;
  bool main = false;  // releasing it releases every window and ends the process
  std::string title;
  int x = 0, y = 0, width = 0, height = 0;  // outer rectangle on the screen
  std::function<void()> start_event;        // runs once the window is shown
};

// One control slot. Every field a control type may use; "no value" (a Value holding nothing)
// is kept apart from 0, false and the empty text where the toolkit tells them apart.
struct Control {
  bool free = false;         // slot is free
  std::string type;          // "LABEL", "ACTIVEX", ...
  std::string name;          // as passed at definition
  Handle handle = 0;         // the control's own window
  Handle parent_handle = 0;  // the parent form's window
  int id = 0;                // control id
  std::string action;        // action procedure
  base::Array page_map;      // tab controls: the windows of each page
  base::Value value;         // the control's value
  std::string input_mask;    // type-specific text
  std::string lost_focus;    // procedures of the focus and change events
  std::string got_focus;
  std::string change;
  base::Value back_color;  // background colour
  base::Value font_color;
  std::string dbl_click;     // double-click procedure
  base::Array header_click;  // type-specific list of procedures
  int row = 0;               // in the parent's client area, container's row added
  int col = 0;               // likewise, container's column added
  int width = 0;
  int height = 0;
  int spacing = 0;         // type-specific number
  int container_row = -1;  // -1 outside a container
  int container_col = -1;
  std::string picture;
  Handle container_handle = 0;
  base::Value font_name;
  base::Value font_size;  // points
  std::string tooltip;
  int range_min = 0;
  int range_max = 0;
  std::string caption;  // a label's text
  bool visible = true;
  std::optional<Handle> font_handle;  // the font the toolkit made for the control, if any
  base::Array font_attributes;
  Handle brush_handle = 0;
  bool enabled = true;
  base::Value data;         // type-specific data: an ACTIVEX control's object
  Handle help_context = 0;  // an ACTIVEX control keeps its container library here
  base::Value user_data = std::string();
  bool autosize = false;  // a label follows its text with its size
};

// One container level of a definition (a tab control opens one).
struct ContainerLevel {
  std::string parent;  // the container's parent form
  int row = 0;
  int col = 0;
};

struct DefinitionContext {
  std::string form;                    // the form being defined, empty outside
  bool open = false;                   // a form definition is open
  std::vector<ContainerLevel> levels;  // nesting: levels.size() is the level, 0 outside
  bool tab_defining = false;           // a tab control is being defined
  std::vector<Handle> tab_page;        // windows placed on the tab page being defined
  std::string split_parent;            // parent form of the active split box
  bool split_active = false;           // a split box is active
};

// Entries of the handler lists: names upper-cased and trimmed.
struct PropertyHandler {
  std::string property;
  std::string setter;
  std::string getter;
};
struct MethodHandler {
  std::string method;
  std::string function;
};

// A function that a handler entry names. It receives (form, [control,] NAME[, value]).
using NamedFunction = std::function<base::Value(const base::Array& args)>;

struct State {
  // The INI module's current file: the empty text (or blanks) when no bracket is open.
  std::string current_ini_file;
  // The language override: two letters, "FI" forcing the toolkit's Finnish texts.
  std::string language_override;

  std::vector<Form> forms;        // slot n is forms[n - 1]
  std::vector<Control> controls;  // slot n is controls[n - 1]
  // Name variables by upper-cased name: "_" + form, and "_" + form + "_" + control. A value
  // of 0 means the name has no form or control (any more).
  std::map<std::string, int> form_variables;
  std::map<std::string, int> control_variables;

  DefinitionContext definition;

  std::vector<PropertyHandler> property_handlers;
  std::vector<MethodHandler> method_handlers;
  bool handled = false;  // set by the handler that was just called

  std::map<std::string, NamedFunction> functions;  // by upper-cased name

  // The procedures running now, outermost first, and those that were running when the last
  // exception began to unwind them: the "called from" lines of the error reports.
  std::vector<std::string> calls;
  std::vector<std::string> calls_at_fault;
  bool calls_at_fault_taken = false;

  // Where the error log goes; empty means the program's own folder.
  std::string error_log_folder;
};

State& S();
void ResetState();

// Name variables (names compare without regard to case). A missing variable is nothing.
std::string FormVariableName(std::string_view form);
std::string ControlVariableName(std::string_view form, std::string_view control);
std::optional<int> FormVariable(std::string_view form);
std::optional<int> ControlVariable(std::string_view form, std::string_view control);
void SetFormVariable(std::string_view form, int slot);
void SetControlVariable(std::string_view form, std::string_view control, int slot);

// The record at a slot (1-based); nullptr for 0 or a slot beyond the tables.
Form* FormAt(int slot);
Control* ControlAt(int slot);

// Named functions for the handler lists.
void RegisterFunction(std::string_view name, NamedFunction function);
// Calls the function of that name; a name that has no function is the runtime fault for an
// undefined function (general code 12, no description).
base::Value CallFunction(std::string_view name, const base::Array& args);

// Marks a procedure as running for its scope, for the "called from" lines.
class CallFrame {
 public:
  explicit CallFrame(std::string name);
  ~CallFrame();
  CallFrame(const CallFrame&) = delete;
  CallFrame& operator=(const CallFrame&) = delete;

 private:
  int unwinding_;
};

}  // namespace toolkit
