/*
 * Creates a uniquely named folder and makes it the current folder while the object lives. The
 * destructor restores the previous current folder and deletes the new one with everything in it.
 * Write, Read and Exists resolve names against the stored path.
 */
#include "support/tempdir.h"

#include <atomic>
#include <chrono>
#include <fstream>
#include <random>
#include <sstream>

namespace testsupport {

namespace fs = std::filesystem;

TempDir::TempDir() : TempDir(fs::temp_directory_path()) {}

TempDir::TempDir(const fs::path& parent) {
  static std::atomic<unsigned> counter{0};
  std::random_device rd;
  const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
  std::ostringstream name;
  // The counter tells apart two objects made within the same clock tick.
  name << "redevid-" << rd() << "-" << stamp << "-" << counter++;
  path_ = parent / name.str();
  fs::create_directories(path_);
  previous_ = fs::current_path();
  fs::current_path(path_);
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error_code overloads keep the destructor from throwing. The folder stops being current
  // before it is removed.
  fs::current_path(previous_, ec);
  fs::remove_all(path_, ec);
}

void TempDir::Write(const std::string& name, const std::string& bytes) const {
  std::ofstream out(path_ / name, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string TempDir::Read(const std::string& name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

bool TempDir::Exists(const std::string& name) const { return fs::exists(path_ / name); }

}  // namespace testsupport
