/*
 * The raw command line comes from Windows, so the word list stays empty and SetArguments ignores
 * its input.
 */
#include <windows.h>

#include "platform/cmdline.h"

namespace platform {

std::optional<std::string> RawCommandLine() {
  const char* line = GetCommandLineA();
  return std::string(line ? line : "");
}

std::vector<std::string> ArgumentWords() { return {}; }

void SetArguments(int, const char* const*) {}

}  // namespace platform
