/*
 * Turns scenario text into a Scenario in two passes. First, lines are trimmed and grouped under
 * bracketed sections in file order. Then the first word of each section name decides which keys
 * that section accepts. Port, tax-rate, device, check and missing-member keys set fields directly,
 * while each fail or after section becomes one rule appended in order. The first unknown key or
 * malformed value stops parsing, leaves the reason in error and returns no Scenario.
 */
#include "sim/scenario.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "base/text.h"

namespace sim {

namespace {

// Also strips carriage returns, because the file is read in binary and getline leaves the CR of
// CRLF lines at the end.
std::string Trim(std::string_view s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == ' ' || s[b] == '\t' || s[b] == '\r')) ++b;
  while (e > b && (s[e - 1] == ' ' || s[e - 1] == '\t' || s[e - 1] == '\r')) --e;
  return std::string(s.substr(b, e - b));
}

// Values may hold \r \n \t \\ and \xHH, so that CR LF and code-page bytes can be written.
std::string Unescape(const std::string& s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    // A backslash as the last character is copied as it stands, like any other character.
    if (s[i] != '\\' || i + 1 >= s.size()) {
      out += s[i];
      continue;
    }
    const char c = s[++i];
    if (c == 'r') {
      out += '\r';
    } else if (c == 'n') {
      out += '\n';
    } else if (c == 't') {
      out += '\t';
    } else if (c == 'x' && i + 2 < s.size()) {
      // \xHH takes exactly the next two characters as hex, so \x41 gives byte 0x41; with fewer
      // than two left, the x is copied as a plain character.
      out += static_cast<char>(std::strtol(s.substr(i + 1, 2).c_str(), nullptr, 16));
      i += 2;
    } else {
      out += c;
    }
  }
  return out;
}

std::optional<int64_t> ParseInteger(const std::string& s) {
  if (s.empty()) return std::nullopt;
  // errno is cleared first because strtoll only sets it on overflow, and a stale ERANGE would
  // reject a good number.
  errno = 0;
  char* end = nullptr;
  const bool negative = s[0] == '-';
  // Hex (0x80020009) or decimal, either sign; a hex code is taken as a 32-bit result code.
  const long long v = std::strtoll(s.c_str(), &end, 0);
  // Base 0 accepts 0x for hex and reads a leading 0 as octal, so 010 gives 8; any trailing
  // character rejects the whole text.
  if (*end != '\0') return std::nullopt;
  if (errno == ERANGE) return std::nullopt;
  // Unsigned hex up to 32 bits is reinterpreted as a signed result code: 0x80020009 is 2147614729,
  // which becomes -2147352567. Negative or wider hex keeps its 64-bit value.
  if (!negative && s.size() > 2 && (s[1] == 'x' || s[1] == 'X') && v <= 0xFFFFFFFFLL) {
    return static_cast<int32_t>(static_cast<uint32_t>(v));
  }
  return v;
}

std::optional<bool> ParseLogical(const std::string& s) {
  // Any letter case is accepted, as in yes, True or 0; anything else, including empty text, gives
  // nothing.
  const std::string u = base::UpperNoCase(s);
  if (u == "TRUE" || u == "YES" || u == "1") return true;
  if (u == "FALSE" || u == "NO" || u == "0") return false;
  return std::nullopt;
}

using Section = std::vector<std::pair<std::string, std::string>>;  // key upper case, value raw

}  // namespace

std::optional<base::Value> ParseValue(const std::string& text) {
  const size_t colon = text.find(':');
  // The kind before the first colon is trimmed and upper-cased. Nothing is accepted only with no
  // colon at all, so nothing: fails.
  const std::string kind = base::UpperNoCase(Trim(text.substr(0, colon)));
  const std::string rest = colon == std::string::npos ? "" : text.substr(colon + 1);
  if (kind == "NOTHING" && colon == std::string::npos) return base::Value();
  // Text keeps the rest untrimmed after unescaping, so text: abc gives a leading space.
  if (kind == "TEXT") return base::Value(Unescape(rest));
  if (kind == "LOGICAL") {
    if (auto b = ParseLogical(Trim(rest))) return base::Value(*b);
  } else if (kind == "INTEGER") {
    if (auto n = ParseInteger(Trim(rest))) return base::Value(*n);
  } else if (kind == "FLOAT") {
    const std::string t = Trim(rest);
    char* end = nullptr;
    const double d = std::strtod(t.c_str(), &end);
    // The float text must be non-empty and fully read by strtod, so 2.5x and float: both fail.
    if (!t.empty() && *end == '\0') return base::Value(d);
  }
  return std::nullopt;
}

std::optional<Scenario> Scenario::Load(const std::string& path, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = "cannot read the scenario " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << in.rdbuf();
  return Parse(text.str(), error);
}

