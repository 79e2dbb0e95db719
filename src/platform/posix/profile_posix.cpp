// The portable INI engine. It reads a file the way the Windows profile functions do (as Wine
// implements them, which the contract tests hold it to) and rewrites it the same way, so that
// a file looks alike whichever build touched it last. Nothing is cached: every call reads the
// file, and every change rewrites it through a temporary file in the same folder.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "base/text.h"
#include "platform/posix/native_path.h"
#include "platform/profile.h"

namespace platform {

namespace {

using std::string_view;
constexpr size_t kNone = static_cast<size_t>(-1);

// The blanks the profile functions trim: TAB to CR, blank and ^Z (the old DOS end of file).
bool IsSpace(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  return (u >= 0x09 && u <= 0x0d) || u == 0x1a || u == 0x20;
}

string_view TrimLeft(string_view s) {
  while (!s.empty() && IsSpace(s.front())) s.remove_prefix(1);
  return s;
}
string_view TrimRight(string_view s) {
  while (!s.empty() && IsSpace(s.back())) s.remove_suffix(1);
  return s;
}
string_view Trim(string_view s) { return TrimRight(TrimLeft(s)); }

// Names and values are C strings to the profile functions: a NUL ends them.
string_view CutAtNul(string_view s) { return s.substr(0, s.find('\0')); }

std::optional<string_view> Arg(const OptText& t) {
  if (!t) return std::nullopt;
  return CutAtNul(*t);
}

// One line that holds anything: a section header, or a key line (with or without "=").
struct Entry {
  bool header;
  string_view name;
  string_view value;
  bool has_value;
};

// The file's lines as entries. Lines before the first header belong to a section without a
// name, which lookups of the empty name find.
class Profile {
 public:
  std::string text;
  std::vector<Entry> entries;

  void Parse() {
    const string_view all(text);
    entries.clear();
    entries.reserve(1 + static_cast<size_t>(std::count(all.begin(), all.end(), '\n')) +
                    static_cast<size_t>(std::count(all.begin(), all.end(), '\r')));
    size_t i = 0;
    while (i < all.size()) {
      const size_t start = i;
      while (i < all.size() && all[i] != '\n' && all[i] != '\r') ++i;
      const string_view line = Trim(all.substr(start, i - start));
      while (i < all.size() && (all[i] == '\n' || all[i] == '\r')) ++i;
      if (line.empty()) continue;
      if (line.front() == '[') {
        const size_t close = line.rfind(']');
        if (close != string_view::npos) {
          entries.push_back({true, CutAtNul(Trim(line.substr(1, close - 1))), {}, false});
          continue;
        }
      }
      const size_t eq = line.find('=');
      if (eq == string_view::npos) {
        entries.push_back({false, CutAtNul(line), {}, false});
      } else {
        entries.push_back({false, CutAtNul(TrimRight(line.substr(0, eq))),
                           CutAtNul(TrimLeft(line.substr(eq + 1))), true});
      }
    }
  }

  // A section is named by the index of its header; kNone - 1 stands for the nameless one.
  static constexpr size_t kTop = kNone - 1;

  size_t Begin(size_t section) const { return section == kTop ? 0 : section + 1; }
  size_t End(size_t section) const {
    size_t i = Begin(section);
    while (i < entries.size() && !entries[i].header) ++i;
    return i;
  }
  size_t Next(size_t after) const {
    for (size_t i = after == kTop ? 0 : after + 1; i < entries.size(); ++i) {
      if (entries[i].header) return i;
    }
    return kNone;
  }

  // The first section of that name (compared whole, without regard to case), from `from`.
  size_t FindSection(string_view name, size_t from = kTop) const {
    if (from == kTop && name.empty()) return kTop;
    for (size_t s = from == kTop ? Next(kTop) : from; s != kNone; s = Next(s)) {
      if (base::EqualsNoCase(entries[s].name, name)) return s;
    }
    return kNone;
  }
  size_t FindKey(size_t section, string_view name) const {
    for (size_t i = Begin(section), end = End(section); i < end; ++i) {
      if (base::EqualsNoCase(entries[i].name, name)) return i;
    }
    return kNone;
  }

