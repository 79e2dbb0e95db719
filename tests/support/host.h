// Which build the tests run on, for the few cases whose setup differs, and file names as the
// program spells them (Windows-1250 bytes) turned into paths of the test's own file functions.
#pragma once

#include <filesystem>
#include <string>

#include "base/text.h"

namespace testsupport {

inline bool OnWindows() { return std::filesystem::path::preferred_separator == L'\\'; }

// Natively a name is its bytes; on Windows the bytes are Windows-1250 (the ANSI code page the
// tests run with) and the path is Unicode.
inline std::filesystem::path AnsiPath(const std::string& w1250) {
  if (!OnWindows()) return std::filesystem::path(w1250);
  const std::string utf8 = base::Utf8FromW1250(w1250);
  return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}
inline std::string AnsiName(const std::filesystem::path& path) {
  if (!OnWindows()) return path.string();
  const std::u8string utf8 = path.u8string();
  return base::W1250(std::string(utf8.begin(), utf8.end()));
}

// A folder path under `base` whose full path (as the build spells it) has exactly `chars`
// characters: components of at most 200 characters, as every file system takes them.
inline std::filesystem::path PathOfLength(std::filesystem::path base, size_t chars) {
  size_t left = chars - base.native().size() - 1;
  for (; left > 200; left -= 151) base /= std::string(150, 'k');
  return base / std::string(left, 'k');
}

}  // namespace testsupport