std::optional<Scenario> Scenario::Parse(const std::string& text, std::string& error) {
  // Sections in file order; a section name may repeat (each "fail ..." is one rule).
  std::vector<std::pair<std::string, Section>> sections;
  std::istringstream lines(text);
  std::string line;
  while (std::getline(lines, line)) {
    const std::string t = Trim(line);
    // Blank lines and lines starting with ; or # are skipped.
    if (t.empty() || t[0] == ';' || t[0] == '#') continue;
    if (t.front() == '[' && t.back() == ']') {
      // Each bracketed line opens a new upper-cased section, even when the same name came before.
      sections.push_back({base::UpperNoCase(Trim(t.substr(1, t.size() - 2))), {}});
      continue;
    }
    const size_t eq = t.find('=');
    // A line without =, or a key=value line before the first section, is an error.
    if (eq == std::string::npos || sections.empty()) {
      error = "not a key=value line in a section: " + t;
      return std::nullopt;
    }
    // Keys are upper-cased; values stay raw and are unescaped or parsed per key below.
    sections.back().second.push_back(
        {base::UpperNoCase(Trim(t.substr(0, eq))), Trim(t.substr(eq + 1))});
  }

  Scenario s;
  auto bad = [&](const std::string& what) {
    error = "bad value: " + what;
    return std::nullopt;
  };
  for (const auto& [name, keys] : sections) {
    // Only the first word of the name selects the kind, so [fail 1] and [fail print] are both FAIL
    // sections.
    const std::string kind = name.substr(0, name.find(' '));
    // Each section gets fresh rules; a FAIL section keeps fail, an AFTER section keeps after.
    FailRule fail;
    AfterRule after;
    bool has_code = false;
    for (const auto& [key, raw] : keys) {
      // Most keys read the unescaped value, but RESULT and REF pass raw to ParseValue, which
      // unescapes only text values.
      const std::string value = Unescape(raw);
      auto logical = [&](bool& target) {
        auto b = ParseLogical(value);
        if (!b) return false;
        target = *b;
        return true;
      };
      bool ok = true;
      if (kind == "PORT" && key == "NAME") {
        s.port_name = value;
      } else if (kind == "PORT" && key == "CONFIG") {
        s.port_config = value;
      } else if (kind == "TAXRATES" && key == "TEXT") {
        s.tax_rates = value;
      } else if (kind == "DEVICE" && key == "ONLINE") {
        ok = logical(s.online);
      } else if (kind == "DEVICE" && key == "PAPERFAULT") {
        ok = logical(s.paper_fault);
      } else if (kind == "DEVICE" && key == "MECHANISMFAULT") {
        ok = logical(s.mechanism_fault);
      } else if (kind == "DEVICE" && key == "WRITEFLAGS") {
        ok = logical(s.write_flags);
      } else if (kind == "DEVICE" && key == "LASTCMDOK") {
        ok = logical(s.last_cmd_ok);
      } else if (kind == "DEVICE" && key == "RECEIPTOPEN") {
        ok = logical(s.receipt_open);
      } else if (kind == "DEVICE" && key == "LASTRECEIPTOK") {
        ok = logical(s.last_receipt_ok);
      } else if (kind == "CHECKS" && key == "LINEVALUE") {
        ok = logical(s.check_line_value);
      } else if (kind == "CHECKS" && key == "TOTAL") {
        ok = logical(s.check_total);
      } else if (kind == "MISSING" && key == "MEMBERS") {
        std::istringstream names(value);
        std::string one;
        // Comma-separated names are trimmed and upper-cased, and empty entries such as the middle
        // of a,,b are skipped.
        while (std::getline(names, one, ',')) {
          if (!Trim(one).empty()) s.missing.insert(base::UpperNoCase(Trim(one)));
        }
      } else if ((kind == "FAIL" || kind == "AFTER") && key == "MEMBER") {
        // Both rules get the member, so the empty-member check on fail.member below covers AFTER
        // sections too.
        fail.member = after.member = base::UpperNoCase(value);
      } else if ((kind == "FAIL" || kind == "AFTER") && key == "CALL") {
        auto n = ParseInteger(value);
        // 0 selects every call; negatives are rejected.
        ok = n && *n >= 0;
        if (ok) fail.call = after.call = static_cast<int>(*n);
      } else if (kind == "FAIL" && key == "CODE") {
        auto n = ParseInteger(value);
        ok = n.has_value();
        if (ok) fail.code = static_cast<int32_t>(*n);
        // has_code marks that a code was read, since 0 is itself a valid code and cannot mark
        // absence.
        has_code = ok;
      } else if (kind == "AFTER" && key == "RESULT") {
        after.result = ParseValue(raw);
        ok = after.result.has_value();
      } else if (kind == "AFTER" && key.starts_with("REF")) {
        // The digits after REF give a 1-based argument, so REF2 fills refs[1]. refs grows to fit,
        // so REF3 alone leaves two empty entries before it.
        auto n = ParseInteger(key.substr(3));
        auto v = ParseValue(raw);
        ok = n && *n >= 1 && *n <= 32 && v;
        if (ok) {
          if (after.refs.size() < static_cast<size_t>(*n)) after.refs.resize(*n);
          after.refs[*n - 1] = v;
        }
      } else if (kind == "AFTER" && (key == "LASTERROR" || key == "LASTNATIVEERROR")) {
        auto n = ParseInteger(value);
        ok = n.has_value();
        (key == "LASTERROR" ? after.last_error : after.last_native_error) = n;
      } else if (kind == "AFTER" && key == "LASTERRORMESSAGE") {
        after.last_error_message = value;
      } else if (kind == "AFTER" && key == "LASTNATIVEERRORMESSAGE") {
        after.last_native_error_message = value;
      } else {
        // A key that its section kind does not accept, or a kind not handled here, is rejected.
        error = "unknown key " + key + " in [" + name + "]";
        return std::nullopt;
      }
      if (!ok) return bad(key + "=" + raw);
    }
    if (kind == "FAIL" || kind == "AFTER") {
      if (fail.member.empty()) return bad("[" + name + "] names no member");
      if (kind == "FAIL") {
        // A FAIL rule needs a CODE key, while an AFTER rule may replace nothing at all.
        if (!has_code) return bad("[" + name + "] gives no code");
        s.fails.push_back(fail);
      } else {
        s.afters.push_back(after);
      }
    }
  }
  return s;
}

}  // namespace sim