  std::string Serialize() const {
    std::string out;
    out.reserve(text.size() + 64);
    for (const Entry& e : entries) {
      if (e.header) {
        if (e.name.empty()) continue;  // "[]" names no section of its own
        out += '[';
        out += e.name;
        out += "]\r\n";
        continue;
      }
      out += e.name;
      if (e.has_value) {
        out += '=';
        out += e.value;
      }
      out += "\r\n";
    }
    return out;
  }
};

// One profile's memory, used again by every call (the file itself is read each time).
Profile& Scratch() {
  static thread_local Profile p;
  return p;
}

enum class Load { Ok, Missing, Failed };

// Reads the file; a missing file in an existing folder is an empty profile.
Load ReadProfile(const std::string& path, Profile& p) {
  p.text.clear();
  p.entries.clear();
  const int fd = open(path.c_str(), O_RDONLY);
  if (fd < 0) {
    return errno == ENOENT && posix::WindowsError(errno, path) == 2 ? Load::Missing : Load::Failed;
  }
  struct stat st;
  if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    close(fd);
    return Load::Failed;
  }
  p.text.resize(static_cast<size_t>(st.st_size));
  size_t got = 0;
  while (true) {
    if (got == p.text.size()) p.text.resize(got + 4096);
    const ssize_t n = read(fd, p.text.data() + got, p.text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) {
      close(fd);
      return Load::Failed;
    }
    if (n == 0) break;
    got += static_cast<size_t>(n);
  }
  close(fd);
  p.text.resize(got);
  p.Parse();
  return Load::Ok;
}

// Writes the whole file anew: a temporary file in the same folder, renamed over the old one,
// so that a failure leaves the old file whole.
bool SaveProfile(const std::string& path, const Profile& p) {
  const std::string data = p.Serialize();
  const size_t slash = path.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
  const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
  std::string tmp = folder + "." + base + ".XXXXXX";
  const int fd = mkstemp(tmp.data());
  if (fd < 0) return false;
  struct stat st;
  mode_t mode;
  if (stat(path.c_str(), &st) == 0) {
    mode = st.st_mode & 07777;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  bool ok = fchmod(fd, mode) == 0;
  for (size_t done = 0; ok && done < data.size();) {
    const ssize_t n = write(fd, data.data() + done, data.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ok = false;
      break;
    }
    done += static_cast<size_t>(n);
  }
  ok = close(fd) == 0 && ok;
  ok = ok && rename(tmp.c_str(), path.c_str()) == 0;
  if (!ok) unlink(tmp.c_str());
  return ok;
}

// The profile of a file about to be changed: refused for a folder, a read-only file or a
// missing folder, as the Windows functions refuse to open them for writing.
bool LoadForWrite(const std::string& path, Profile& p) {
  struct stat st;
  if (stat(path.c_str(), &st) == 0 && (!S_ISREG(st.st_mode) || posix::IsReadOnlyFile(path))) {
    return false;
  }
  return ReadProfile(path, p) != Load::Failed;
}

// The default as the Windows functions use it: trailing blanks dropped, one character kept.
string_view DefaultText(std::optional<string_view> def) {
  if (!def) return {};
  string_view d = *def;
  while (d.size() > 1 && d.back() == ' ') d.remove_suffix(1);
  return d;
}

// A value copied into a buffer of `room` characters; one pair of enclosing quotes (double or
// single) is dropped.
std::string CopyValue(string_view v, size_t room) {
  bool quoted = false;
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) {
    quoted = true;
    v.remove_prefix(1);
  }
  std::string out(v.substr(0, std::min(v.size(), room - 1)));
  if (quoted && room >= v.size()) out.resize(v.size() - 1);
  return out;
}

// The section names, each followed by a NUL, into `room` characters; a name that does not
// fit is cut and loses its NUL.
std::string SectionNames(const Profile& p, size_t room) {
  std::string out;
  if (room <= 1) return out;
  size_t left = room - 1;
  for (size_t s = p.Next(Profile::kTop); s != kNone; s = p.Next(s)) {
    const string_view name = p.entries[s].name;
    if (name.empty()) continue;
    if (name.size() + 1 >= left) {
      out += name.substr(0, left - 1);
      return out;
    }
    out += name;
    out += '\0';
    left -= name.size() + 1;
  }
  return out;
}

// The lines of a section (comments left out), each followed by a NUL, into `room` characters;
// with `values` false only the names of the keys that have a value.
std::string SectionLines(const Profile& p, size_t section, size_t room, bool values) {
  std::string out;
  size_t left = room;
  for (size_t i = p.Begin(section), end = p.End(section); i < end; ++i) {
    if (left <= 2) break;
    const Entry& e = p.entries[i];
    if (e.name.empty() && !e.has_value) continue;
    if (!e.name.empty() && e.name.front() == ';') continue;
    if (!values && !e.has_value) continue;
    const string_view name = e.name.substr(0, std::min(e.name.size(), left - 2));
    out += name;
    out += '\0';
    left -= name.size() + 1;
    if (left < 2) break;
    if (values && e.has_value) {
      out.back() = '=';
      const string_view value = e.value.substr(0, std::min(e.value.size(), left - 2));
      out += value;
      out += '\0';
      left -= value.size() + 1;
    }
  }
  if (left <= 1) out.resize(room - 2);
  return out;
}

// A listing as the Windows functions give it when asked again with twice the room until the
// list is no longer cut (a cut list fills the room less 2). The file is parsed once.
template <class List>
std::string WholeList(List list) {
  for (size_t room = kProfileListRoom;; room *= 2) {
    std::string out = list(room);
    if (out.size() + 2 < room) return out;
  }
}

}  // namespace

