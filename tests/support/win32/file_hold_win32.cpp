/*
 * Opens an existing file for reading with no sharing, so other opens fail until the object is
 * destroyed; if the open fails, nothing is held.
 */
#include <windows.h>

#include "support/file_hold.h"

namespace testsupport {

FileHold::FileHold(const std::string& path) {
  HANDLE h = CreateFileA(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                         FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h != INVALID_HANDLE_VALUE) handle_ = h;
}

FileHold::~FileHold() {
  if (handle_) CloseHandle(static_cast<HANDLE>(handle_));
}

}  // namespace testsupport
