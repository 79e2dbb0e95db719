/*
 * Windows file-system helpers that report failures as Win32 error codes, with 0 meaning success.
 * Open tests go through OpenAndClose, which opens with CreateFileA and closes at once, and
 * OpenError turns two codes into access denied. The current folder is read as ANSI text, or noted
 * as raw wide characters packed into a byte string so that ReturnToFolder can restore it exactly.
 */
#include <windows.h>

#include <cstring>
#include <string>

#include "platform/files.h"

namespace platform {

namespace {
// The runtime the program was written against reports these two as access denied.
int OpenError(DWORD code) {
  if (code == ERROR_ALREADY_EXISTS || code == ERROR_PRIVILEGE_NOT_HELD) return ERROR_ACCESS_DENIED;
  return static_cast<int>(code);
}

// Only checks that the open succeeds: the handle is closed at once and 0 is returned.
int OpenAndClose(std::string_view path, DWORD access, DWORD share, DWORD disposition) {
  const std::string p(path);
  HANDLE h =
      CreateFileA(p.c_str(), access, share, nullptr, disposition, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (h == INVALID_HANDLE_VALUE) return OpenError(GetLastError());
  CloseHandle(h);
  return 0;
}
}  // namespace

// A missing path, a folder, or a hidden or system file all count as not plain.
bool IsPlainFile(std::string_view path) {
  const std::string p(path);
  const DWORD attr = GetFileAttributesA(p.c_str());
  if (attr == INVALID_FILE_ATTRIBUTES) return false;
  return !(attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
}

int TestOpenFile(std::string_view path) {
  return OpenAndClose(path, GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
}

int TestWriteFile(std::string_view path) {
  return OpenAndClose(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, OPEN_EXISTING);
}

int CreateEmptyFile(std::string_view path) {
  // Windows refuses to replace a hidden or system file in this mode; Wine replaces it and so
  // empties it. Such a name is refused before anything opens it.
  const std::string p(path);
  const DWORD attr = GetFileAttributesA(p.c_str());
  if (attr != INVALID_FILE_ATTRIBUTES &&
      (attr & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
    return ERROR_ACCESS_DENIED;
  }
  // Share mode 0 and CREATE_ALWAYS open the file exclusively and empty it, or create it when it is
  // missing.
  return OpenAndClose(path, GENERIC_READ | GENERIC_WRITE, 0, CREATE_ALWAYS);
}

std::string CurrentFolder() {
  // Asked with no buffer, Windows reports the size needed including the closing NUL.
  const DWORD n = GetCurrentDirectoryA(0, nullptr);
  if (n == 0) return {};
  std::string buf(n, '\0');
  const DWORD got = GetCurrentDirectoryA(n, buf.data());
  // The second call returns the length without the NUL; if the folder got longer in between, it
  // returns at least n and the result is empty.
  buf.resize(got < n ? got : 0);
  return buf;
}

bool ChangeFolder(std::string_view path, int* error) {
  const std::string p(path);
  if (SetCurrentDirectoryA(p.c_str())) return true;
  if (error) *error = static_cast<int>(GetLastError());
  return false;
}

// The wide name's own characters, kept as they are: no code page stands between.
NotedFolder NoteCurrentFolder() {
  const DWORD n = GetCurrentDirectoryW(0, nullptr);
  if (n == 0) return {};
  std::wstring wide(n, L'\0');
  const DWORD got = GetCurrentDirectoryW(n, wide.data());
  wide.resize(got < n ? got : 0);
  // Each wchar_t becomes sizeof(wchar_t) bytes, so a 10-character folder is noted as 20 bytes.
  return {std::string(reinterpret_cast<const char*>(wide.data()), wide.size() * sizeof(wchar_t))};
}

bool ReturnToFolder(const NotedFolder& folder) {
  // The bytes are unpacked back into wide characters; a note with no whole character fails without
  // changing the folder.
  std::wstring wide(folder.name.size() / sizeof(wchar_t), L'\0');
  if (wide.empty()) return false;
  std::memcpy(wide.data(), folder.name.data(), wide.size() * sizeof(wchar_t));
  return SetCurrentDirectoryW(wide.c_str()) != FALSE;
}

int MakeFolder(std::string_view path) {
  const std::string p(path);
  if (CreateDirectoryA(p.c_str(), nullptr)) return 0;
  return static_cast<int>(GetLastError());
}

uint64_t FileSize(std::string_view path) {
  const std::string p(path);
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (!GetFileAttributesExA(p.c_str(), GetFileExInfoStandard, &data)) return 0;
  if (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return 0;
  // For example, a high part of 1 and a low part of 0 give 4294967296 bytes; folders and
  // unreadable paths give 0.
  return (uint64_t{data.nFileSizeHigh} << 32) | data.nFileSizeLow;
}

std::optional<uint64_t> FreeRoom() {
  ULARGE_INTEGER available;
  // The bytes available to this user on the current folder's drive, which can be less than the
  // drive's total free space.
  if (!GetDiskFreeSpaceExA(".", &available, nullptr, nullptr)) return std::nullopt;
  return available.QuadPart;
}

}  // namespace platform