int ProfilePathError(const std::string&) { return 0; }

std::string GetProfileString(const OptText& section, const OptText& key, const OptText& def,
                             const OptText& file) {
  const size_t room = kProfileValueMax + 1;
  const string_view fallback = DefaultText(Arg(def));
  std::string got;
  Profile& p = Scratch();
  if (!file || ReadProfile(posix::NativePath(*Arg(file)), p) == Load::Failed) {
    got = fallback.substr(0, std::min(fallback.size(), room - 1));
  } else if (!section) {
    got = SectionNames(p, room);
  } else if (!key) {
    const size_t s = p.FindSection(*Arg(section));
    if (s != kNone) got = SectionLines(p, s, room, false);
    if (got.empty()) got = CopyValue(fallback, room);
  } else {
    const size_t s = p.FindSection(Trim(*Arg(section)));
    const size_t k = s == kNone ? kNone : p.FindKey(s, Trim(*Arg(key)));
    const bool found = k != kNone && p.entries[k].has_value;
    got = CopyValue(found ? p.entries[k].value : fallback, room);
  }
  if (!got.empty()) return got;
  return def.value_or(std::string());
}

bool WriteProfileString(const OptText& section, const OptText& key, const OptText& value,
                        const OptText& file) {
  if (!file || !section) return false;  // nothing is cached, so there is nothing to flush
  const std::string path = posix::NativePath(*Arg(file));
  Profile& p = Scratch();
  if (!LoadForWrite(path, p)) return false;
  const string_view sec = *Arg(section);

  if (!key) {
    const size_t s = p.FindSection(sec);
    if (s == kNone) return true;
    const size_t from = s == Profile::kTop ? 0 : s;
    p.entries.erase(p.entries.begin() + from, p.entries.begin() + p.End(s));
    return SaveProfile(path, p);
  }

  const string_view k = *Arg(key);
  if (!value) {
    for (size_t s = p.FindSection(sec); s != kNone; s = p.FindSection(sec, p.Next(s))) {
      const size_t i = p.FindKey(s, k);
      if (i != kNone) {
        p.entries.erase(p.entries.begin() + i);
        return SaveProfile(path, p);
      }
      if (p.Next(s) == kNone) break;
    }
    return true;
  }

  // New names keep what follows their last character; lookups ignore blanks around names.
  const string_view v = TrimLeft(*Arg(value));
  const size_t s = p.FindSection(Trim(sec));
  if (s == kNone) {
    p.entries.push_back({true, TrimLeft(sec), {}, false});
    p.entries.push_back({false, TrimLeft(k), v, true});
    return SaveProfile(path, p);
  }
  const size_t i = p.FindKey(s, Trim(k));
  if (i == kNone) {
    p.entries.insert(p.entries.begin() + p.End(s), Entry{false, TrimLeft(k), v, true});
  } else {
    Entry& e = p.entries[i];
    if (e.has_value && e.value == v) return true;
    e.value = v;
    e.has_value = true;
  }
  return SaveProfile(path, p);
}

bool DeleteProfileKey(const OptText& section, const OptText& key, const OptText& file) {
  return WriteProfileString(section, key, std::nullopt, file);
}

bool DeleteProfileSection(const OptText& section, const OptText& file) {
  return WriteProfileString(section, std::nullopt, std::string(), file);
}

std::string GetProfileSectionNames(const OptText& file) {
  Profile& p = Scratch();
  if (!file || ReadProfile(posix::NativePath(*Arg(file)), p) == Load::Failed) return {};
  return WholeList([&](size_t room) { return SectionNames(p, room); });
}

std::string GetProfileSection(const OptText& section, const OptText& file) {
  Profile& p = Scratch();
  if (!section || !file || ReadProfile(posix::NativePath(*Arg(file)), p) == Load::Failed) {
    return {};
  }
  const size_t s = p.FindSection(*Arg(section));
  if (s == kNone) return {};
  return WholeList([&](size_t room) { return SectionLines(p, s, room, true); });
}

}  // namespace platform
