/*
 * Gives forms and controls their properties and methods by name. Each GETPROPERTY, SETPROPERTY and
 * DOMETHOD call first offers the upper-cased name to the handlers installed in the shared toolkit
 * state. Only when all handlers decline does it fall back to built-in behaviour: a label's VALUE,
 * a control's REFRESH, and RELEASE of a form or control. Form-level calls check that the form
 * exists before the handlers run; control-level calls check the control only afterwards, so a
 * handler may serve a control that is not defined.
 */
#include "toolkit/dispatch.h"

#include "base/fault.h"
#include "base/text.h"
#include "platform/window.h"
#include "toolkit/fatal.h"
#include "toolkit/forms.h"
#include "toolkit/state.h"

namespace toolkit {

namespace {

// Trims only spaces, then upper-cases: " value " becomes "VALUE", and an all-blank name becomes
// the empty text. Lookups are only upper-cased, so a name with blanks around it matches no
// handler.
std::string Key(const std::string& name) {
  const size_t first = name.find_first_not_of(' ');
  if (first == std::string::npos) return std::string();
  const size_t last = name.find_last_not_of(' ');
  return base::UpperNoCase(std::string_view(name).substr(first, last - first + 1));
}

enum class Kind { Getter, Setter, Method };

// Calls each handler installed for the name, in installation order, until one reports the
// call handled. The flag is cleared before each call, so a handler that leaves it alone has
// declined. *result receives what the last getter returned.
bool RunHandlers(Kind kind, const std::string& name, const base::Array& args, base::Value* result) {
  // The list size is read again on every pass, so a handler installed during the loop is also
  // tried.
  for (size_t i = 0;; ++i) {
    std::string function;
    if (kind == Kind::Method) {
      if (i >= S().method_handlers.size()) return false;
      if (S().method_handlers[i].method != name) continue;
      function = S().method_handlers[i].function;
    } else {
      if (i >= S().property_handlers.size()) return false;
      const PropertyHandler& h = S().property_handlers[i];
      if (h.property != name) continue;
      function = kind == Kind::Getter ? h.getter : h.setter;
    }
    S().handled = false;
    base::Value r = CallFunction(function, args);
    if (result) *result = std::move(r);
    if (S().handled) {
      // Cleared again so the next dispatch starts from a declined state.
      S().handled = false;
      return true;
    }
  }
}

void RequireForm(const std::string& form) {
  if (!ISWINDOWDEFINED(form)) MSGMINIGUIERROR("Window: " + form + " is not defined.", true);
}

Control& RequireControl(const std::string& form, const std::string& control) {
  if (!ISCONTROLDEFINED(control, form)) {
    MSGMINIGUIERROR("Control: " + control + " Of " + form + " Not defined.", true);
  }
  return *ControlAt(GETCONTROLINDEX(control, form));
}

}  // namespace

void INSTALLPROPERTYHANDLER(const std::string& property, const std::string& setter,
                            const std::string& getter) {
  // Appended, so earlier installations run first; a second handler for the same name is kept and
  // runs only if the first declines.
  S().property_handlers.push_back({Key(property), Key(setter), Key(getter)});
}

void INSTALLMETHODHANDLER(const std::string& method, const std::string& function) {
  S().method_handlers.push_back({Key(method), Key(function)});
}

base::Value GETPROPERTY(const std::string& form, const std::string& property) {
  CallFrame frame("GETPROPERTY");
  const std::string name = base::UpperNoCase(property);
  RequireForm(form);
  base::Value result;
  RunHandlers(Kind::Getter, name, {form, name}, &result);
  return result;
}

base::Value GETPROPERTY(const std::string& form, const std::string& control,
                        const std::string& property) {
  CallFrame frame("GETPROPERTY");
  const std::string name = base::UpperNoCase(property);
  base::Value result;
  if (RunHandlers(Kind::Getter, name, {form, control, name}, &result)) return result;
  const Control& c = RequireControl(form, control);
  // Without a handler, only a label's VALUE has a built-in answer, its caption. Anything else
  // returns what the last getter left, or nothing when none ran.
  if (c.type == "LABEL" && name == "VALUE") return c.caption;
  return result;
}

void SETPROPERTY(const std::string& form, const std::string& property, const base::Value& value) {
  CallFrame frame("SETPROPERTY");
  const std::string name = base::UpperNoCase(property);
  RequireForm(form);
  RunHandlers(Kind::Setter, name, {form, name, value}, nullptr);
}

void SETPROPERTY(const std::string& form, const std::string& control, const std::string& property,
                 const base::Value& value) {
  CallFrame frame("SETPROPERTY");
  const std::string name = base::UpperNoCase(property);
  if (RunHandlers(Kind::Setter, name, {form, control, name, value}, nullptr)) return;
  Control& c = RequireControl(form, control);
  // Other properties and control kinds are ignored without error.
  if (c.type == "LABEL" && name == "VALUE") {
    // A label shows text; nothing clears it, and any other kind is a wrong argument.
    if (!value.IsNil() && !value.IsText()) throw base::Fault::Argument();
    SetLabelText(c, value.IsText() ? value.AsText() : std::string());
  }
}

void DOMETHOD(const std::string& form, const std::string& method) {
  CallFrame frame("DOMETHOD");
  const std::string name = base::UpperNoCase(method);
  RequireForm(form);
  if (RunHandlers(Kind::Method, name, {form, name}, nullptr)) return;
  // A handler may have released the form.
  if (name == "RELEASE" && ISWINDOWDEFINED(form)) ReleaseForm(*FormVariable(form));
}

void DOMETHOD(const std::string& form, const std::string& control, const std::string& method) {
  CallFrame frame("DOMETHOD");
  const std::string name = base::UpperNoCase(method);
  if (RunHandlers(Kind::Method, name, {form, control, name}, nullptr)) return;
  const Control& c = RequireControl(form, control);
  if (name == "REFRESH") {
    // Repaints at once; PRGNLINES calls this after each receipt line.
    platform::RepaintNow(c.handle);
  } else if (name == "RELEASE") {
    ReleaseControl(GETCONTROLINDEX(control, form));
  }
}

}  // namespace toolkit
