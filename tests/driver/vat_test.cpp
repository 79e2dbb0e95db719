// Tax rates: the control's calls, the tax-rate text into the table, VAT values to letters.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/fault.h"
#include "driver_fixture.h"
#include "platform/automation.h"
#include "redevid/driver.h"
#include "redevid/vat.h"

namespace drivertest {
namespace {

using redevid::TDePriDrvr;
using Strings = std::vector<std::string>;

// The table as "letter=rate" entries, the rate with its kind ("23" whole, "8.5f" fractional).
Strings Table(const TDePriDrvr& d) {
  Strings table;
  const base::Array& rates = d.aVatVal.AsArray();
  const base::Array& letters = d.aVatStr.AsArray();
  // Both arrays grow together, one letter per rate; a size mismatch would pair every later letter
  // with the wrong rate.
  EXPECT_EQ(rates.size(), letters.size());
  for (size_t i = 0; i < rates.size(); ++i) {
    // std::to_string prints a fractional rate with six decimals, so 8.5 reads "8.500000f".
    std::string rate = rates[i].IsInteger() ? std::to_string(rates[i].AsInteger())
                                            : std::to_string(rates[i].AsNumber()) + "f";
    table.push_back(letters[i].AsText() + "=" + rate);
  }
  return table;
}

// GetVAT adds to what the arrays already hold, a second call doubling them, so each test starts
// from two empty arrays.
TDePriDrvr Empty() {
  TDePriDrvr d;
  d.aVatStr = base::Array{};
  d.aVatVal = base::Array{};
  return d;
}

// Each CR LF ends an entry: A to E are read, the empty line after E gives an entry with no letter
// and rate 0, and the last line, with no CR LF after it, is dropped.
const char kWorkedExample[] =
    "1: 0: A: 23,00\r\n2: 0: B: 8,00\r\n3: 0: C: 5,00\r\n4: 0: D: 0,00\r\n5: 0: E: -2,00\r\n"
    "\r\n7: 0: G: 0,00";

TEST(TaxRates, WorkedExample) {
  TDePriDrvr d = Empty();
  EXPECT_TRUE(d.SetVAT(kWorkedExample));
  EXPECT_EQ(Table(d), (Strings{"A=23", "B=8", "C=5", "D=0", "E=-2", "=0"}));
  // Digit strings are read as numbers, so "05" finds C and "" finds rate 0 (D); ZW finds the rate
  // -2 (E). "23,00", "7" and lowercase "zw" find no entry in this table and give "|".
  const std::pair<const char*, const char*> decoded[] = {
      {"23", "A"}, {"05", "C"},    {"0", "D"}, {"", "D"},
      {"ZW", "E"}, {"23,00", "|"}, {"7", "|"}, {"zw", "|"},
  };
  for (const auto& [vat, letter] : decoded) EXPECT_EQ(d.DecodeVAT(vat), letter) << vat;
}

// As the cases show, ':' and ',' both end a field and empty fields are skipped, while a field of
// blanks counts: "H:,50" gives 50 but "I: ,50" gives 0. The letter is the first non-blank
// character of the third field and the rate the fourth field read as a number; a missing field
// leaves the letter empty and the rate 0. A line is taken only when a CR LF follows it and the
// text from its start is not all blank.
TEST(TaxRates, SetVATLines) {
  const std::pair<std::string, Strings> cases[] = {
      {"", {}},
      {" \t\r\n", {}},
      {"1: 0: A: 23,00", {}},
      {"1: 0: A: 23,00\r\n", {"A=23"}},
      {"1: 0: A: 23,00\r\n  \t\r\n", {"A=23"}},
      {"\r\nx", {"=0"}},
      {"\r\n1: 0: D: 0,00\r\n", {"=0", "D=0"}},
      {"a:b\r\n", {"=0"}},
      {"a:b:C\r\n", {"C=0"}},
      {"no colon at all\r\n", {"=0"}},
      {"1:0:  \tXY: 5,50\r\n", {"X=5"}},
      {"1::0:::F:8.5\r\n", {"F=8.500000f"}},
      {"1: 0: G: -2,00\r\n", {"G=-2"}},
      {"1: 0: H:,50\r\n", {"H=50"}},
      {"1: 0: I: ,50\r\n", {"I=0"}},
      {"1: 0: J: 23\r\n", {"J=23"}},  // the last token keeps its CR
      {"1: 0: K: 7.5,00:more\r\n", {"K=7.500000f"}},
      {":1:0:L:9:\r\n", {"L=9"}},
      {"1: 0: M: x\r\n", {"M=0"}},
      {"1: 0: N: 23,00\n2: 0: O: 8,00\r\n", {"N=23"}},  // LF alone ends no line
  };
  for (const auto& [text, table] : cases) {
    TDePriDrvr d = Empty();
    EXPECT_TRUE(d.SetVAT(text));
    EXPECT_EQ(Table(d), table) << text;
  }
  TDePriDrvr d = Empty();
  // A nil text is accepted and leaves the table empty.
  EXPECT_TRUE(d.SetVAT(Value()));
  EXPECT_TRUE(Table(d).empty());
}

TEST(TaxRates, MalformedTextsEnd) {
  // 5000 well-formed lines, each with letter A and its own index as rate, so DecodeVAT("4999")
  // finds the last.
  std::string many;
  for (int i = 0; i < 5000; ++i)
    many += std::to_string(i) + ": 0: A: " + std::to_string(i) + "\r\n";
  std::string binary;
  for (int b = 1; b < 256; ++b) binary += static_cast<char>(b);
  // Long or odd texts must end: 20000 colons and a CR LF make one entry, lone CRs or LFs make
  // none, and the bytes 1 to 255 hold no CR LF pair of their own, so two copies joined by one CR
  // LF make one entry.
  const std::pair<std::string, size_t> cases[] = {
      {many, 5000},
      {std::string(20000, ':') + "\r\n", 1},
      {std::string(20000, '\r'), 0},
      {std::string(10000, '\n'), 0},
      {[] {
         std::string s;
         for (int i = 0; i < 3000; ++i) s += "\r\n";
         return s;
       }(),
       0},  // nothing but blank characters
      {binary + "\r\n" + binary, 1},
  };
  for (const auto& [text, entries] : cases) {
    TDePriDrvr d = Empty();
    EXPECT_TRUE(d.SetVAT(text));
    EXPECT_EQ(d.aVatVal.AsArray().size(), entries);
  }
  TDePriDrvr d = Empty();
  d.SetVAT(many);
  EXPECT_EQ(d.DecodeVAT("4999"), "A");
}

TEST(TaxRates, DecodeVATSeeks) {
  TDePriDrvr d = Empty();
  // Z has rate -99, W -2, A and B both 23, H 8.0 and P 0.
  d.SetVAT("1:0:Z:-99\r\n1:0:W:-2\r\n1:0:A:23\r\n1:0:B:23\r\n1:0:H:8.0\r\n1:0:P:0\r\n");
  // ZW finds the rate -2 (W), not the first entry; any other text that is not all digits, even
  // "zw", " 23" or "+23", finds the rate -99 (Z). Digit strings are read as numbers, so "023"
  // finds A, the first of the two 23s, "8" finds H's 8.0, "" and "000" find P, and a number no
  // rate equals gives "|".
  const std::pair<Value, std::string> cases[] = {
      {"ZW", "W"},  {"zw", "Z"},  {"Zw", "Z"},  {"-2", "Z"},   {"23.00", "Z"},
      {"+23", "Z"}, {"2 3", "Z"}, {" 23", "Z"}, {"23", "A"},   {"023", "A"},
      {"8", "H"},   {"", "P"},    {"000", "P"}, {"\xB9", "Z"}, {"99999999999999999999999", "|"},
  };
  for (const auto& [vat, letter] : cases) EXPECT_EQ(d.DecodeVAT(vat), letter) << vat.AsText();
  // A nil VAT faults with 1/0 rather than counting as empty.
  EXPECT_EQ(FaultOf([&] { d.DecodeVAT(Value()); }), "1/0");
}

TEST(TaxRates, ISNUMCHAR) {
  // True only when every character is a digit 0 to 9, so the empty text is true and signs, blanks,
  // separators and letters are false.
  const std::pair<Value, bool> cases[] = {
      {"", true},      {"0123456789", true}, {"12a", false}, {" ", false},
      {"-1", false},   {"+1", false},        {"1.5", false}, {"1,5", false},
      {"\xB3", false}, {"/", false},         {":", false},
  };
  for (const auto& [text, digits] : cases) EXPECT_EQ(redevid::ISNUMCHAR(text), digits);
  EXPECT_EQ(FaultOf([] { redevid::ISNUMCHAR(Value()); }), "1/0");
}

TEST_F(DriverTest, GetVATCallsInOrderAndTwiceDoubles) {
  TDePriDrvr d = Empty();
  d.oDePri = Printer();
  // The port is opened before the journal is cleared so Calls() holds GetVAT's own calls.
  platform::Call(d.oDePri, "OPEN");
  std::filesystem::remove(dir.path() / "journal.txt");
  d.GetVAT();
  EXPECT_EQ(Calls(), (Strings{"REFRESHPRINTERINFO call", "CREATEPRNINFO call",
                              "READPRINTERINFO call", "TAXRATES get", "ASSTRING get"}));
  // The fresh info object knows no rates: the one handed back by reference was used.
  EXPECT_EQ(Table(d), (Strings{"A=23", "B=8", "C=5", "D=0", "E=-2"}));
  // READPRINTERINFO is called with the info object by reference (&O) and 0; the rates come from
  // what it hands back.
  EXPECT_NE(Journal().find("READPRINTERINFO call (&O PrinterInfo, I 0)"), std::string::npos)
      << Journal();
  // A second GetVAT appends the five rates again, 10 entries, and DecodeVAT still returns the
  // first match, B for 8.
  d.GetVAT();
  EXPECT_EQ(Table(d).size(), 10u);
  EXPECT_EQ(d.DecodeVAT("8"), "B");
}

TEST_F(DriverTest, GetVATFaultsLeaveTheTable) {
  // An integer handed back by reference and a text from TAXRATES fault with 13/0, a non-text
  // ASSTRING with 1/0, and a failing CREATEPRNINFO carries its code as a signed number, 0x80020009
  // as -2147352567; each leaves both arrays empty.
  const std::pair<std::string, std::string> cases[] = {
      {"[after r]\nmember=READPRINTERINFO\ncall=1\nref1=integer:0\n", "13/0"},
      {Answer("TAXRATES", "text:x"), "13/0"},
      {Answer("ASSTRING", "integer:5"), "1/0"},
      {"[fail c]\nmember=CREATEPRNINFO\ncode=0x80020009\n", "1/-2147352567"},
  };
  for (const auto& [scenario, fault] : cases) {
    TDePriDrvr d = Empty();
    d.oDePri = Printer(scenario);
    platform::Call(d.oDePri, "OPEN");
    EXPECT_EQ(FaultOf([&] { d.GetVAT(); }), fault) << scenario;
    EXPECT_TRUE(Table(d).empty());
  }
}

}  // namespace
}  // namespace drivertest
