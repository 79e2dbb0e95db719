// File states that only Windows has: a file held open without sharing by another program,
// and the system attribute. Elsewhere they cannot be made, and the tests that need them skip.
#pragma once

#include <string>

namespace testsupport {

class FileHold {
 public:
  explicit FileHold(const std::string& path);
  ~FileHold();
  FileHold(const FileHold&) = delete;
  FileHold& operator=(const FileHold&) = delete;
  bool Held() const { return handle_ != nullptr; }

 private:
  void* handle_ = nullptr;
};

// Gives the file the system attribute: false where there is none.
bool MakeSystemFile(const std::string& path);

}  // namespace testsupport
