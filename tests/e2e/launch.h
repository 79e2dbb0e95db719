// Starting the real program as a process and seeing its message boxes. Natively the program
// writes each box to its standard error and goes on; on Windows a watcher finds the child's
// dialog boxes, records them and presses OK.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace e2e {

struct Box {
  std::string icon;   // "information", "stop", "exclamation"; empty when it could not be told
  std::string title;  // UTF-8
  std::string text;   // UTF-8, line breaks as "\n"
};

struct Launch {
  bool ended = false;  // within the time limit (else the process was killed)
  int exit_code = -1;
  std::vector<Box> boxes;
  std::string output;  // standard output and error of the program
};

using Environment = std::vector<std::pair<std::string, std::string>>;

// A path of the build machine (as CMake or the harness gives it) in the form the backend
// reaches it by.
std::string BuildMachinePath(std::string path);
// The program's file, in the form the backend starts it by.
std::string ProgramPath();

// Runs the program in the folder with the options argument (nothing: no argument), the
// environment of the tests plus `env` (every REDEVID_SIM_ variable of the tests' own
// environment dropped first), and waits for it to end. On Windows the folder is handed over
// by its wide name, as a caller may start the program in a folder named beyond Windows-1250.
Launch RunProgram(const std::optional<std::string>& argument, const Environment& env,
                  const std::filesystem::path& folder);

// A file that can be opened once: it yields its content to the first reader; later opens
// fail as for a missing file. Natively a named FIFO, on Windows a named pipe.
class ReadOnce {
 public:
  explicit ReadOnce(std::string content);
  ~ReadOnce();
  ReadOnce(const ReadOnce&) = delete;
  ReadOnce& operator=(const ReadOnce&) = delete;
  const std::string& path() const { return path_; }
  // Whether a reader has taken the content.
  bool Taken();

 private:
  struct Impl;
  Impl* impl_;
  std::string path_;
};

// Boxes as the native program writes them to its output, one line each.
std::vector<Box> BoxesInOutput(const std::string& output);

}  // namespace e2e
