// Which build the tests run on, for the few cases whose setup differs.
#pragma once

#include <filesystem>

namespace testsupport {

inline bool OnWindows() { return std::filesystem::path::preferred_separator == L'\\'; }

}  // namespace testsupport
