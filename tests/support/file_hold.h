// Holds a file open without sharing, as another program may: only Windows has such locks,
// so elsewhere Held() is false and the tests that need it skip.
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

}  // namespace testsupport
