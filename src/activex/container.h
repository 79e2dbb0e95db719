// The container of an ACTIVEX control: a child window of the ATL container class that creates
// and hosts the control named by its ProgID, and the control's dispatch interface.
#pragma once

#include <cstdint>
#include <string>

#include "base/value.h"

namespace activex {

// Window handle, dispatch interface pointer, container library handle; all at pointer width.
struct ContainerTriple {
  uintptr_t window = 0;
  void* dispatch = nullptr;
  uintptr_t library = 0;
};

// Loads the container library (once more per call), registers its window class, creates the
// container window (visible child of `parent`) for the ProgID and takes the hosted control's
// dispatch interface. When a step fails, what was obtained is released and the triple is all 0.
ContainerTriple INITACTIVEX(uintptr_t parent, const std::string& progid, int64_t x, int64_t y,
                            int64_t width, int64_t height);

// The automation object over a dispatch pointer from INITACTIVEX, taking over its one reference;
// nothing for a null pointer.
base::Value WrapContainerDispatch(void* dispatch);

// Destroys the container window and frees one load of the container library.
void EXITACTIVEX(uintptr_t window, uintptr_t library);

}  // namespace activex
