#include "support/windows_files.h"

namespace testsupport {

FileHold::FileHold(const std::string&) {}
FileHold::~FileHold() = default;

bool MakeSystemFile(const std::string&) { return false; }

}  // namespace testsupport
