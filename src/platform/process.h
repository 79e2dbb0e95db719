// Ending the process goes through this one call, so that a run can be tested in-process.
#pragma once

#include <functional>
#include <string>

namespace platform {

// Thrown by a test's ending hook in place of ending the process. Code that catches every
// exception must let this one pass.
struct ProcessEnded {
  int exit_code;
};

[[noreturn]] void EndProcess(int exit_code);

// Tests install a hook (which must not return, typically throwing ProcessEnded); an empty
// hook restores the real ending.
void SetEndProcessHook(std::function<void(int)> hook);

// The folder of the program's own file, without a trailing separator.
std::string ProgramFolder();

}  // namespace platform
