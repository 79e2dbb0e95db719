#include "support/windows_files.h"

namespace testsupport {

FileHold::FileHold(const std::string&, bool) {}
FileHold::~FileHold() = default;

// Returning false tells the caller that no such file could be made.
bool MakeSystemFile(const std::string&) { return false; }
bool MakeHiddenFile(const std::string&) { return false; }

}  // namespace testsupport
