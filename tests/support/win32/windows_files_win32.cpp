/*
 * FileHold opens a file sharing only reading, or nothing at all. Each attribute helper sets one
 * attribute and reports success only when reading the attributes back shows it.
 */
#include <windows.h>

#include "support/windows_files.h"

namespace testsupport {

FileHold::FileHold(const std::string& path, bool others_may_read) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, others_may_read ? FILE_SHARE_READ : 0, nullptr,
                         OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) handle_ = h;
}

FileHold::~FileHold() {
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

bool MakeSystemFile(const std::string& path) {
  // SetFileAttributes replaces all attributes, so the file is left with this one alone.
  return SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_SYSTEM) &&
         (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_SYSTEM);
}

bool MakeHiddenFile(const std::string& path) {
  return SetFileAttributesA(path.c_str(), FILE_ATTRIBUTE_HIDDEN) &&
         (GetFileAttributesA(path.c_str()) & FILE_ATTRIBUTE_HIDDEN);
}

}  // namespace testsupport
