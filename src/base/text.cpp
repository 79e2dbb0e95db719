/*
 * Converts text between UTF-8 and Windows-1250 through one 128-entry table for the high bytes. It
 * also provides the blank tests, trimming, number reading and case folding that the program
 * applies to Windows-1250 bytes. W1250 searches the table for the byte of each decoded code point,
 * and Utf8FromW1250 indexes it directly. Case folding works byte for byte, so UpperNoCase never
 * changes a text's length.
 */
#include "base/text.h"

#include <array>
#include <cstdlib>

namespace base {

namespace {

// Unicode characters of the bytes 0x80 to 0xFF of Windows-1250 (0 = unassigned).
constexpr std::array<char16_t, 128> kHigh = {
    0x20AC, 0x0000, 0x201A, 0x0000, 0x201E, 0x2026, 0x2020, 0x2021,  //
    0x0000, 0x2030, 0x0160, 0x2039, 0x015A, 0x0164, 0x017D, 0x0179,  //
    0x0000, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,  //
    0x0000, 0x2122, 0x0161, 0x203A, 0x015B, 0x0165, 0x017E, 0x017A,  //
    0x00A0, 0x02C7, 0x02D8, 0x0141, 0x00A4, 0x0104, 0x00A6, 0x00A7,  //
    0x00A8, 0x00A9, 0x015E, 0x00AB, 0x00AC, 0x00AD, 0x00AE, 0x017B,  //
    0x00B0, 0x00B1, 0x02DB, 0x0142, 0x00B4, 0x00B5, 0x00B6, 0x00B7,  //
    0x00B8, 0x0105, 0x015F, 0x00BB, 0x013D, 0x02DD, 0x013E, 0x017C,  //
    0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7,  //
    0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A, 0x00CD, 0x00CE, 0x010E,  //
    0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7,  //
    0x0158, 0x016E, 0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF,  //
    0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107, 0x00E7,  //
    0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F,  //
    0x0111, 0x0144, 0x0148, 0x00F3, 0x00F4, 0x0151, 0x00F6, 0x00F7,  //
    0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9,
};

// Decodes one UTF-8 sequence at text[i]; advances i. Malformed input gives U+FFFD.
char32_t NextCodePoint(std::string_view text, size_t& i) {
  const unsigned char c = static_cast<unsigned char>(text[i++]);
  if (c < 0x80) return c;
  int extra = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : -1;
  // A stray continuation byte (0x80 to 0xBF) is consumed alone and gives U+FFFD.
  if (extra < 0) return 0xFFFD;
  // The lead byte keeps only its payload bits, using the mask 0x1F, 0x0F or 0x07 for one, two or
  // three continuation bytes; lead 0xE2 keeps 0x02.
  char32_t cp = c & (0x3F >> extra);
  for (int k = 0; k < extra; ++k) {
    if (i >= text.size()) return 0xFFFD;
    const unsigned char cc = static_cast<unsigned char>(text[i]);
    // A truncated or broken sequence gives U+FFFD and leaves i at the offending byte, which the
    // next call decodes afresh.
    if ((cc & 0xC0) != 0x80) return 0xFFFD;
    cp = (cp << 6) | (cc & 0x3F);
    ++i;
  }
  return cp;
}

void AppendUtf8(std::string& out, char32_t cp) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    // Three bytes suffice, since the only caller passes 16-bit table values or U+FFFD.
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

}  // namespace

char32_t UnicodeOfW1250(unsigned char byte) { return byte < 0x80 ? byte : kHigh[byte - 0x80]; }

std::string W1250(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (size_t i = 0; i < utf8.size();) {
    const char32_t cp = NextCodePoint(utf8, i);
    if (cp < 0x80) {
      out += static_cast<char>(cp);
      continue;
    }
    // Code points with no byte in the table, including U+FFFD from malformed input, become '?'.
    // Zero entries are skipped so they never match.
    char mapped = '?';
    for (size_t k = 0; k < kHigh.size(); ++k) {
      if (kHigh[k] != 0 && kHigh[k] == cp) {
        mapped = static_cast<char>(0x80 + k);
        break;
      }
    }
    out += mapped;
  }
  return out;
}

std::string Utf8FromW1250(std::string_view w1250) {
  std::string out;
  out.reserve(w1250.size() * 2);
  for (char ch : w1250) {
    const char32_t cp = UnicodeOfW1250(static_cast<unsigned char>(ch));
    // A byte whose table entry is 0 becomes U+FFFD, while a NUL byte stays NUL.
    AppendUtf8(out, cp == 0 && ch != 0 ? 0xFFFD : cp);
  }
  return out;
}

bool HasNonBlank(std::string_view text) {
  for (char c : text)
    if (!IsBlankChar(c)) return true;
  return false;
}

bool IsNonBlankText(const Value& value) { return value.IsText() && HasNonBlank(value.AsText()); }

std::string_view TrimLeftBlanks(std::string_view text) {
  // Left trimming uses IsBlankChar, while TrimRightSpaces below strips only the space character.
  size_t i = 0;
  while (i < text.size() && IsBlankChar(text[i])) ++i;
  return text.substr(i);
}

std::string_view TrimRightSpaces(std::string_view text) {
  size_t n = text.size();
  while (n > 0 && text[n - 1] == ' ') --n;
  return text.substr(0, n);
}

Value ReadNumber(std::string_view text) {
  // The point is searched for in the whole text, so 12abc.5 reads as the float 12.0.
  const bool has_point = text.find('.') != std::string_view::npos;
  std::string_view t = TrimLeftBlanks(text);
  size_t i = 0;
  bool negative = false;
  if (i < t.size() && (t[i] == '-' || t[i] == '+')) negative = t[i++] == '-';
  const size_t start = i;
  bool seen_point = false;
  bool digits = false;
  while (i < t.size()) {
    if (t[i] >= '0' && t[i] <= '9') {
      digits = true;
    } else if (t[i] == '.' && !seen_point) {
      seen_point = true;
    } else {
      break;
    }
    ++i;
  }
  std::string number(t.substr(start, i - start));
  // Without digits the result is integer 0, or 0.0 when the text holds a point anywhere.
  if (!digits) return has_point ? Value(0.0) : Value(0);
  if (!has_point) {
    // Whole number: exact in 64 bits when it fits, else floating-point of the same value.
    uint64_t acc = 0;
    bool overflow = false;
    for (char c : number) {
      const uint64_t d = static_cast<uint64_t>(c - '0');
      // Stops before acc * 10 + d would exceed 64 bits.
      if (acc > (UINT64_MAX - d) / 10) {
        overflow = true;
        break;
      }
      acc = acc * 10 + d;
    }
    // The negative limit is one above the positive one, so -9223372036854775808 gives INT64_MIN
    // without an overflowing negation. 9223372036854775808 becomes a double.
    const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
    if (!overflow && acc <= limit) {
      if (negative) return Value(acc == limit ? INT64_MIN : -static_cast<int64_t>(acc));
      return Value(static_cast<int64_t>(acc));
    }
  }
  if (number == ".") number = "0";
  // strtod sees only the unsigned digits and point; the sign is applied afterwards.
  const double d = std::strtod(number.c_str(), nullptr);
  return Value(negative ? -d : d);
}

char UpperW1250(char c) {
  const unsigned char u = static_cast<unsigned char>(c);
  if (u >= 'a' && u <= 'z') return static_cast<char>(u - 32);
  switch (u) {
    case 0x9A: return static_cast<char>(0x8A);  // š
    case 0x9C: return static_cast<char>(0x8C);  // ś
    case 0x9D: return static_cast<char>(0x8D);  // ť
    case 0x9E: return static_cast<char>(0x8E);  // ž
    case 0x9F: return static_cast<char>(0x8F);  // ź
    case 0xB3: return static_cast<char>(0xA3);  // ł
    case 0xB9: return static_cast<char>(0xA5);  // ą
    case 0xBA: return static_cast<char>(0xAA);  // ş
    case 0xBE: return static_cast<char>(0xBC);  // ľ
    case 0xBF: return static_cast<char>(0xAF);  // ż
    default: break;
  }
  // Bytes 0xE0 to 0xFE other than 0xF7 move down by 32; 0xFF and any byte not listed stay as they
  // are.
  if (u >= 0xE0 && u != 0xF7 && u != 0xFF) return static_cast<char>(u - 32);
  return c;
}

bool EqualsNoCase(std::string_view a, std::string_view b) {
  // Lengths must match first, since folding maps one byte to one byte.
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (UpperW1250(a[i]) != UpperW1250(b[i])) return false;
  return true;
}

std::string UpperNoCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = UpperW1250(c);
  return out;
}

std::string DecimalText(int64_t n) { return std::to_string(n); }

}  // namespace base
