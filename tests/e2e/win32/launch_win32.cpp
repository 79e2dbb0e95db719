/*
 * Runs the program as a Windows process and offers a read-once file through a named pipe.
 * RunProgram builds an environment block without REDEVID_SIM_ variables. It starts the child with
 * both output handles on one inheritable temporary file and waits up to 60 seconds while a
 * BoxWatcher records the child's boxes. The boxes' texts are converted from Windows-1250 to UTF-8,
 * and the output file is read back once every handle is closed. ReadOnce's thread serves one
 * overlapped pipe connection; the destructor stops and joins that thread before closing the event.
 */
#include <windows.h>

#include <atomic>
#include <cctype>
#include <chrono>
#include <cstring>
#include <thread>

#include "base/text.h"
#include "e2e/launch.h"
#include "platform/win32/variant.h"
#include "support/box_watcher.h"

namespace e2e {

namespace {

constexpr DWORD kTimeLimitMs = 60000;

std::string UniqueName(const char* stem) {
  static std::atomic<unsigned> counter{0};
  return std::string(stem) + "-" + std::to_string(GetCurrentProcessId()) + "-" +
         std::to_string(counter++);
}

// Converts from Windows-1250 and drops every CR, so a CRLF break reads as a single "\n".
std::string Utf8Lines(const std::string& w1250) {
  std::string out;
  for (char c : base::Utf8FromW1250(w1250)) {
    if (c != '\r') out += c;
  }
  return out;
}

std::string EnvironmentBlock(const Environment& env) {
  std::string block;
  char* strings = GetEnvironmentStringsA();
  for (const char* e = strings; *e; e += std::strlen(e) + 1) {
    const std::string entry = e;
    // Windows variable names ignore case, so the prefix is upper-cased before the comparison. An
    // entry shorter than 12 characters gives a shorter prefix that cannot match.
    std::string prefix = entry.substr(0, 12);
    for (char& c : prefix) c = static_cast<char>(toupper(static_cast<unsigned char>(c)));
    if (prefix == "REDEVID_SIM_") continue;
    block += entry;
    block += '\0';
  }
  FreeEnvironmentStringsA(strings);
  for (const auto& [name, value] : env) {
    block += name + "=" + value;
    block += '\0';
  }
  // This extra NUL, after the last entry's own, ends the block with the double NUL that
  // CreateProcess needs.
  block += '\0';
  return block;
}

std::string ReadAll(const std::string& path) {
  std::string text;
  // The file is opened with read and write sharing, so a handle still open to it elsewhere does
  // not stop the read.
  HANDLE in = CreateFileA(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                          OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (in == INVALID_HANDLE_VALUE) return text;
  char buf[4096];
  DWORD n = 0;
  while (ReadFile(in, buf, sizeof buf, &n, nullptr) && n > 0) text.append(buf, n);
  CloseHandle(in);
  return text;
}

}  // namespace

Launch RunProgram(const std::optional<std::string>& argument, const Environment& env,
                  const std::filesystem::path& folder) {
  Launch result;
  const std::string program = ProgramPath();
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string output = std::string(temp) + UniqueName("redevid-e2e-out") + ".txt";

  // The handle has to be inheritable, and CreateProcessW is called with inheritance on, for the
  // child to receive it as its standard output and error.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE out = CreateFileA(output.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                           &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = out;
  startup.hStdError = out;
  // Only the program path is quoted. The argument is appended as it is, so the child parses any
  // blanks or quotes in it as a command line.
  std::string line = "\"" + program + "\"";
  if (argument) line += " " + *argument;
  std::wstring wide_line = platform::win32::WideFromAnsi(line);
  std::string block = EnvironmentBlock(env);
  PROCESS_INFORMATION process{};
  const BOOL started =
      CreateProcessW(platform::win32::WideFromAnsi(program).c_str(), wide_line.data(), nullptr,
                     nullptr, TRUE, 0, block.data(), folder.wstring().c_str(), &startup, &process);
  // The parent's copy is closed at once. The child's inherited handle keeps the file open for
  // writing while it runs.
  CloseHandle(out);
  if (!started) {
    result.output = "cannot start " + program + ": error " + std::to_string(GetLastError());
    DeleteFileA(output.c_str());
    return result;
  }
  {
    // The watcher is made before the wait, so boxes shown during the run are recorded and
    // answered. It is destroyed at the end of the block, after Seen has been read.
    testsupport::BoxWatcher boxes(process.dwProcessId);
    if (WaitForSingleObject(process.hProcess, kTimeLimitMs) == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(process.hProcess, &code);
      result.ended = true;
      result.exit_code = static_cast<int>(code);
    } else {
      // On timeout the child is ended with code 99, but ended stays false and exit_code stays -1.
      // The second wait makes sure it has gone before the output is read.
      TerminateProcess(process.hProcess, 99);
      WaitForSingleObject(process.hProcess, INFINITE);
    }
    for (const auto& box : boxes.Seen()) {
      // The icon is not told: icon handles differ between processes under Wine.
      result.boxes.push_back({"", Utf8Lines(box.title), Utf8Lines(box.text)});
    }
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  // Read only after the child has ended and every handle is closed, when nothing can still write
  // to the file.
  result.output = ReadAll(output);
  DeleteFileA(output.c_str());
  return result;
}

// One instance of a named pipe: the first client gets the content, then the pipe is closed
// and its name is gone, so a later open fails as for a missing file.
struct ReadOnce::Impl {
  HANDLE pipe = INVALID_HANDLE_VALUE;
  HANDLE event = nullptr;
  std::string content;
  std::atomic<bool> stop{false}, taken{false};
  std::thread thread;
};

ReadOnce::ReadOnce(std::string content) : impl_(new Impl) {
  path_ = "\\\\.\\pipe\\" + UniqueName("redevid-e2e-once");
  impl_->content = std::move(content);
  // Allows a single instance, so only one client can connect. The handle is overlapped so that the
  // wait for a client can be broken off by stop.
  impl_->pipe = CreateNamedPipeA(path_.c_str(), PIPE_ACCESS_OUTBOUND | FILE_FLAG_OVERLAPPED,
                                 PIPE_TYPE_BYTE | PIPE_WAIT, 1, 65536, 65536, 0, nullptr);
  impl_->event = CreateEventA(nullptr, TRUE, FALSE, nullptr);
  impl_->thread = std::thread([this] {
    Impl& s = *impl_;
    if (s.pipe == INVALID_HANDLE_VALUE) return;
    OVERLAPPED connect{};
    connect.hEvent = s.event;
    // On an overlapped handle this returns at once. ERROR_PIPE_CONNECTED means a client came
    // before the call; ERROR_IO_PENDING means the event will signal the connection.
    bool connected = ConnectNamedPipe(s.pipe, &connect) != 0;
    if (!connected) {
      const DWORD error = GetLastError();
      connected = error == ERROR_PIPE_CONNECTED;
      // Waits in 10 ms slices so that stop from the destructor is seen. A pending connect left
      // unfinished is cancelled.
      while (error == ERROR_IO_PENDING && !connected && !s.stop) {
        connected = WaitForSingleObject(s.event, 10) == WAIT_OBJECT_0;
      }
      if (!connected) CancelIo(s.pipe);
    }
    if (connected) {
      OVERLAPPED write{};
      write.hEvent = s.event;
      // The event is manual-reset and may still be set from the connect, so it is reset before the
      // write uses it.
      ResetEvent(s.event);
      DWORD n = 0;
      if (!WriteFile(s.pipe, s.content.data(), static_cast<DWORD>(s.content.size()), &n, &write) &&
          GetLastError() == ERROR_IO_PENDING) {
        // Blocks until the write completes; content beyond the 65536 byte buffer waits for the
        // reader to take the rest.
        GetOverlappedResult(s.pipe, &write, &n, TRUE);
      }
      // Waits until the client has read everything, so closing the handle after this loses no
      // content.
      FlushFileBuffers(s.pipe);
      s.taken = true;
    }
    CloseHandle(s.pipe);
    s.pipe = INVALID_HANDLE_VALUE;
  });
}

ReadOnce::~ReadOnce() {
  impl_->stop = true;
  impl_->thread.join();
  // The event is closed only after the join, because the thread waits on it until then.
  CloseHandle(impl_->event);
  delete impl_;
}

bool ReadOnce::Taken() { return impl_->taken; }

}  // namespace e2e
