#include <windows.h>

namespace platform {
[[noreturn]] void EndProcessNow(int exit_code) { ExitProcess(static_cast<UINT>(exit_code)); }
}  // namespace platform
