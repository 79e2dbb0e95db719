// The runtime fault a piece of code raises; a test failure when it raises none.
#pragma once

#include <gtest/gtest.h>

#include <functional>

#include "base/fault.h"

namespace testsupport {

inline base::Fault FaultOf(const std::function<void()>& f) {
  try {
    f();
  } catch (const base::Fault& fault) {
    return fault;
  }
  ADD_FAILURE() << "no fault";
  return base::Fault(0, 0, std::nullopt);
}

}  // namespace testsupport
