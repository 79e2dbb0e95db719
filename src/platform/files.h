// File and folder functions. Paths use "\" as the separator on every build (the portable
// backend turns it into "/"); texts are Windows-1250 bytes. Error codes are Windows codes:
// 2 file not found, 3 path not found, 5 access denied, 32 sharing violation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// A plain file of that name exists: a folder, a hidden file or a system file counts as missing.
// (Natively no file is hidden or a system file.)
bool IsPlainFile(std::string_view path);
// Opens an existing file read-only, sharing read and write, and closes it again: 0 or the
// operating system's error code.
int TestOpenFile(std::string_view path);
// Opens an existing file for writing, sharing read and write, and closes it again: 0 or the
// error code (5 for a read-only file).
int TestWriteFile(std::string_view path);
// Creates an empty file in replacing mode, for reading and writing, shared with nobody, and
// closes it: 0 or the error code (183 and 1314 are reported as 5). A folder, a hidden file or a
// system file of that name is refused with 5 and left as it is, as Windows refuses it.
int CreateEmptyFile(std::string_view path);

// The current folder with its drive ("C:\KASA"; natively the full path with "\").
std::string CurrentFolder();
// The current folder without its drive letter and colon and without one leading and one
// trailing backslash: "KASA" for C:\KASA, the empty text at a drive root.
std::string CurrentFolderNoDrive();
// Makes the folder current; false and *error set (when given) on failure.
bool ChangeFolder(std::string_view path, int* error = nullptr);

// The current folder, noted so that it can be made current again by its own name. (The
// Windows-1250 form of a name that holds a letter beyond that code page has "?" in its place
// and leads nowhere.)
struct NotedFolder {
  std::string name;  // in the backend's own form
};
NotedFolder NoteCurrentFolder();
// Makes the noted folder current again: false when it cannot be entered.
bool ReturnToFolder(const NotedFolder& folder);
// Creates one folder level: 0 or the error code.
int MakeFolder(std::string_view path);

// The size of a file in bytes; 0 when there is no file of that name.
uint64_t FileSize(std::string_view path);
// The bytes that this user may still write on the volume of the current folder; nothing when
// the system cannot tell.
std::optional<uint64_t> FreeRoom();

}  // namespace platform
