/*
 * Ends the process with _exit, skipping exit handlers and stream flushing; the program folder
 * comes from the /proc/self/exe link, or "." when it cannot be read.
 */
#include <unistd.h>

#include <filesystem>
#include <string>

#include "platform/process.h"

namespace platform {
[[noreturn]] void EndProcessNow(int exit_code) { _exit(exit_code); }

std::string ProgramFolder() {
  std::error_code ec;
  const auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string(".") : exe.parent_path().string();
}
}  // namespace platform
