/*
 * Ends the process with ExitProcess and finds the program's folder from its own module file name.
 */
#include <windows.h>

#include <string>

#include "platform/process.h"

namespace platform {
[[noreturn]] void EndProcessNow(int exit_code) { ExitProcess(static_cast<UINT>(exit_code)); }

std::string ProgramFolder() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string p(path, n);
  const size_t cut = p.find_last_of("\\/");
  // A name with no separator gives the current folder ".".
  return cut == std::string::npos ? std::string(".") : p.substr(0, cut);
}
}  // namespace platform
