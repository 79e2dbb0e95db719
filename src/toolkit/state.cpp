#include "toolkit/state.h"

#include <memory>

namespace toolkit {

namespace {
std::unique_ptr<State>& Instance() {
  static std::unique_ptr<State> state = std::make_unique<State>();
  return state;
}
}  // namespace

State& S() { return *Instance(); }

void ResetState() { Instance() = std::make_unique<State>(); }

}  // namespace toolkit
