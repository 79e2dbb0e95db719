/*
 * EndProcess runs any installed hook first (a test's hook throws rather than returning), then
 * flushes all C output streams and lets the backend end the process.
 */
#include "platform/process.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {
std::function<void(int)>& Hook() {
  static std::function<void(int)> hook;
  return hook;
}
}  // namespace

[[noreturn]] void EndProcessNow(int exit_code);  // the backend's real ending

void EndProcess(int exit_code) {
  if (Hook()) Hook()(exit_code);
  std::fflush(nullptr);
  EndProcessNow(exit_code);
}

void SetEndProcessHook(std::function<void(int)> hook) { Hook() = std::move(hook); }

}  // namespace platform
