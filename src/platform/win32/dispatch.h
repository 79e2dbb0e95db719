// Windows only: a dispatch interface obtained elsewhere (for example from an ActiveX
// container) as an automation object.
#pragma once

#include "base/value.h"

namespace platform {

// Takes over one reference of the IDispatch* given; nothing for a null pointer.
base::Value WrapDispatch(void* idispatch);

}  // namespace platform
