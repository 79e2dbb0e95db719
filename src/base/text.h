// Text helpers of the runtime: the program's texts are single-byte Windows-1250 at run time.
// Literals in the source stay readable as UTF-8 and are converted once, here.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "base/value.h"

namespace base {

// UTF-8 to Windows-1250. A character that the code page lacks becomes "?".
std::string W1250(std::string_view utf8);
// Windows-1250 to UTF-8 (for the native screen). The five unassigned bytes map to U+FFFD.
std::string Utf8FromW1250(std::string_view w1250);
// The Unicode character of one Windows-1250 byte (0 for the five unassigned ones).
char32_t UnicodeOfW1250(unsigned char byte);

// Blank characters are blank, TAB, CR and LF wherever the program asks whether a text holds
// anything.
constexpr bool IsBlankChar(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; }
bool HasNonBlank(std::string_view text);
// ISCHARNE: a text that holds a character other than the blank characters.
bool IsNonBlankText(const Value& value);

std::string_view TrimLeftBlanks(std::string_view text);   // blank, TAB, CR, LF
std::string_view TrimRightSpaces(std::string_view text);  // blanks only

// The number at the start of a text: leading blank characters skipped, an optional sign,
// digits with at most one ".", up to the first other character; no digits give 0. Integer
// unless the text holds a "." anywhere or the digits exceed the 64-bit range.
Value ReadNumber(std::string_view text);

// Case folding of Windows-1250 letters (ASCII and the accented letters of the code page).
char UpperW1250(char c);
bool EqualsNoCase(std::string_view a, std::string_view b);
std::string UpperNoCase(std::string_view text);

// Decimal text of an integer: no blanks, no leading zeros, "-" when negative.
std::string DecimalText(int64_t n);

}  // namespace base
