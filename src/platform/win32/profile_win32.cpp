#include <windows.h>

#include <vector>

// <windows.h> maps these names to its own A/W functions.
#undef GetProfileString
#undef WriteProfileString
#undef GetProfileSection

#include "platform/profile.h"

namespace platform {

namespace {
const char* Ptr(const OptText& t) { return t ? t->c_str() : nullptr; }

// A list that does not fit is cut and reported as the room less 2: ask again with twice the
// room until it fits. (Beyond a gigabyte the cut list is taken: no INI file is that long.)
template <class List>
std::string WholeList(List list) {
  constexpr size_t kMostRoom = size_t{1} << 30;
  for (size_t room = kProfileListRoom;; room *= 2) {
    std::vector<char> buf(room, '\0');
    const DWORD n = list(buf.data(), static_cast<DWORD>(room));
    if (n + 2 < room || room >= kMostRoom) return std::string(buf.data(), n < room ? n : 0);
  }
}
}  // namespace

int ProfilePathError(const std::string& file) {
  std::vector<char> full(32768, '\0');
  const DWORD n =
      GetFullPathNameA(file.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
  if (n == 0) {
    const DWORD error = GetLastError();
    return error != 0 ? static_cast<int>(error) : ERROR_FILENAME_EXCED_RANGE;
  }
  return n >= MAX_PATH ? ERROR_FILENAME_EXCED_RANGE : 0;
}

std::string GetProfileString(const OptText& section, const OptText& key, const OptText& def,
                             const OptText& file) {
  std::vector<char> buf(kProfileValueMax + 1, '\0');
  const DWORD n = GetPrivateProfileStringA(Ptr(section), Ptr(key), Ptr(def), buf.data(),
                                           static_cast<DWORD>(buf.size()), Ptr(file));
  if (n > 0) return std::string(buf.data(), n);
  return def.value_or(std::string());
}

bool WriteProfileString(const OptText& section, const OptText& key, const OptText& value,
                        const OptText& file) {
  return WritePrivateProfileStringA(Ptr(section), Ptr(key), Ptr(value), Ptr(file)) != FALSE;
}

bool DeleteProfileKey(const OptText& section, const OptText& key, const OptText& file) {
  return WritePrivateProfileStringA(Ptr(section), Ptr(key), nullptr, Ptr(file)) != FALSE;
}

bool DeleteProfileSection(const OptText& section, const OptText& file) {
  return WritePrivateProfileStringA(Ptr(section), nullptr, "", Ptr(file)) != FALSE;
}

std::string GetProfileSectionNames(const OptText& file) {
  return WholeList(
      [&](char* buf, DWORD room) { return GetPrivateProfileSectionNamesA(buf, room, Ptr(file)); });
}

std::string GetProfileSection(const OptText& section, const OptText& file) {
  return WholeList([&](char* buf, DWORD room) {
    return GetPrivateProfileSectionA(Ptr(section), buf, room, Ptr(file));
  });
}

}  // namespace platform
