/*
 * Runs the program natively through posix_spawn and offers a read-once file through a FIFO.
 * RunProgram gives the child the tests' environment minus REDEVID_SIM_ entries, plus the given
 * pairs, and points its standard output and error at one temporary file. It polls the child under
 * a 60 second limit, then reads that file back, deletes it and parses its box lines. ReadOnce's
 * constructor makes the FIFO and starts a writer thread that shares Impl. The destructor sets stop
 * and joins that thread before unlinking and freeing Impl.
 */
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "e2e/launch.h"

extern char** environ;

namespace e2e {

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(60);

std::filesystem::path UniquePath(const char* stem) {
  // The counter, together with the process id, keeps names apart between threads and between test
  // processes that run at once.
  static std::atomic<unsigned> counter{0};
  return std::filesystem::temp_directory_path() /
         (std::string(stem) + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++));
}

}  // namespace

Launch RunProgram(const std::optional<std::string>& argument, const Environment& env,
                  const std::filesystem::path& folder) {
  Launch result;
  const std::string program = ProgramPath();
  const std::string output = UniquePath("redevid-e2e-out").string();

  std::vector<std::string> vars;
  for (char** e = environ; *e; ++e) {
    // The prefix test is case sensitive. Every variable that begins with REDEVID_SIM_ is dropped,
    // and the pairs from env are appended after the rest.
    if (std::strncmp(*e, "REDEVID_SIM_", 12) != 0) vars.push_back(*e);
  }
  for (const auto& [name, value] : env) vars.push_back(name + "=" + value);
  std::vector<char*> envp;
  // envp points into the strings of vars, so vars must stay unchanged until posix_spawn has
  // returned.
  for (auto& v : vars) envp.push_back(v.data());
  envp.push_back(nullptr);

  std::string arg0 = program, arg1 = argument.value_or("");
  std::vector<char*> argv{arg0.data()};
  // Without an argument the child gets only its own name; an empty string that is given still
  // becomes one empty argument.
  if (argument) argv.push_back(arg1.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  posix_spawn_file_actions_addopen(&actions, 1, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // Descriptor 2 becomes a copy of the freshly opened descriptor 1, so both streams land in the
  // one file in the order written.
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, program.c_str(), &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  // posix_spawn returns the error number itself. The result then keeps ended false and exit_code
  // -1.
  if (spawned != 0) {
    result.output = "cannot start " + program + ": " + std::strerror(spawned);
    return result;
  }

  const auto until = std::chrono::steady_clock::now() + kTimeLimit;
  int status = 0;
  // Polls every millisecond instead of blocking, so the deadline can be checked; on timeout the
  // child is killed and reaped.
  while (waitpid(pid, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() > until) {
      kill(pid, SIGKILL);
      waitpid(pid, &status, 0);
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  // A killed child, or one ended by any signal, counts as not ended and has exit code -1.
  result.ended = WIFEXITED(status);
  result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;

  std::ifstream in(output, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  result.output = text.str();
  std::filesystem::remove(output);
  result.boxes = BoxesInOutput(result.output);
  return result;
}

// The writer waits for the first reader, unlinks the FIFO (so that later opens find nothing),
// then hands over the content and closes, which gives the reader its end of file.
struct ReadOnce::Impl {
  std::string content;
  // stop asks the writer thread to give up waiting for a reader; taken is read by Taken from the
  // test's thread.
  std::atomic<bool> stop{false}, taken{false};
  std::thread thread;
};

ReadOnce::ReadOnce(std::string content) : impl_(new Impl) {
  path_ = UniquePath("redevid-e2e-once").string();
  mkfifo(path_.c_str(), 0600);
  impl_->content = std::move(content);
  impl_->thread = std::thread([this, path = path_] {
    int fd = -1;
    // A nonblocking open for writing fails while no reader has the FIFO open, so the loop retries
    // until a reader comes or stop is set.
    while (!impl_->stop && (fd = open(path.c_str(), O_WRONLY | O_NONBLOCK)) < 0) {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fd < 0) return;
    unlink(path.c_str());
    // Writes block again from here on, so content larger than the pipe buffer goes out as the
    // reader drains it.
    fcntl(fd, F_SETFL, fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    const std::string& c = impl_->content;
    for (size_t done = 0; done < c.size();) {
      const ssize_t n = write(fd, c.data() + done, c.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    close(fd);
    impl_->taken = true;
  });
}

ReadOnce::~ReadOnce() {
  // Setting stop ends a wait for a reader that never came. The join must come before delete,
  // because the thread reads impl_.
  impl_->stop = true;
  impl_->thread.join();
  unlink(path_.c_str());
  delete impl_;
}

bool ReadOnce::Taken() { return impl_->taken; }

}  // namespace e2e
