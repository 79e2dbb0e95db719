// Sees the message boxes that the code under test shows. On Windows a thread finds the
// dialog boxes of this process (or of a child process), records their title and text and
// presses OK, so that a test that opens a box does not block; natively the boxes shown by
// this process are recorded by the platform layer and return at once.
#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace testsupport {

struct SeenBox {
  std::string title, text;  // Windows-1250
};

class BoxWatcher {
 public:
  BoxWatcher();
  // On Windows: the boxes of that process instead (natively the same as the default).
  explicit BoxWatcher(unsigned long process_id);
  ~BoxWatcher();
  BoxWatcher(const BoxWatcher&) = delete;
  BoxWatcher& operator=(const BoxWatcher&) = delete;

  // The boxes seen since the watcher was made, in order.
  std::vector<SeenBox> Seen();
  // Waits until n boxes have been seen or the time is up.
  void WaitFor(size_t n, int timeout_ms = 10000);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
