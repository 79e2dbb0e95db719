// File states that only Windows has: a file held open by another program (without sharing, or
// letting others only read it), and the hidden and system attributes. Elsewhere they cannot be
// made, and the tests that need them skip.
#pragma once

#include <string>

namespace testsupport {

class FileHold {
 public:
  explicit FileHold(const std::string& path, bool others_may_read = false);
  ~FileHold();
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;
  bool Held() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

// Gives the file the system attribute: false where there is none.
bool MakeSystemFile(const std::string& path);
// Gives the file the hidden attribute: false where there is none.
bool MakeHiddenFile(const std::string& path);

}  // namespace testsupport
