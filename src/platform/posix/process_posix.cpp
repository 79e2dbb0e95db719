#include <unistd.h>

namespace platform {
[[noreturn]] void EndProcessNow(int exit_code) { _exit(exit_code); }
}  // namespace platform
