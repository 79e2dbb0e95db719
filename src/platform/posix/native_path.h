// Shared by the portable backend's file and profile code: Windows paths on a POSIX file
// system, and POSIX errors as the Windows codes the program reports.
#pragma once

#include <string>
#include <string_view>

namespace platform::posix {

// "\" is the separator the program uses; the file system wants "/".
std::string NativePath(std::string_view path);
// The Windows code of a failed call on that path: 2 file not found, 3 path not found (a
// folder of the path is missing), 5 access denied, 32 sharing violation.
int WindowsError(int err, const std::string& native_path);
// Natively a name that begins with "." stands for a hidden file.
// The file carries no write permission for its owner: the stand-in for the read-only flag
// (which applies to every user, root included).
bool IsReadOnlyFile(const std::string& native_path);

}  // namespace platform::posix
