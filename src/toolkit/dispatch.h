// Properties and methods of forms and controls by name. Installed handlers come first, in the
// order of installation, in these plain forms; a handler says through the handled flag whether
// it took the call, else the toolkit's own table follows.
#pragma once

#include <string>

#include "base/value.h"

namespace toolkit {

// Handler entries name functions registered with RegisterFunction (state.h).
void INSTALLPROPERTYHANDLER(const std::string& property, const std::string& setter,
                            const std::string& getter);
void INSTALLMETHODHANDLER(const std::string& method, const std::string& function);

base::Value GETPROPERTY(const std::string& form, const std::string& property);
base::Value GETPROPERTY(const std::string& form, const std::string& control,
                        const std::string& property);
void SETPROPERTY(const std::string& form, const std::string& property, const base::Value& value);
void SETPROPERTY(const std::string& form, const std::string& control, const std::string& property,
                 const base::Value& value);
void DOMETHOD(const std::string& form, const std::string& method);
void DOMETHOD(const std::string& form, const std::string& control, const std::string& method);

}  // namespace toolkit
