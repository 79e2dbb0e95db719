// The process command line. On Windows the raw line as the system keeps it
// (GetCommandLineA, ANSI code page); natively there is none, only the words the shell made,
// which the native main hands over at start-up.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace platform {

// The raw command line, or nothing where the platform keeps none.
std::optional<std::string> RawCommandLine();
// The program's arguments as the shell made them, the program name first (natively what
// SetArguments was given; on Windows unused and empty).
std::vector<std::string> ArgumentWords();
// Natively records argc/argv for ArgumentWords; does nothing on Windows.
void SetArguments(int argc, const char* const* argv);

}  // namespace platform
