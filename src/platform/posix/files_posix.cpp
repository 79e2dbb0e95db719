/*
 * Implements the file functions over POSIX calls. The program's backslash paths are turned into
 * slash paths, and failures come back as Windows error codes, with 0 for success. Windows refusals
 * that POSIX would not make by itself are checked with stat before opening. These cover writing to
 * or replacing a folder, and writing a file whose owner lacks write permission. CurrentFolder
 * reports the folder with backslashes, while NoteCurrentFolder keeps the system's own form so that
 * ReturnToFolder can chdir back to it.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <string>

#include "platform/files.h"
#include "platform/posix/native_path.h"

namespace platform {

namespace posix {

std::string NativePath(std::string_view path) {
  std::string out(path);
  for (char& c : out) {
    if (c == '\\') c = '/';
  }
  return out;
}

int WindowsError(int err, const std::string& native_path) {
  switch (err) {
    case ENOENT: {
      const size_t slash = native_path.find_last_of('/');
      // With no folder part, or only the root before the name, the folder is taken to exist, so
      // the answer is file not found.
      if (slash == std::string::npos || slash == 0) return 2;
      struct stat st;
      const std::string folder = native_path.substr(0, slash);
      // Example: for "/a/b/c.txt" the code is 2 when "/a/b" is a folder and 3 when it is missing
      // or not a folder.
      return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? 2 : 3;
    }
    case ENOTDIR: return 3;
    case EACCES:
    case EPERM:
    case EISDIR:
    case EROFS:
    case EEXIST: return 5;
    case EBUSY:
    case ETXTBSY: return 32;
    case ENAMETOOLONG: return 206;
    // Any error not listed is reported as access denied.
    default: return 5;
  }
}

bool IsReadOnlyFile(const std::string& native_path) {
  struct stat st;
  return stat(native_path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR);
}

}  // namespace posix

using posix::NativePath;
using posix::WindowsError;

bool IsPlainFile(std::string_view path) {
  const std::string p = NativePath(path);
  struct stat st;
  return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int TestOpenFile(std::string_view path) {
  const std::string p = NativePath(path);
  struct stat st;
  // Opening a folder read-only would succeed on POSIX, so a folder is refused first as access
  // denied.
  if (stat(p.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return 5;
  const int fd = open(p.c_str(), O_RDONLY);
  if (fd < 0) return WindowsError(errno, p);
  close(fd);
  return 0;
}

int TestWriteFile(std::string_view path) {
  const std::string p = NativePath(path);
  struct stat st;
  // Root would open a read-only file all the same.
  if (stat(p.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || posix::IsReadOnlyFile(p))) return 5;
  const int fd = open(p.c_str(), O_WRONLY);
  if (fd < 0) return WindowsError(errno, p);
  close(fd);
  return 0;
}

int CreateEmptyFile(std::string_view path) {
  const std::string p = NativePath(path);
  struct stat st;
  if (stat(p.c_str(), &st) == 0) {
    // Replacing a folder or a read-only file is refused, as on Windows. (There are no hidden
    // or system files here: a name beginning with "." is an ordinary file, as on Windows.)
    if (!S_ISREG(st.st_mode) || !(st.st_mode & S_IWUSR)) return 5;
  }
  // An existing file is truncated to zero length; the 0666 mode of a new file is narrowed by the
  // process umask.
  const int fd = open(p.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0666);
  if (fd < 0) return WindowsError(errno, p);
  close(fd);
  return 0;
}

std::string CurrentFolder() {
  std::string buf = NoteCurrentFolder().name;
  for (char& c : buf) {
    if (c == '/') c = '\\';
  }
  return buf;
}

bool ChangeFolder(std::string_view path, int* error) {
  const std::string p = NativePath(path);
  if (chdir(p.c_str()) == 0) return true;
  if (error) *error = WindowsError(errno, p);
  return false;
}

// The path as the system gives it: a backslash in a folder's name stays a backslash.
NotedFolder NoteCurrentFolder() {
  std::string buf(4096, '\0');
  // getcwd fails with ERANGE while the buffer is too small, so the buffer doubles from 4096 until
  // the path fits; any other failure gives an empty name, which ReturnToFolder refuses.
  while (getcwd(buf.data(), buf.size()) == nullptr) {
    if (errno != ERANGE) return {};
    buf.resize(buf.size() * 2);
  }
  // Cuts off the NUL padding left after the path.
  buf.resize(buf.find('\0'));
  return {buf};
}

bool ReturnToFolder(const NotedFolder& folder) {
  return !folder.name.empty() && chdir(folder.name.c_str()) == 0;
}

int MakeFolder(std::string_view path) {
  const std::string p = NativePath(path);
  if (mkdir(p.c_str(), 0777) == 0) return 0;
  if (errno == EEXIST) return 183;  // as CreateDirectory reports an existing name
  return WindowsError(errno, p);
}

uint64_t FileSize(std::string_view path) {
  const std::string p = NativePath(path);
  struct stat st;
  // A missing path, a folder or any other non-regular file has size 0.
  if (stat(p.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return 0;
  return static_cast<uint64_t>(st.st_size);
}

std::optional<uint64_t> FreeRoom() {
  struct statvfs vfs;
  if (statvfs(".", &vfs) != 0) return std::nullopt;
  // The bytes free to unprivileged users on the current folder's file system: available blocks
  // times the fragment size; nullopt if statvfs fails.
  return static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
}

}  // namespace platform
