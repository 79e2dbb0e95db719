#include "h_ini/h_ini.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <set>

#include "base/text.h"
#include "platform/files.h"
#include "platform/profile.h"
#include "toolkit/msgbox.h"
#include "toolkit/state.h"

namespace h_ini {

namespace {

// Decimals of a number that is not whole, as the runtime is set up in this program.
constexpr int kDecimals = 2;
// Deeper nesting than this is not decoded: it keeps hostile texts from exhausting the stack.
constexpr int kMaxDepth = 1000;

// Anything but a text is handed to the profile functions as a null pointer.
platform::OptText Opt(const Value& v) {
  if (v.IsText()) return v.AsText();
  return std::nullopt;
}

std::string TextOr(const Value& v) { return v.IsText() ? v.AsText() : std::string(); }

const std::string& CurrentFile() { return toolkit::S().current_ini_file; }
bool BracketOpen() { return base::HasNonBlank(CurrentFile()); }

// Right-aligned in `width` positions; asterisks when it does not fit.
std::string RightAligned(const std::string& text, size_t width) {
  if (text.size() > width) return std::string(width, '*');
  return std::string(width - text.size(), ' ') + text;
}

std::string NumberText(const Value& v) {
  std::string text;
  if (v.IsInteger()) {
    text = base::DecimalText(v.AsInteger());
  } else {
    const double d = v.AsNumber();
    if (!std::isfinite(d)) return std::string(20, '*');
    char buf[400];
    const bool whole = d == std::trunc(d);
    std::snprintf(buf, sizeof buf, "%.*f", whole ? 0 : kDecimals, d == 0 ? 0.0 : d);
    text = buf;
  }
  // The text is formed in 20 positions, then stripped of the blanks in front.
  return text.size() > 20 ? std::string(20, '*') : text;
}

std::string DateText(base::Date d) {
  if (d.IsEmpty()) return std::string(8, ' ');
  int y = 0, m = 0, day = 0;
  d.ToYmd(y, m, day);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d%02d%02d", y, m, day);
  return buf;
}

base::Date DateFromText(const std::string& text) {
  if (text.size() < 8) return {};
  int parts[3] = {0, 0, 0};
  const int widths[3] = {4, 2, 2};
  size_t pos = 0;
  for (int p = 0; p < 3; ++p) {
    for (int i = 0; i < widths[p]; ++i, ++pos) {
      if (text[pos] < '0' || text[pos] > '9') return {};
      parts[p] = parts[p] * 10 + (text[pos] - '0');
    }
  }
  return base::Date::FromYmd(parts[0], parts[1], parts[2]);
}

std::string ArrayText(const Value& array, std::set<const base::Array*>& open) {
  const base::Array& items = array.AsArray();
  std::string body;
  // An array that holds itself is written, the second time, as an empty array.
  if (open.insert(&items).second) {
    for (const Value& item : items) {
      if (item.IsArray()) {
        body += ArrayText(item, open);
        continue;
      }
      const std::string text = XCHAR(item);
      body += item.Kind();
      body += RightAligned(std::to_string(text.size()), 4);
      body += text;
    }
    open.erase(&items);
  }
  return "A" + RightAligned(std::to_string(body.size()), 4) + body;
}

// A length field: a whole number from 0 to 9999 after leading blanks, or -1.
int LengthField(std::string_view field) {
  if (field.size() < 4) return -1;
  size_t i = 0;
  while (i < field.size() && field[i] == ' ') ++i;
  if (i == field.size()) return -1;
  int n = 0;
  for (; i < field.size(); ++i) {
    if (field[i] < '0' || field[i] > '9') return -1;
    n = n * 10 + (field[i] - '0');
  }
  return n;
}

Value ArrayFromText(std::string_view text, int depth) {
  base::Array items;
  std::string_view rest = text.substr(std::min<size_t>(5, text.size()));
  while (!rest.empty() && depth < kMaxDepth) {
    const char kind = rest.front();
    const int n = LengthField(rest.substr(1, 4));
    if (n < 0) break;  // not an array text form from here on: keep what was read
    const size_t whole = std::min(rest.size(), static_cast<size_t>(n) + 5);
    if (kind == 'A') {
      items.push_back(ArrayFromText(rest.substr(0, whole), depth + 1));
    } else {
      items.push_back(XVALUE(std::string(rest.substr(5, whole - 5)), kind));
    }
    rest.remove_prefix(whole);
  }
  return Value(std::move(items));
}

bool PlainFileOrBox(const std::string& name) {
  if (platform::IsPlainFile(name)) return true;
  toolkit::MSGSTOP(Value("Can`t open " + name), Value("Error"), false);
  return false;
}

// The pieces of a listing: one per NUL-terminated entry, the rest after the last NUL left out.
std::vector<std::string> ListingPieces(const std::string& listing) {
  std::vector<std::string> pieces = SPLIT(Value(listing), Value(std::string(1, '\0')));
  if (!pieces.empty()) pieces.pop_back();
  return pieces;
}

}  // namespace

int BEGININI(const Value& file_name) {
  std::string name = TextOr(file_name);
  if (name.find('\\') == std::string::npos) name = ".\\" + name;
  // A bracket begins only on a file that the profile functions can reach: beyond it every read
  // would give its default as if the file were empty.
  int error = platform::ProfilePathError(name);
  if (error == 0) {
    error = platform::IsPlainFile(name) ? platform::TestOpenFile(name)
                                        : platform::CreateEmptyFile(name);
  }
  if (error != 0) {
    ShowFileError(error);
    return -1;
  }
  toolkit::S().current_ini_file = name;
  return 0;
}

void ShowFileError(int error) {
  toolkit::MSGINFO(
      Value("Error opening a file INI. DOS ERROR: " + RightAligned(std::to_string(error), 2)));
}

void ShowWriteError(const std::string& file_name) {
  const int error = platform::TestWriteFile(file_name);
  ShowFileError(error != 0 ? error : 5);
}

Value GETINI(const Value& section, const Value& key, const Value& def, const Value& type_example) {
  if (!BracketOpen()) {
    return XVALUE(def.IsNil() ? std::string() : XCHAR(def), type_example.Kind());
  }
  const Value d = def.IsNil() ? Value("") : def;
  const Value& type = type_example.IsNil() ? d : type_example;
  const std::string text =
      platform::GetProfileString(Opt(section), Opt(key), XCHAR(d), CurrentFile());
  return XVALUE(text, type.Kind());
}

bool SETINI(const Value& section, const Value& key, const Value& value) {
  if (!BracketOpen()) return false;
  // The profile functions would write a line break inside a value as the end of its line, and
  // a text from the control could then add keys or sections of its own: each becomes a blank.
  std::string text = XCHAR(value);
  std::replace_if(
      text.begin(), text.end(), [](char c) { return c == '\r' || c == '\n'; }, ' ');
  return platform::WriteProfileString(Opt(section), Opt(key), text, CurrentFile());
}

bool DELINIENTRY(const Value& section, const Value& key) {
  if (!BracketOpen()) return false;
  return platform::DeleteProfileKey(Opt(section), Opt(key), CurrentFile());
}

bool DELINISECTION(const Value& section) {
  if (!BracketOpen()) return false;
  return platform::DeleteProfileSection(Opt(section), CurrentFile());
}

void ENDINI() { toolkit::S().current_ini_file.clear(); }

std::string XCHAR(const Value& value) {
  switch (value.GetType()) {
    case Value::Type::Text: return value.AsText();
    case Value::Type::Integer:
    case Value::Type::Float: return NumberText(value);
    case Value::Type::Date: return DateText(value.AsDate());
    case Value::Type::Logical: return value.AsLogical() ? "T" : "F";
    case Value::Type::Array: return ATOC(value);
    case Value::Type::Nil: return "NIL";
    case Value::Type::Block: return "{|| ... }";
    case Value::Type::Object: return "{" + value.AsObject()->ClassName() + "}";
  }
  return {};
}

Value XVALUE(const std::string& text, char kind) {
  switch (kind) {
    case 'C':
    case 'M': return Value(text);
    case 'N': return base::ReadNumber(text);
    case 'D': return Value(DateFromText(text));
    case 'L': return Value(text == "T");
    case 'A': return CTOA(text);
    default: return Value();
  }
}

std::string ATOC(const Value& array) {
  std::set<const base::Array*> open;
  return ArrayText(array, open);
}

Value CTOA(const std::string& text) { return ArrayFromText(text, 0); }

std::vector<std::string> GETSECTIONNAMES(const Value& file_name) {
  const std::string name = TextOr(file_name);
  if (!PlainFileOrBox(name)) return {};
  std::vector<std::string> names;
  for (std::string& piece : ListingPieces(platform::GetProfileSectionNames(name))) {
    if (base::HasNonBlank(piece)) names.push_back(std::move(piece));
  }
  return names;
}

std::vector<std::pair<std::string, std::string>> GETSECTION(const Value& section,
                                                            const Value& file_name) {
  const std::string name = TextOr(file_name);
  if (!PlainFileOrBox(name)) return {};
  std::vector<std::pair<std::string, std::string>> pairs;
  for (const std::string& piece : ListingPieces(platform::GetProfileSection(Opt(section), name))) {
    const size_t eq = piece.find('=');
    if (eq != std::string::npos) pairs.emplace_back(piece.substr(0, eq), piece.substr(eq + 1));
  }
  return pairs;
}

std::vector<std::string> SPLIT(const Value& text, const Value& separator) {
  std::string sep = TextOr(separator);
  if (!base::HasNonBlank(sep)) sep = " ";
  if (!base::IsNonBlankText(text)) return {};
  std::string_view rest = base::TrimRightSpaces(base::TrimLeftBlanks(text.AsText()));
  std::vector<std::string> pieces;
  for (size_t at = rest.find(sep); at != std::string_view::npos; at = rest.find(sep)) {
    pieces.emplace_back(rest.substr(0, at));
    rest.remove_prefix(at + 1);
  }
  pieces.emplace_back(rest);
  return pieces;
}

}  // namespace h_ini
