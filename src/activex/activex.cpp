/*
 * Defines ACTIVEX controls and answers the toolkit's Release method and Object property for them.
 * DEFINEACTIVEX places the control through the definition context and checks the parent, name and
 * ProgID. It then asks INITACTIVEX for the container and stores the window, automation object and
 * library handle in a free control slot. RELEASEACTIVEX later reads the handles back from that
 * slot for EXITACTIVEX, and GETACTIVEXOBJECT returns the stored object. Only Release and Object
 * reads on ACTIVEX controls set the toolkit's handled flag true.
 */
#include "activex/activex.h"

#include "base/fault.h"
#include "base/text.h"
#include "toolkit/dispatch.h"
#include "toolkit/fatal.h"
#include "toolkit/forms.h"
#include "toolkit/msgbox.h"
#include "toolkit/state.h"

namespace activex {

using base::Value;

namespace {

const char kType[] = "ACTIVEX";

// Joining a value that is not a text into a name or a message is the argument fault.
const std::string& Text(const Value& v) {
  if (!v.IsText()) throw base::Fault::Argument();
  return v.AsText();
}

// Numbers are read as integers: a fraction is cut toward zero, a missing one reads 0.
int64_t Whole(const Value& v) { return v.IsNumber() ? v.AsInteger() : 0; }

// The type of a control, looked up without a check: a name without a name variable is the
// runtime fault the toolkit raises.
std::string TypeOf(const Value& form, const Value& control) {
  return toolkit::GETCONTROLTYPE(Text(control), Text(form));
}

}  // namespace

void DEFINEACTIVEX(const Value& control, const Value& parent, const Value& row, const Value& col,
                   const Value& width, const Value& height, const Value& progid) {
  toolkit::CallFrame frame("DEFINEACTIVEX");
  auto& ctx = toolkit::S().definition;
  // A parent that is not a text and is not replaced by the definition context is joined into
  // the fatal text below, which is the argument fault.
  const bool replaced = ctx.open || ctx.split_active || !ctx.levels.empty();
  // Inside a definition PlaceControl supplies the parent, so a non-text parent goes in as the
  // empty text.
  if (!replaced && !parent.IsText()) throw base::Fault::Argument();
  const toolkit::Placement place =
      toolkit::PlaceControl(parent.IsText() ? parent.AsText() : std::string(),
                            static_cast<int>(Whole(row)), static_cast<int>(Whole(col)));
  // From here on the placement's parent, row and column replace the arguments.
  const Value parent_name(place.parent);
  const int64_t r = place.row;
  const int64_t c = place.col;
  const int container_row = place.container_row;
  const int container_col = place.container_col;

  // The checks run in this order: undefined window, duplicate control, non-text ProgID, blank
  // ProgID.
  if (!toolkit::ISWINDOWDEFINED(parent_name))
    toolkit::MSGMINIGUIERROR("Window: " + Text(parent_name) + " is not defined. Program terminated",
                             false);
  const std::string& p = Text(parent_name);
  const std::string& name = Text(control);
  const std::string what = "Control: " + name + " Of " + p;
  if (toolkit::ISCONTROLDEFINED(control, parent_name))
    toolkit::MSGMINIGUIERROR(what + " Already defined. Program Terminated", false);
  if (!progid.IsText())
    toolkit::MSGMINIGUIERROR(what + " PROGID Property Invalid Type. Program Terminated", false);
  if (!base::HasNonBlank(progid.AsText()))
    toolkit::MSGMINIGUIERROR(what + " PROGID Can't be empty. Program Terminated", false);

  const toolkit::Handle parent_handle = toolkit::GETFORMHANDLE(p);
  const ContainerTriple triple =
      INITACTIVEX(parent_handle, progid.AsText(), c, r, Whole(width), Whole(height));
  // Inside a tab definition the container window is added to the current page's list.
  if (ctx.tab_defining) ctx.tab_page.push_back(triple.window);
  // After a failed INITACTIVEX the triple is all 0, so window 0 and an empty object are recorded.
  Value object = WrapContainerDispatch(triple.dispatch);

  const int slot = toolkit::GETCONTROLFREE();
  toolkit::SetControlVariable(p, name, slot);
  toolkit::Control& rec = *toolkit::ControlAt(slot);
  // The slot is reset to a default record, so nothing from an earlier control carries over.
  rec = toolkit::Control{};
  rec.free = false;
  rec.type = kType;
  rec.name = name;
  rec.handle = triple.window;
  rec.parent_handle = parent_handle;
  rec.row = static_cast<int>(r);
  rec.col = static_cast<int>(c);
  rec.width = static_cast<int>(Whole(width));
  rec.height = static_cast<int>(Whole(height));
  rec.container_row = container_row;
  rec.container_col = container_col;
  rec.data = std::move(object);
  // help_context holds the container library handle, which RELEASEACTIVEX reads back for
  // EXITACTIVEX.
  rec.help_context = triple.library;
  rec.user_data = Value(std::string());
}

void INITACTIVEX_MODULE() {
  toolkit::RegisterFunction("RELEASEACTIVEX", [](const base::Array& a) {
    // Missing arguments reach the handlers as empty values.
    RELEASEACTIVEX(a.size() > 0 ? a[0] : Value(), a.size() > 1 ? a[1] : Value());
    return Value();
  });
  toolkit::RegisterFunction("SETACTIVEXOBJECT", [](const base::Array& a) {
    return SETACTIVEXOBJECT(a.size() > 0 ? a[0] : Value(), a.size() > 1 ? a[1] : Value());
  });
  toolkit::RegisterFunction("GETACTIVEXOBJECT", [](const base::Array& a) {
    return GETACTIVEXOBJECT(a.size() > 0 ? a[0] : Value(), a.size() > 1 ? a[1] : Value());
  });
  toolkit::INSTALLMETHODHANDLER("Release", "ReleaseActiveX");
  toolkit::INSTALLPROPERTYHANDLER("Object", "SetActiveXObject", "GetActiveXObject");
}

void RELEASEACTIVEX(const Value& form, const Value& control) {
  // The defined check runs first, since TypeOf on an undefined name raises a fault; an unknown
  // control leaves handled false.
  if (toolkit::ISCONTROLDEFINED(control, form) && TypeOf(form, control) == kType) {
    const std::string& f = Text(form);
    const std::string& c = Text(control);
    const toolkit::Handle window = toolkit::GETCONTROLHANDLE(c, f);
    const toolkit::Handle library =
        toolkit::ControlAt(toolkit::GETCONTROLINDEX(c, f))->help_context;
    EXITACTIVEX(window, library);
    toolkit::S().handled = true;
  } else {
    toolkit::S().handled = false;
  }
}

Value SETACTIVEXOBJECT(const Value& form, const Value& control) {
  if (TypeOf(form, control) == kType) {
    // Object is read-only: an ACTIVEX control gets a warning box, and handled stays false for
    // every control.
    toolkit::MSGEXCLAMATION(Value("This Property is Read Only!"), Value("Warning"), Value(), false);
  }
  toolkit::S().handled = false;
  return Value();
}

Value GETACTIVEXOBJECT(const Value& form, const Value& control) {
  Value result;
  // No defined check here, so an unknown name raises the runtime fault instead of passing the call
  // on.
  if (TypeOf(form, control) == kType) {
    toolkit::S().handled = true;
    result = GETCONTROLOBJECT(control, form);
  } else {
    toolkit::S().handled = false;
  }
  return result;
}

Value GETCONTROLOBJECT(const Value& control, const Value& form) {
  const int slot = toolkit::GETCONTROLINDEX(Text(control), Text(form));
  // Slot 0 means the name variable holds no control; the answer is the empty text, not nothing.
  if (slot == 0) return Value(std::string());
  return toolkit::ControlAt(slot)->data;
}

}  // namespace activex
