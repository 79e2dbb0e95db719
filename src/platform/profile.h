// The six profile (INI) operations the INI module is built on, each one call of the Windows
// profile functions (or of the portable engine that keeps what the program relies on from
// them). Texts are Windows-1250 bytes; an argument given as std::nullopt is a null pointer.
//
// Relied on: section and key names match without regard to case; a value comes back without
// the blanks around it and without one pair of enclosing quotes; a missing key (or an empty
// value) gives the default; writing creates the file, the section and the key as needed and
// replaces a value in place, new keys at the end of their section, new sections at the end of
// the file; deleting a section removes its header and all its keys; listings keep file order.
#pragma once

#include <optional>
#include <string>

namespace platform {

using OptText = std::optional<std::string>;

// A value read is at most this many characters (a 2048-character buffer).
inline constexpr size_t kProfileValueMax = 2047;
// Lists are asked for with room for this many characters first; a list that does not fit is
// asked for again with twice the room, until it fits whole.
inline constexpr size_t kProfileListRoom = 32767;

// 0 when the profile functions can reach a file of that name, else the error code: on Windows
// they take only a full path of fewer than MAX_PATH (260) characters and beyond it miss the
// file without an error, every key reading as its default (206: the name is too long). The
// portable engine has no such limit.
int ProfilePathError(const std::string& file);

// GETPRIVATEPROFILESTRING: the characters read when at least one was read, otherwise the
// default exactly as passed (the empty text for a null default).
std::string GetProfileString(const OptText& section, const OptText& key, const OptText& def,
                             const OptText& file);
// WRITEPRIVATEPROFILESTRING: true when the write was done.
bool WriteProfileString(const OptText& section, const OptText& key, const OptText& value,
                        const OptText& file);
// DELINIENTRY: the key deleted (a write with no value).
bool DeleteProfileKey(const OptText& section, const OptText& key, const OptText& file);
// DELINISECTION: the section deleted with all its keys (a write with no key).
bool DeleteProfileSection(const OptText& section, const OptText& file);
// _GETPRIVATEPROFILESECTIONNAMES: the names in file order, each followed by a NUL (all of
// them, however long the list).
std::string GetProfileSectionNames(const OptText& file);
// _GETPRIVATEPROFILESECTION: the lines of the section in file order, each followed by a NUL
// (all of them, however long the list).
std::string GetProfileSection(const OptText& section, const OptText& file);

}  // namespace platform
