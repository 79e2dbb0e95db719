/*
 * A background thread watches for visible dialog-class windows of one process (the current one
 * unless another id is given). It records each window's title and text once and posts an OK click
 * to it. The thread scans all top-level windows every 20 ms. Seen copies the record under the same
 * mutex the thread takes, and WaitFor polls Seen. The destructor stops and joins the thread, so
 * windows are recorded only while the object lives.
 */
#include <windows.h>

#include <atomic>
#include <chrono>
#include <mutex>
#include <set>
#include <thread>

#include "support/box_watcher.h"

namespace testsupport {

struct BoxWatcher::Impl {
  DWORD process_id = GetCurrentProcessId();
  std::mutex mutex;
  std::vector<SeenBox> seen;
  std::set<HWND> pressed;  // boxes already recorded, until they are gone
  std::atomic<bool> stop{false};
  std::thread thread;

  static BOOL CALLBACK Visit(HWND hwnd, LPARAM self) {
    reinterpret_cast<Impl*>(self)->Look(hwnd);
    return TRUE;
  }

  void Look(HWND hwnd) {
    DWORD pid = 0;
    GetWindowThreadProcessId(hwnd, &pid);
    if (pid != process_id || !IsWindowVisible(hwnd)) return;
    char cls[16] = {};
    GetClassNameA(hwnd, cls, sizeof cls);
    // "#32770" is the system class of dialog boxes, message boxes included.
    if (std::string(cls) != "#32770") return;
    std::lock_guard<std::mutex> lock(mutex);
    if (pressed.count(hwnd)) return;
    char title[1024] = {}, text[4096] = {};
    GetWindowTextA(hwnd, title, sizeof title);
    GetDlgItemTextA(hwnd, 0xFFFF, text, sizeof text);
    seen.push_back({title, text});
    // The handle is recorded before the click is posted. A box that is still closing at the next
    // scan is therefore not recorded twice.
    pressed.insert(hwnd);
    PostMessageA(hwnd, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  }

  void Run() {
    while (!stop) {
      EnumWindows(&Impl::Visit, reinterpret_cast<LPARAM>(this));
      {
        std::lock_guard<std::mutex> lock(mutex);
        // Handles of windows that no longer exist are dropped, so a new window that reuses a
        // handle is recorded as new.
        for (auto it = pressed.begin(); it != pressed.end();) {
          it = IsWindow(*it) ? std::next(it) : pressed.erase(it);
        }
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  }
};

BoxWatcher::BoxWatcher() : impl_(std::make_unique<Impl>()) {
  // The thread starts only after impl_ is set, because Run reaches the state through impl_.
  impl_->thread = std::thread([this] { impl_->Run(); });
}

BoxWatcher::BoxWatcher(unsigned long process_id) : impl_(std::make_unique<Impl>()) {
  impl_->process_id = process_id;
  impl_->thread = std::thread([this] { impl_->Run(); });
}

BoxWatcher::~BoxWatcher() {
  impl_->stop = true;
  impl_->thread.join();
}

std::vector<SeenBox> BoxWatcher::Seen() {
  std::lock_guard<std::mutex> lock(impl_->mutex);
  return impl_->seen;
}

void BoxWatcher::WaitFor(size_t n, int timeout_ms) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeout_ms);
  // On timeout it returns without failing; callers check Seen themselves.
  while (Seen().size() < n && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

}  // namespace testsupport
