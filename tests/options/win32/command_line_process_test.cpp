// The word rules on the raw command line of a real Windows process.
#include <windows.h>

#include <gtest/gtest.h>

#include <string>

#include "support/tempdir.h"

namespace {

// The probe must sit in the same folder as this test's executable. The folder is the module path
// up to and including its last backslash, and n is the length of that path.
std::string ProbePath() {
  char path[MAX_PATH];
  const DWORD n = GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string self(path, n);
  return self.substr(0, self.find_last_of('\\') + 1) + "options_probe.exe";
}

// Starts the probe with exactly this command line and returns what it printed.
std::string RunProbe(const std::string& command_line) {
  // The handle is inheritable so that the child, started with inheritance on, can write its output
  // into probe.out.
  SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
  HANDLE out = CreateFileA("probe.out", GENERIC_WRITE, FILE_SHARE_READ, &inherit, CREATE_ALWAYS,
                           FILE_ATTRIBUTE_NORMAL, nullptr);
  if (out == INVALID_HANDLE_VALUE) return "cannot create probe.out";
  STARTUPINFOA startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = out;
  startup.hStdError = out;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  PROCESS_INFORMATION process{};
  // The command line goes in a writable copy because CreateProcessA may change the buffer it is
  // given.
  std::string line = command_line;
  const std::string probe = ProbePath();
  const BOOL started = CreateProcessA(probe.c_str(), line.data(), nullptr, nullptr, TRUE, 0,
                                      nullptr, nullptr, &startup, &process);
  // The parent's handle is closed at once, so that after the child ends the file can be opened
  // again to read it.
  CloseHandle(out);
  if (!started) return "cannot start " + probe;
  // Waits at most 30 seconds, then reads whatever the probe has written by then.
  WaitForSingleObject(process.hProcess, 30000);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  HANDLE in = CreateFileA("probe.out", GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string printed(4096, '\0');
  DWORD read = 0;
  // Only the first 4096 bytes are read, and the string is cut to the count actually read.
  ReadFile(in, printed.data(), static_cast<DWORD>(printed.size()), &read, nullptr);
  CloseHandle(in);
  printed.resize(read);
  return printed;
}

TEST(CommandLineProcess, WordRulesOnTheRawLine) {
  testsupport::TempDir dir;
  // The executable is named apart from the line, so the line's first word need not be the probe's
  // real path. The probe sees each line exactly as written here.
  const std::pair<std::string, std::string> cases[] = {
      {"probe.exe", "<nothing>"},
      {"probe.exe   ", "<nothing>"},
      {"probe.exe \"\"", "[]"},
      {"probe.exe \"/p1, /s9600\"", "[/p1, /s9600]"},
      {"probe.exe /p1, /s9600", "[/p1,]"},
      {"probe.exe\t//x --HB:y /p2", "[/p2]"},
      {"\"C:\\a dir\\probe.exe\" /p3", "[/p3]"},
      {"probe.exe a\"b c\"d", "[ab cd]"},
      {"probe.exe \"/p5", "[/p5]"},
      {"probe.exe /d\"C:\\x\\\" y", "[/dC:\\x\\]"},
      {"probe.exe \"//x\" \"--hb:\" h", "[h]"},
  };
  for (const auto& [line, printed] : cases) EXPECT_EQ(RunProbe(line), printed) << line;
}

}  // namespace
