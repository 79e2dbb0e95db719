/*
 * Keeps forms and controls in 1-based slot tables of the shared state and finds them through name
 * variables that hold each slot. A definition creates the platform window, takes a released or
 * free slot (or grows the table) and records the slot under its name; each lookup goes from name
 * variable to slot to record. Releasing destroys the windows, marks the slot for reuse and sets
 * its name variables to 0, so later lookups treat the name as undefined. DEFINEWINDOW opens the
 * definition context that PlaceControl reads, ENDWINDOW closes it, and ACTIVATEWINDOW shows forms
 * already defined.
 */
#include "toolkit/forms.h"

#include "base/fault.h"
#include "platform/process.h"
#include "platform/window.h"
#include "toolkit/fatal.h"

namespace toolkit {

namespace {

// Every label is made in this font and size; SetLabelText falls back to this size when the
// record's font size holds no number.
constexpr const char* kLabelFont = "Arial";
constexpr int kLabelPoints = 9;

// The toolkit adds 12 to font sizes below 12 and 16 to larger ones for a label's first height;
// a later text change always adds 16.
int FirstLabelHeight(int points) { return points + (points < 12 ? 12 : 16); }
// With the 9-point label font, a new autosized label is 21 pixels high (9 + 12), and after each
// text change it is 25 (9 + 16).
int LaterLabelHeight(int points) { return points + 16; }

// Measures the text in the label's own font; while a visual theme is active, the width of one
// blank is added on top.
int LabelWidth(Handle label, const std::string& text) {
  int width = platform::TextWidth(label, text);
  if (platform::IsThemeActive()) width += platform::TextWidth(label, " ");
  return width;
}

// A form with no name variable gives slot 0, which FormAt turns into nullptr.
int FormSlot(const std::string& form) {
  const auto slot = FormVariable(form);
  return slot ? *slot : 0;
}

// Released slots are skipped, so a released form whose record still holds the handle is not
// matched; 0 when no live form owns the handle.
int FormSlotOfHandle(Handle handle) {
  for (size_t i = 0; i < S().forms.size(); ++i) {
    if (!S().forms[i].released && S().forms[i].handle == handle) return static_cast<int>(i) + 1;
  }
  return 0;
}

[[noreturn]] void WindowNotDefined(const std::string& form) {
  MSGMINIGUIERROR("Window: " + form + " is not defined.", true);
}

// A close request of the user: the main window has no close handler, so it releases every
// window and ends the process; another form is released.
void OnCloseRequest(platform::WindowHandle window) {
  const int slot = FormSlotOfHandle(window);
  if (slot != 0) ReleaseForm(slot);
}

}  // namespace

void DEFINEWINDOW(const std::string& name, const std::string& title, int x, int y, int width,
                  int height, bool main, std::function<void()> start_event) {
  CallFrame frame("DEFINEWINDOW");
  if (ISWINDOWDEFINED(name)) MSGMINIGUIERROR("Window: " + name + " already defined.", true);
  // The same close handler serves every form, because it finds the form by its window handle.
  platform::SetCloseRequestHandler(OnCloseRequest);
  platform::RegisterFormClass(name);
  const Handle handle = platform::CreateFormWindow(name, title, x, y, width, height);
  if (handle == 0) MSGMINIGUIERROR("Window: " + name + " can't be created.", true);

  // Reuses the first released slot: with slots 1 to 3 and slot 2 released, the new form takes slot
  // 2; the table grows only when no slot is released.
  int slot = 0;
  for (size_t i = 0; i < S().forms.size() && slot == 0; ++i) {
    if (S().forms[i].released) slot = static_cast<int>(i) + 1;
  }
  if (slot == 0) {
    S().forms.emplace_back();
    slot = static_cast<int>(S().forms.size());
  }
  // The whole record is reset first, so nothing of an earlier form in this slot (its released
  // flag, its start event) carries over.
  Form& form = *FormAt(slot);
  form = Form{};
  form.name = name;
  form.handle = handle;
  form.main = main;
  form.title = title;
  form.x = x;
  form.y = y;
  form.width = width;
  form.height = height;
  form.start_event = std::move(start_event);
  // Releasing the form sets this variable back to 0, which is how ISWINDOWDEFINED comes to see the
  // name as undefined.
  SetFormVariable(name, slot);

  S().definition.form = name;
  S().definition.open = true;
}

void DEFINELABEL(const std::string& name, const std::string& parent, int x, int y,
                 const base::Value& caption, bool autosize) {
  CallFrame frame("DEFINELABEL");
  // The y argument becomes the row and x the column; the placement's parent may replace the parent
  // argument.
  const Placement place = PlaceControl(parent, y, x);
  if (!ISWINDOWDEFINED(place.parent)) WindowNotDefined(place.parent);
  if (ISCONTROLDEFINED(name, place.parent)) {
    MSGMINIGUIERROR("Control: " + name + " Of " + place.parent + " Already defined.", true);
  }
  // A caption that is neither nothing nor text is an argument fault; nothing gives an empty label.
  if (!caption.IsNil() && !caption.IsText()) throw base::Fault::Argument();
  const std::string text = caption.IsText() ? caption.AsText() : std::string();

  const Handle parent_handle = GETFORMHANDLE(place.parent);
  const Handle handle =
      platform::CreateLabelWindow(parent_handle, text, place.col, place.row, 120, 24);
  const platform::FontHandle font = platform::MakeFont(kLabelFont, kLabelPoints);
  platform::SetWindowFont(handle, font);
  // Without autosize the record keeps the created size of 120 by 24.
  int width = 120, height = 24;
  if (autosize) {
    width = LabelWidth(handle, text);
    height = FirstLabelHeight(kLabelPoints);
    platform::ResizeWindow(handle, width, height);
  }
  // While a tab control is being defined, the label's window joins the page being defined.
  if (S().definition.tab_defining) S().definition.tab_page.push_back(handle);

  // The slot comes back not free even when the table just grew, so its name variable can be
  // written before the record is filled.
  const int slot = GETCONTROLFREE();
  SetControlVariable(place.parent, name, slot);
  Control& c = *ControlAt(slot);
  c = Control{};
  c.type = "LABEL";
  c.name = name;
  c.handle = handle;
  c.parent_handle = parent_handle;
  c.row = place.row;
  c.col = place.col;
  c.width = width;
  c.height = height;
  c.container_row = place.container_row;
  c.container_col = place.container_col;
  c.font_name = std::string(kLabelFont);
  c.font_size = kLabelPoints;
  c.font_handle = font;
  c.caption = text;
  c.autosize = autosize;
}

void ENDWINDOW() {
  S().definition.form.clear();
  S().definition.open = false;
}

void ACTIVATEWINDOW(const std::vector<std::string>& forms, bool no_message_loop) {
  CallFrame frame("ACTIVATEWINDOW");
  // Every name is checked before any form is shown, so a single undefined name ends the program
  // before any form appears.
  for (const std::string& name : forms) {
    if (!ISWINDOWDEFINED(name)) WindowNotDefined(name);
  }
  for (const std::string& name : forms) platform::ShowWindow(FormAt(FormSlot(name))->handle);
  platform::DispatchWaitingMessages();
  for (const std::string& name : forms) {
    // A close request dispatched above may have released the form.
    if (!ISWINDOWDEFINED(name)) continue;
    // The start event is copied before it is called, because it may release this form (which
    // clears start_event) or define forms (which can move the records).
    const std::function<void()> start = FormAt(FormSlot(name))->start_event;
    if (start) start();
  }
  if (!no_message_loop) platform::RunMessageLoop();
}

// A name with no variable, or one holding 0, gives slot 0 and therefore nullptr.
bool ISWINDOWDEFINED(const base::Value& form) {
  if (!form.IsText()) return false;
  const Form* f = FormAt(FormSlot(form.AsText()));
  return f && !f->released;
}

bool ISCONTROLDEFINED(const base::Value& control, const base::Value& form) {
  if (!control.IsText() || !form.IsText()) return false;
  const auto slot = ControlVariable(form.AsText(), control.AsText());
  const Control* c = slot ? ControlAt(*slot) : nullptr;
  return c && !c->free;
}

Handle GETFORMHANDLE(const std::string& form) {
  if (!ISWINDOWDEFINED(form)) WindowNotDefined(form);
  return FormAt(FormSlot(form))->handle;
}

// A slot added here is default-constructed with free false, and that is what reserves it for the
// caller.
int GETCONTROLFREE() {
  for (size_t i = 0; i < S().controls.size(); ++i) {
    if (S().controls[i].free) return static_cast<int>(i) + 1;
  }
  S().controls.emplace_back();
  return static_cast<int>(S().controls.size());
}

std::string GETCONTROLTYPE(const std::string& control, const std::string& form) {
  const Control* c = ControlAt(GETCONTROLINDEX(control, form));
  return c ? c->type : std::string();
}

Handle GETCONTROLHANDLE(const std::string& control, const std::string& form) {
  const Control* c = ControlAt(GETCONTROLINDEX(control, form));
  return c ? c->handle : 0;
}

int GETCONTROLINDEX(const std::string& control, const std::string& form) {
  const auto slot = ControlVariable(form, control);
  if (!slot) throw base::Fault::NoSuchVariable();
  return *slot;
}

// The parent argument is overridden first by the open form (or by an active split box instead),
// then by the innermost container level. For example, a level at row 10, column 5 turns row 3,
// column 4 into 13, 9, with container row 10 and container column 5.
Placement PlaceControl(const std::string& parent, int row, int col) {
  const DefinitionContext& d = S().definition;
  Placement p{parent, row, col, -1, -1};
  if (d.split_active) {
    p.parent = d.split_parent;
  } else if (d.open) {
    p.parent = d.form;
  }
  if (!d.levels.empty()) {
    const ContainerLevel& level = d.levels.back();
    p.parent = level.parent;
    p.row += level.row;
    p.col += level.col;
    p.container_row = level.row;
    p.container_col = level.col;
  }
  return p;
}

// The text is set and recorded for every label; only an autosized label is measured again, and
// then it takes the later height.
void SetLabelText(Control& label, const std::string& text) {
  platform::SetText(label.handle, text);
  label.caption = text;
  if (!label.autosize) return;
  const int points =
      label.font_size.IsNumber() ? static_cast<int>(label.font_size.AsInteger()) : kLabelPoints;
  label.width = LabelWidth(label.handle, text);
  label.height = LaterLabelHeight(points);
  platform::ResizeWindow(label.handle, label.width, label.height);
}

void ReleaseForm(int slot) {
  Form* form = FormAt(slot);
  if (!form || form->released) return;
  // For a main form the call does not return.
  if (form->main) ReleaseAllWindowsAndEnd();
  const Handle handle = form->handle;
  for (size_t i = 0; i < S().controls.size(); ++i) {
    if (!S().controls[i].free && S().controls[i].parent_handle == handle) {
      ReleaseControl(static_cast<int>(i) + 1);
    }
  }
  platform::DestroyWindow(handle);
  // The record is looked up again after destroying the window, so a growth of the forms table in
  // between leaves no stale pointer.
  form = FormAt(slot);
  platform::UnregisterFormClass(form->name);
  form->released = true;
  form->start_event = nullptr;
  SetFormVariable(form->name, 0);
}

void ReleaseControl(int slot) {
  Control* c = ControlAt(slot);
  if (!c || c->free) return;
  if (c->handle) platform::DestroyWindow(c->handle);
  if (c->font_handle) platform::FreeFont(*c->font_handle);
  *c = Control{};
  c->free = true;
  // Every control variable that held this slot is cleared, since more than one name may point at
  // it; the names stay in the map with the value 0.
  for (auto& [name, value] : S().control_variables) {
    if (value == slot) value = 0;
  }
}

void ReleaseAllWindowsAndEnd() {
  // Child windows go with their forms.
  for (Form& form : S().forms) {
    if (form.released) continue;
    platform::DestroyWindow(form.handle);
    form.released = true;
    SetFormVariable(form.name, 0);
  }
  // Control windows are not destroyed here; only the fonts are freed and the slots marked free.
  for (Control& c : S().controls) {
    if (c.free) continue;
    if (c.font_handle) platform::FreeFont(*c.font_handle);
    c.free = true;
  }
  for (auto& [name, value] : S().control_variables) value = 0;
  platform::EndProcess(0);
}

}  // namespace toolkit
