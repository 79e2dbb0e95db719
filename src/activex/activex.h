// The ACTIVEX control type of the toolkit: a COM control, named by its ProgID, hosted in a
// form; its property "Object" answers the control's automation object.
#pragma once

#include <string>

#include "activex/container.h"
#include "base/value.h"

namespace activex {

// Defines the control in the form being defined (or the parent named outside a definition).
// Arguments as the program passes them; a definition error ends the program.
void DEFINEACTIVEX(const base::Value& control, const base::Value& parent, const base::Value& row,
                   const base::Value& col, const base::Value& width, const base::Value& height,
                   const base::Value& progid);

// Installs the method handler "Release" and the property handler "Object".
void INITACTIVEX_MODULE();

// The handlers, as the toolkit calls them.
void RELEASEACTIVEX(const base::Value& form, const base::Value& control);
base::Value SETACTIVEXOBJECT(const base::Value& form, const base::Value& control);
base::Value GETACTIVEXOBJECT(const base::Value& form, const base::Value& control);
// The automation object at the control's slot; the empty text when its name variable holds 0.
base::Value GETCONTROLOBJECT(const base::Value& control, const base::Value& form);

}  // namespace activex
