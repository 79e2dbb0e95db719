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
}  // namespace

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
  std::vector<char> buf(kProfileListRoom, '\0');
  const DWORD n =
      GetPrivateProfileSectionNamesA(buf.data(), static_cast<DWORD>(buf.size()), Ptr(file));
  return std::string(buf.data(), n < buf.size() ? n : 0);
}

std::string GetProfileSection(const OptText& section, const OptText& file) {
  std::vector<char> buf(kProfileListRoom, '\0');
  const DWORD n = GetPrivateProfileSectionA(Ptr(section), buf.data(),
                                            static_cast<DWORD>(buf.size()), Ptr(file));
  return std::string(buf.data(), n < buf.size() ? n : 0);
}

}  // namespace platform
