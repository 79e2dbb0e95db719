/*
 * Keeps the argument words given to SetArguments; natively there is no raw command line, so
 * RawCommandLine always answers nothing.
 */
#include "platform/cmdline.h"

namespace platform {

namespace {
std::vector<std::string>& Words() {
  static std::vector<std::string> words;
  return words;
}
}  // namespace

std::optional<std::string> RawCommandLine() { return std::nullopt; }

std::vector<std::string> ArgumentWords() { return Words(); }

void SetArguments(int argc, const char* const* argv) {
  // A negative argc counts as zero, giving an empty list.
  Words().assign(argv, argv + (argc > 0 ? argc : 0));
}

}  // namespace platform
