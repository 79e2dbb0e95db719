/*
 * Unit tests for the base library: Windows-1250 text conversion, number parsing, Value kinds and
 * faults, blank detection and dates. Hex renders bytes as digit pairs so that encoded results can
 * be compared as readable text.
 */
#include <gtest/gtest.h>

#include "base/fault.h"
#include "base/text.h"
#include "base/value.h"

using base::Value;

namespace {

// Two uppercase hex digits per byte, joined by single blanks; for example, the bytes of "AB" give
// "41 42".
std::string Hex(const std::string& s) {
  static const char* d = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : s) {
    if (!out.empty()) out += ' ';
    out += d[c >> 4];
    out += d[c & 15];
  }
  return out;
}

TEST(W1250, ProgramTextsBecomeCodePageBytes) {
  EXPECT_EQ(Hex(base::W1250("NAGŁÓWEK")), "4E 41 47 A3 D3 57 45 4B");
  EXPECT_EQ(Hex(base::W1250("ń")), "F1");
  EXPECT_EQ(Hex(base::W1250("ąćęłńóśźżĄĆĘŁŃÓŚŹŻ")),
            "B9 E6 EA B3 F1 F3 9C 9F BF A5 C6 CA A3 D1 D3 8C 8F AF");
  // ASCII passes through unchanged, and a character outside the code page becomes a question mark.
  EXPECT_EQ(base::W1250("plain ASCII"), "plain ASCII");
  EXPECT_EQ(base::W1250("日"), "?");  // not in the code page
}

TEST(W1250, EveryAssignedByteRoundTrips) {
  for (int b = 1; b < 256; ++b) {
    const std::string one(1, static_cast<char>(b));
    // Bytes that the table leaves unassigned report 0 and are skipped; the loop starts at 1, so
    // byte 0 is never tried.
    if (base::UnicodeOfW1250(static_cast<unsigned char>(b)) == 0) continue;
    // Each assigned byte must go to UTF-8 and come back as itself.
    EXPECT_EQ(base::W1250(base::Utf8FromW1250(one)), one) << "byte " << b;
  }
}

TEST(ReadNumber, Table) {
  struct Case {
    const char* text;
    bool integer;
    double value;
  } cases[] = {
      {"12", true, 12},
      {"  \t\r\n-7", true, -7},
      {"+3", true, 3},
      {"12.50", false, 12.5},
      {"2,80", true, 2},
      {"12,50.", false, 12},
      {"abc", true, 0},
      {"", true, 0},
      {".5", false, 0.5},
      {"5.", false, 5},
      {"1.2.3", false, 1.2},
      {"-", true, 0},
      {"99999999999999999999", false, 1e20},
      {"9223372036854775807", true, 9223372036854775807.0},
      {"-9223372036854775808", true, -9223372036854775808.0},
  };
  // The rows fix the parser's rules. Leading blank, tab, CR and LF and a sign are accepted, a
  // comma ends the digits ("2,80" gives 2), yet "12,50." still comes back as float 12. Text
  // without digits reads as integer 0. A value beyond the 64-bit range becomes a float, while the
  // 64-bit limits stay integers.
  for (const auto& c : cases) {
    const Value v = base::ReadNumber(c.text);
    EXPECT_EQ(v.IsInteger(), c.integer) << c.text;
    EXPECT_DOUBLE_EQ(v.AsNumber(), c.value) << c.text;
  }
}

TEST(Value, KindsAndTypedReads) {
  // Kind letters: U for nil, C for text, N for any number, L for a logical, A for an array;
  // IsInteger and IsFloat tell the two number forms apart.
  EXPECT_EQ(Value().Kind(), 'U');
  EXPECT_EQ(Value("").Kind(), 'C');
  EXPECT_EQ(Value(1).Kind(), 'N');
  EXPECT_EQ(Value(1.5).Kind(), 'N');
  EXPECT_TRUE(Value(1).IsInteger());
  EXPECT_TRUE(Value(1.0).IsFloat());
  EXPECT_EQ(Value(true).Kind(), 'L');
  EXPECT_EQ(Value(base::Array{}).Kind(), 'A');
  // Nil and empty text are distinct values.
  EXPECT_FALSE(Value().SameAs(Value("")));

  try {
    // Reading nil as a logical faults with general code 1, OS code 0 and a description held as
    // Windows-1250 bytes.
    Value().AsLogical();
    FAIL() << "no fault";
  } catch (const base::Fault& f) {
    EXPECT_EQ(f.GenCode(), 1);
    EXPECT_EQ(f.OsCode(), 0);
    EXPECT_EQ(*f.Description(), base::W1250("Nieprawidłowy argument"));
  }
  EXPECT_EQ(*base::Fault::NoMethod().Description(), base::W1250("Metoda jest niedostępna"));
  EXPECT_EQ(*base::Fault::NoVariable(-5).Description(), base::W1250("Zmienna jest niedostępna"));
  // NoVariable keeps its argument as the OS code.
  EXPECT_EQ(base::Fault::NoVariable(-5).OsCode(), -5);
}

TEST(Blanks, OnlyBlankTabCrLfAreBlank) {
  EXPECT_FALSE(base::HasNonBlank(" \t\r\n"));
  // Only blank, tab, CR and LF count as blank, so a vertical tab makes the text non-blank.
  EXPECT_TRUE(base::HasNonBlank(" \v"));
  // A value that is not text is never non-blank text.
  EXPECT_FALSE(base::IsNonBlankText(Value()));
  EXPECT_FALSE(base::IsNonBlankText(Value(5)));
  EXPECT_TRUE(base::IsNonBlankText(Value(" x ")));
}

TEST(Date, YmdRoundTripAndInvalidDates) {
  const base::Date d = base::Date::FromYmd(2024, 2, 29);
  ASSERT_FALSE(d.IsEmpty());
  int y, m, dd;
  d.ToYmd(y, m, dd);
  EXPECT_EQ(y * 10000 + m * 100 + dd, 20240229);
  // An invalid day or month gives an empty date instead of a fault; the day accepted above exists
  // only in leap years.
  EXPECT_TRUE(base::Date::FromYmd(2023, 2, 29).IsEmpty());
  EXPECT_TRUE(base::Date::FromYmd(2023, 13, 1).IsEmpty());
}

}  // namespace
