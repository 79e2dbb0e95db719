// The INI module over real files, on both builds; message boxes seen through the watcher.
#include "h_ini/h_ini.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "base/text.h"
#include "platform/msgbox.h"
#include "support/box_watcher.h"
#include "support/host.h"
#include "support/tempdir.h"
#include "support/windows_files.h"
#include "toolkit/state.h"

using base::Array;
using base::Value;
namespace fs = std::filesystem;

namespace {

// An object whose class name XCHAR shows in braces, as {TPRINTER}.
class Named : public base::Object {
 public:
  std::string ClassName() const override { return "TPRINTER"; }
};

// A fresh toolkit state and folder for every test.
class Ini : public ::testing::Test {
 protected:
  // The toolkit state is global, so it is reset both before and after each test. Its
  // current_ini_file is the file of the open bracket.
  void SetUp() override { toolkit::ResetState(); }
  void TearDown() override { toolkit::ResetState(); }
  const std::string& Current() { return toolkit::S().current_ini_file; }
  testsupport::TempDir dir_;
};

TEST_F(Ini, BeginPutsTheFolderInFrontAndCreatesTheFile) {
  // A bare name gets ".\" in front and the file is created empty. A name with a folder part keeps
  // its form. An existing file is opened without being changed.
  EXPECT_EQ(h_ini::BEGININI("STATUS.INI"), 0);
  EXPECT_EQ(Current(), ".\\STATUS.INI");
  EXPECT_TRUE(dir_.Exists("STATUS.INI"));
  EXPECT_EQ(dir_.Read("STATUS.INI"), "");

  fs::create_directories(dir_.path() / "PARAGONY" / "LOG");
  EXPECT_EQ(h_ini::BEGININI("PARAGONY\\LOG\\R1.LOG"), 0);
  EXPECT_EQ(Current(), "PARAGONY\\LOG\\R1.LOG");
  EXPECT_TRUE(fs::exists(dir_.path() / "PARAGONY" / "LOG" / "R1.LOG"));

  dir_.Write("PARAGON.INI", "[A]\r\nk=1\r\n");
  EXPECT_EQ(h_ini::BEGININI(".\\PARAGON.INI"), 0);
  EXPECT_EQ(dir_.Read("PARAGON.INI"), "[A]\r\nk=1\r\n");
  // ENDINI closes the bracket and clears the current file name to empty.
  h_ini::ENDINI();
  EXPECT_EQ(Current(), "");
}

TEST_F(Ini, BeginThatFailsShowsTheCodeAndKeepsTheBracket) {
  dir_.Write("HIDDEN.INI", "[A]\r\n");
  const bool hidden = testsupport::MakeHiddenFile(".\\HIDDEN.INI");
  dir_.Write("HELD.INI", "[A]\r\n");
  fs::create_directory(dir_.path() / "FOLDER.INI");
  testsupport::FileHold hold(".\\HELD.INI");
  // code is the two-place text shown after "DOS ERROR:". A single digit is padded with a blank,
  // and a name too long shows as **.
  const struct {
    std::string name;
    const char* code;
    bool run;
  } cases[] = {
      {"NO\\X.INI", " 3", true},
      {"FOLDER.INI", " 5", true},
      {"HELD.INI", "32", hold.Held()},
      // Windows refuses to replace a hidden file: so does the begin, under Wine as well.
      {"HIDDEN.INI", " 5", hidden},
      // Beyond the profile functions' reach (natively beyond the file system's).
      {std::string(300, 'L') + ".INI", "**", true},
  };
  // A good bracket is opened first, to show that each failed begin leaves it in place.
  ASSERT_EQ(h_ini::BEGININI("GOOD.INI"), 0);
  for (const auto& c : cases) {
    if (!c.run) continue;
    // A new watcher for each case, so Seen holds only this begin's box. WaitFor(1) gives the box
    // time to appear before the count is checked.
    testsupport::BoxWatcher boxes;
    const size_t before = platform::ShownBoxes().size();
    EXPECT_EQ(h_ini::BEGININI(c.name), -1) << c.name;
    boxes.WaitFor(1);
    ASSERT_EQ(boxes.Seen().size(), 1u) << c.name;
    EXPECT_EQ(boxes.Seen()[0].text, std::string("Error opening a file INI. DOS ERROR: ") + c.code);
    EXPECT_EQ(boxes.Seen()[0].title, "Information");
    // ShownBoxes is the program's own record of the boxes it showed. It grows by exactly one, and
    // that box is system modal with the information icon.
    ASSERT_EQ(platform::ShownBoxes().size(), before + 1);
    EXPECT_TRUE(platform::ShownBoxes().back().style.system_modal);
    EXPECT_EQ(platform::ShownBoxes().back().style.icon, platform::BoxIcon::Information);
    EXPECT_EQ(Current(), ".\\GOOD.INI") << c.name;
  }
  EXPECT_EQ(dir_.Read("HIDDEN.INI"), "[A]\r\n");
}

TEST_F(Ini, WithoutABracketNothingIsTouched) {
  dir_.Write("X.INI", "[A]\r\nk=1\r\n");
  // A name made only of blank, tab, CR and LF counts as no bracket at all.
  toolkit::S().current_ini_file = " \t\r\n";
  EXPECT_FALSE(h_ini::SETINI("A", "k", "2"));
  EXPECT_FALSE(h_ini::DELINIENTRY("A", "k"));
  EXPECT_FALSE(h_ini::DELINISECTION("A"));
  EXPECT_TRUE(h_ini::GETINI("A", "k", "d").IsNil());
  EXPECT_TRUE(h_ini::GETINI("A", "k").IsNil());
  // Without a bracket the three-argument GETINI gives NIL even with a default. With a type
  // argument, the default is turned into that type's kind: the text 12 with type 0 becomes the
  // integer 12, and NIL with type "" becomes empty text.
  const Value typed = h_ini::GETINI("A", "k", "12", 0);
  EXPECT_TRUE(typed.IsInteger());
  EXPECT_EQ(typed.AsInteger(), 12);
  EXPECT_EQ(h_ini::GETINI("A", "k", Value(), "").AsText(), "");
  // X.INI is byte for byte unchanged, so none of the calls above reached a file.
  EXPECT_EQ(dir_.Read("X.INI"), "[A]\r\nk=1\r\n");
}

TEST_F(Ini, ReadsTypedByTheDefault) {
  // Each key tests one reading rule: the logical forms T, t and TRUE, a number, padding around a
  // number, a date, a quoted value, an empty value, a value of only blanks, and plain text.
  dir_.Write("P.INI",
             "[A]\r\nt=T\r\nf=t\r\nw=TRUE\r\nn=12.50\r\ni= 7 \r\nd=20240131\r\n"
             "q=  \"x y\"  \r\ne=\r\nb=   \r\nmaz= MAZOVIA \r\n");
  ASSERT_EQ(h_ini::BEGININI("P.INI"), 0);
  // Each case reads key under section "a" (the file has [A]) with a default and a type, then
  // checks the result's one-letter kind and its XCHAR.
  const struct {
    const char* key;
    Value def, type;
    char kind;
    std::string text;  // XCHAR of the result
  } cases[] = {
      {"t", false, {}, 'L', "T"},
      {"f", true, {}, 'L', "F"},
      {"w", true, {}, 'L', "F"},
      {"n", 0, {}, 'N', "12.50"},
      {"n", "", 0, 'N', "12.50"},
      {"i", 0, {}, 'N', "7"},
      {"i", {}, {}, 'C', "7"},
      {"d", base::Date{}, {}, 'D', "20240131"},
      {"q", "", {}, 'C', "x y"},
      {"maz", "", {}, 'C', "MAZOVIA"},
      {"e", "~", {}, 'C', "~"},
      {"b", "0", {}, 'C', "0"},
      {"missing", "", {}, 'C', ""},
      {"missing", 7, {}, 'N', "7"},
      {"missing", 1.5, {}, 'N', "1.50"},
      {"missing", {}, true, 'L', "F"},
      {"missing", "x", Value(), 'C', "x"},
      {"missing", "x", base::Array{}, 'A', "A   0"},
  };
  // Only T reads as true; t and TRUE read as false. The default's type, or the type argument if
  // given, sets the kind: n with default 0 is numeric 12.50, while i with a NIL default stays the
  // text 7, trimmed of blanks.
  for (const auto& c : cases) {
    // Section names match without regard to case, so "a" finds [A]. The empty e and the blank b
    // give their defaults ~ and 0, and the quotes and outer blanks around x y are removed.
    const Value v = h_ini::GETINI("a", c.key, c.def, c.type);
    EXPECT_EQ(v.Kind(), c.kind) << c.key;
    EXPECT_EQ(h_ini::XCHAR(v), c.text) << c.key;
  }
  h_ini::ENDINI();
}

TEST_F(Ini, WritesTextFormsAndDeletes) {
  ASSERT_EQ(h_ini::BEGININI("S.INI"), 0);
  // SETINI with no value writes NIL, 1.5 is written with two decimals as 1.50, and true is written
  // as T.
  EXPECT_TRUE(h_ini::SETINI("DRIVER STATUS", "VERSION", "1.0 REDEVID"));
  EXPECT_TRUE(h_ini::SETINI("DRIVER STATUS", "NOTHING"));
  EXPECT_TRUE(h_ini::SETINI("DRIVER STATUS", "N", 1.5));
  EXPECT_TRUE(h_ini::SETINI("DRIVER STATUS", "L", true));
  EXPECT_TRUE(h_ini::SETINI("OTHER", "K", "  padded  "));
  EXPECT_TRUE(h_ini::SETINI("OTHER", "Q", "\"quoted\""));
  EXPECT_TRUE(h_ini::SETINI("OTHER", "ARR", Array{Value("a"), Value("b  ")}));
  // The blanks written around "  padded  " and the quotes around "quoted" are gone when the values
  // are read back.
  EXPECT_EQ(h_ini::GETINI("OTHER", "K", "").AsText(), "padded");
  EXPECT_EQ(h_ini::GETINI("OTHER", "Q", "").AsText(), "quoted");
  const Value arr = h_ini::GETINI("OTHER", "ARR", Array{});
  ASSERT_EQ(arr.AsArray().size(), 2u);
  EXPECT_EQ(arr.AsArray()[1].AsText(), "b");  // the profile trims the value's end
  EXPECT_TRUE(h_ini::GETINI("DRIVER STATUS", "L", false).AsLogical());
  // Sections and keys appear in the order they were written, with CRLF line ends; only the file's
  // start is compared.
  const std::string start =
      "[DRIVER STATUS]\r\nVERSION=1.0 REDEVID\r\nNOTHING=NIL\r\nN=1.50\r\nL=T\r\n[OTHER]\r\n";
  EXPECT_EQ(dir_.Read("S.INI").substr(0, start.size()), start);
  // Deleting an entry or a section also matches names without regard to case.
  EXPECT_TRUE(h_ini::DELINIENTRY("other", "k"));
  EXPECT_EQ(h_ini::GETINI("OTHER", "K", "gone").AsText(), "gone");
  EXPECT_TRUE(h_ini::DELINISECTION("driver status"));
  // After its section is deleted, only OTHER is listed.
  EXPECT_EQ(h_ini::GETSECTIONNAMES(".\\S.INI"), std::vector<std::string>{"OTHER"});
  h_ini::ENDINI();
}

// A text from outside that holds line breaks adds no keys or sections: each CR and each LF
// becomes a blank; names are left as they are.
TEST_F(Ini, LineBreaksInAValueAreWrittenAsBlanks) {
  // Each value is written and then CODE is set again, so an injected CODE=FAKE line would show up
  // as an extra key.
  const struct {
    const char* value;
    const char* read;
  } cases[] = {
      {"a\r\nCODE=FAKE\r\n[X] b", "a  CODE=FAKE  [X] b"},
      {"a\rb\nc", "a b c"},
      {"\r\n\r\n", ""},
      {"a\r\n", "a"},
  };
  dir_.Write("S.INI", "[DRIVER STATUS]\r\nVERSION=1\r\n");
  ASSERT_EQ(h_ini::BEGININI("S.INI"), 0);
  // Every round overwrites the same key, so the section must always hold exactly VERSION, ERROR
  // DESCRIPTION and CODE.
  for (const auto& c : cases) {
    EXPECT_TRUE(h_ini::SETINI("DRIVER STATUS", "ERROR DESCRIPTION", c.value)) << c.value;
    EXPECT_TRUE(h_ini::SETINI("DRIVER STATUS", "CODE", "A17"));
    // A value made only of line breaks becomes four blanks, which read back as empty, so the
    // default ~ comes back.
    EXPECT_EQ(h_ini::GETINI("DRIVER STATUS", "ERROR DESCRIPTION", "~").AsText(),
              *c.read ? c.read : "~");
    EXPECT_EQ(h_ini::GETSECTIONNAMES(".\\S.INI"), std::vector<std::string>{"DRIVER STATUS"});
    EXPECT_EQ(h_ini::GETSECTION("DRIVER STATUS", ".\\S.INI").size(), 3u) << c.value;
  }
  h_ini::ENDINI();
  // The line's trailing blanks stay until the file is next rewritten.
  EXPECT_EQ(dir_.Read("S.INI"),
            "[DRIVER STATUS]\r\nVERSION=1\r\nERROR DESCRIPTION=a  \r\nCODE=A17\r\n");
}

TEST_F(Ini, ReadOnlyFileOpensButRefusesWrites) {
  dir_.Write("RO.INI", "[A]\r\nk=1\r\n");
  // Write permission is removed for owner, group and others; the owner's is added back at the end
  // of the test.
  fs::permissions(dir_.path() / "RO.INI",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Wine run by root writes read-only files all the same.
  if (testsupport::OnWindows() && std::ofstream(dir_.path() / "RO.INI", std::ios::app)) {
    GTEST_SKIP() << "read-only files are writable here";
  }
  ASSERT_EQ(h_ini::BEGININI("RO.INI"), 0);
  EXPECT_EQ(h_ini::GETINI("A", "k", "").AsText(), "1");
  // On a read-only file, writes and section deletes report false and leave the file's content
  // unchanged.
  EXPECT_FALSE(h_ini::SETINI("A", "k", "2"));
  EXPECT_FALSE(h_ini::DELINISECTION("A"));
  h_ini::ENDINI();
  EXPECT_EQ(dir_.Read("RO.INI"), "[A]\r\nk=1\r\n");
  fs::permissions(dir_.path() / "RO.INI", fs::perms::owner_write, fs::perm_options::add);
}

TEST(TextForms, XCHAR) {
  // XCHAR never shows a code block's source; every block shows as {|| ... }.
  auto block = std::make_shared<base::CodeBlock>(base::CodeBlock{"{|| 1 }"});
  const struct {
    Value value;
    std::string text;
  } cases[] = {
      {"abc", "abc"},
      {12, "12"},
      {12.0, "12"},
      {-7, "-7"},
      {-7.0, "-7"},
      {1.5, "1.50"},
      {-0.5, "-0.50"},
      {1234.5678, "1234.57"},
      {1e25, std::string(20, '*')},
      {1e19, "10000000000000000000"},
      {base::Date::FromYmd(2024, 1, 31), "20240131"},
      {base::Date{}, "        "},
      {true, "T"},
      {false, "F"},
      {Value(), "NIL"},
      {Value(block), "{|| ... }"},
      {Value(std::shared_ptr<base::Object>(std::make_shared<Named>())), "{TPRINTER}"},
  };
  // Whole numbers show without decimals, and others are rounded to two: 1234.5678 gives 1234.57.
  // The text is at most 20 characters, so 1e19 fits, while 1e25 shows as 20 asterisks. An empty
  // date shows as eight blanks.
  for (const auto& c : cases) EXPECT_EQ(h_ini::XCHAR(c.value), c.text) << c.text;
}

TEST(TextForms, XVALUE) {
  const struct {
    std::string text;
    char kind;
    char result_kind;
    std::string result;  // XCHAR of the value
  } cases[] = {
      {"abc", 'C', 'C', "abc"},
      {"abc", 'M', 'C', "abc"},
      {" \t-3.5x", 'N', 'N', "-3.50"},
      {"2,80", 'N', 'N', "2"},
      {"abc", 'N', 'N', "0"},
      {"20240131", 'D', 'D', "20240131"},
      {"20240131xyz", 'D', 'D', "20240131"},
      {"20240230", 'D', 'D', "        "},
      {"202401", 'D', 'D', "        "},
      {"T", 'L', 'L', "T"},
      {"t", 'L', 'L', "F"},
      {"TRUE", 'L', 'L', "F"},
      {"A   5C   0", 'A', 'A', "A   5C   0"},
      {"NIL", 'U', 'U', "NIL"},
      {"{|| ... }", 'B', 'U', "NIL"},
      {"{TPRINTER}", 'O', 'U', "NIL"},
  };
  // Numeric reading skips leading blanks and tabs and stops at the first character it cannot use,
  // so 2,80 gives 2 and abc gives 0. A date needs eight valid digits: trailing text is ignored,
  // and 20240230 or 202401 give the empty date. Only T is true. Kinds B and O read back as NIL.
  for (const auto& c : cases) {
    const Value v = h_ini::XVALUE(c.text, c.kind);
    EXPECT_EQ(v.Kind(), c.result_kind) << c.text << " " << c.kind;
    EXPECT_EQ(h_ini::XCHAR(v), c.result) << c.text << " " << c.kind;
  }
}

TEST(TextForms, ArrayWorkedExample) {
  const Value nested = Array{Value(1.5), Value()};
  const Value array = Array{Value("abc"), Value(12), Value(true), nested};
  // Each item is a type letter, a four-place length and the item's text. C   3abc takes 8
  // characters, N   212 takes 7 and L   1T takes 6. The nested A  17 holds N   41.50 and U   3NIL
  // (9 + 8). So the outer length is 8 + 7 + 6 + 22 = 43, and with its 5-character header the text
  // is 48 characters.
  const std::string text = "A  43C   3abcN   212L   1TA  17N   41.50U   3NIL";
  EXPECT_EQ(h_ini::ATOC(array), text);
  EXPECT_EQ(text.size(), 48u);
  const Value back = h_ini::CTOA(text);
  ASSERT_EQ(back.AsArray().size(), 4u);
  EXPECT_EQ(back.AsArray()[0].AsText(), "abc");
  EXPECT_TRUE(back.AsArray()[1].IsInteger());
  EXPECT_EQ(back.AsArray()[1].AsInteger(), 12);
  EXPECT_TRUE(back.AsArray()[2].AsLogical());
  const Array& inner = back.AsArray()[3].AsArray();
  ASSERT_EQ(inner.size(), 2u);
  EXPECT_DOUBLE_EQ(inner[0].AsNumber(), 1.5);
  EXPECT_TRUE(inner[1].IsNil());

  // An empty array is only its header, with length 0. An item of empty text is C   0, five
  // characters.
  EXPECT_EQ(h_ini::ATOC(Array{}), "A   0");
  EXPECT_EQ(h_ini::ATOC(Array{Value("")}), "A   5C   0");
  EXPECT_TRUE(h_ini::CTOA("A   0").AsArray().empty());
  // A round trip keeps empty text and an empty nested array: 5 + 5 gives the outer length 10.
  EXPECT_EQ(h_ini::XCHAR(h_ini::CTOA(h_ini::ATOC(Array{Value(""), Value(Array{})}))),
            "A  10C   0A   0");
}

TEST(TextForms, LengthsBeyondFourPositions) {
  // A length of 10000 needs five places, so it is written as ****, both for the item and for the
  // outer array. CTOA cannot read such a length and gives an empty array.
  const std::string text = h_ini::ATOC(Array{Value(std::string(10000, 'x'))});
  EXPECT_EQ(text.substr(0, 10), "A****C****");
  EXPECT_TRUE(h_ini::CTOA(text).AsArray().empty());
}

TEST(TextForms, ArrayThatHoldsItselfEnds) {
  auto items = std::make_shared<Array>();
  items->push_back(Value(1));
  items->push_back(Value(items));
  // The array met again inside itself is written as an empty array: N   11 (6) plus A   0 (5)
  // gives the length 11.
  EXPECT_EQ(h_ini::ATOC(Value(items)), "A  11N   11A   0");
  items->clear();  // breaks the cycle so the array is freed
}

TEST(TextForms, CTOAEndsOnMalformedText) {
  // Reading stops at the first item it cannot read and keeps the items read before it. A length
  // that is blank, negative or fractional yields nothing. A length beyond the text takes what is
  // left. An outer length of 9 around one 8-character item comes back as 8. An unknown letter such
  // as Q gives NIL.
  const struct {
    std::string text;
    std::string decoded;  // ATOC of what came back
  } cases[] = {
      {"", "A   0"},
      {"A", "A   0"},
      {"A   5C", "A   0"},
      {"A   9C  x3abc", "A   0"},
      {"A   9C  -1abcN   11", "A   0"},
      {"A   9C 1.0abc", "A   0"},
      {"A   9C    ", "A   0"},
      {"A   9C   3abcN  ", "A   8C   3abc"},
      {"A   9C9999abc", "A   8C   3abc"},
      {"A   9A9999C   1x", "A  11A   6C   1x"},
      {"XXXXXL   1TQ   2ab", "A  14L   1TU   3NIL"},
  };
  for (const auto& c : cases) EXPECT_EQ(h_ini::ATOC(h_ini::CTOA(c.text)), c.decoded) << c.text;

  // 20001 nested headers, each claiming 9999 characters, must still come back as an array.
  std::string deep;
  for (int i = 0; i < 20000; ++i) deep += "A9999";
  EXPECT_TRUE(h_ini::CTOA("A9999" + deep).IsArray());

  // The fixed seed 7 makes the 2000 random texts the same on every run; each must come back as an
  // array.
  std::mt19937 random(7);
  const std::string alphabet = "ACNLDU 0123456789*-.";
  for (int i = 0; i < 2000; ++i) {
    std::string text = "A";
    const size_t n = random() % 60;
    for (size_t k = 0; k < n; ++k) text += alphabet[random() % alphabet.size()];
    EXPECT_TRUE(h_ini::CTOA(text).IsArray()) << text;
  }
}

TEST(TextForms, SPLIT) {
  using V = std::vector<std::string>;
  const std::string nul(1, '\0');
  // An empty or NIL separator, or one of blanks and tabs, splits on runs of blanks. Blank text or
  // NIL gives no pieces at all. Outer blanks are trimmed before splitting, and a trailing
  // separator adds one empty last piece. A NUL works as a separator like any other character.
  const struct {
    Value text, separator;
    V pieces;
  } cases[] = {
      {"a,,b", ",", V{"a", "", "b"}},
      {"a,", ",", V{"a", ""}},
      {"", ",", V{}},
      {" \t\r\n ", ",", V{}},
      {Value(), ",", V{}},
      {"  a b ", "", V{"a", "b"}},
      {"  a b ", Value(), V{"a", "b"}},
      {"  a b ", " \t", V{"a", "b"}},
      {"\t x,y  ", ",", V{"x", "y"}},
      {"A" + nul + "B" + nul, nul, V{"A", "B", ""}},
      {"x::y", "::", V{"x", ":y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(h_ini::SPLIT(c.text, c.separator), c.pieces);
}

TEST_F(Ini, Listings) {
  using Names = std::vector<std::string>;
  using Pairs = std::vector<std::pair<std::string, std::string>>;
  // The line bare, which has no "=", is not listed. Blanks around "=" are trimmed, and only the
  // first "=" splits key from value, so DESCR is a=b.
  dir_.Write("PARAGON.INI",
             "[HEADER]\r\nk=1\r\n[FOOTER]\r\n[POSITION1]\r\nDESCR=a=b\r\nbare\r\nQUANT = 2\r\n"
             "KEY=VAL=2\r\n");
  dir_.Write("EMPTY.INI", "k=1\r\n");
  // A key above the first section, as in EMPTY.INI, forms no section, so that file lists no names.
  EXPECT_EQ(h_ini::GETSECTIONNAMES(".\\PARAGON.INI"), (Names{"HEADER", "FOOTER", "POSITION1"}));
  EXPECT_EQ(h_ini::GETSECTIONNAMES(".\\EMPTY.INI"), Names{});
  EXPECT_EQ(h_ini::GETSECTION("POSITION1", ".\\PARAGON.INI"),
            (Pairs{{"DESCR", "a=b"}, {"QUANT", "2"}, {"KEY", "VAL=2"}}));
  EXPECT_EQ(h_ini::GETSECTION("FOOTER", ".\\PARAGON.INI"), Pairs{});
  EXPECT_EQ(h_ini::GETSECTION("MISSING", ".\\PARAGON.INI"), Pairs{});
  EXPECT_EQ(Current(), "");  // no bracket needed, none opened
}

// Well past the room the profile functions are first asked with: every name, every pair.
TEST_F(Ini, LongListingsComeWhole) {
  // The 3000 names come to about 75,000 characters and the 200 pairs to about 61,000, so both
  // listings are long.
  std::string file = "[BIG]\r\n";
  std::vector<std::pair<std::string, std::string>> pairs;
  for (int i = 0; i < 200; ++i) {
    pairs.emplace_back("K" + std::to_string(i), std::string(300, 'a' + i % 26));
    file += pairs.back().first + "=" + pairs.back().second + "\r\n";
  }
  std::vector<std::string> names{"BIG"};
  for (int i = 0; i < 3000; ++i) {
    names.push_back("POSITION" + std::to_string(i) + std::string(12, 'x'));
    file += "[" + names.back() + "]\r\nDESCR=d\r\n";
  }
  dir_.Write("PARAGON.INI", file);
  // Every name must come back in file order, with none lost or cut short.
  EXPECT_EQ(h_ini::GETSECTIONNAMES(".\\PARAGON.INI"), names);
  EXPECT_EQ(h_ini::GETSECTION("BIG", ".\\PARAGON.INI"), pairs);
}

TEST_F(Ini, ListingAMissingFileShowsABox) {
  dir_.Write("HIDDEN.INI", "[A]\r\n");
  const bool hidden = testsupport::MakeHiddenFile(".\\HIDDEN.INI");
  const char* names[] = {".\\MISSING.INI", "MISSING.INI", ".\\HIDDEN.INI"};
  for (const char* name : names) {
    // Only Windows has hidden files.
    if (!hidden && std::string(name) == ".\\HIDDEN.INI") continue;
    // A new watcher for each name, so Seen holds only the boxes of its two listing calls.
    testsupport::BoxWatcher boxes;
    EXPECT_TRUE(h_ini::GETSECTIONNAMES(name).empty());
    EXPECT_TRUE(h_ini::GETSECTION("A", name).empty());
    // GETSECTIONNAMES and GETSECTION each show one box; both boxes have the Stop icon and are not
    // system modal, unlike the box a failed begin shows.
    boxes.WaitFor(2);
    ASSERT_EQ(boxes.Seen().size(), 2u);
    for (const auto& box : boxes.Seen()) {
      // The message is "Can`t open" with a backtick, followed by the name exactly as it was given.
      EXPECT_EQ(box.text, std::string("Can`t open ") + name);
      EXPECT_EQ(box.title, "Error");
    }
    EXPECT_FALSE(platform::ShownBoxes().back().style.system_modal);
    EXPECT_EQ(platform::ShownBoxes().back().style.icon, platform::BoxIcon::Stop);
  }
  EXPECT_FALSE(dir_.Exists("MISSING.INI"));
}

}  // namespace
