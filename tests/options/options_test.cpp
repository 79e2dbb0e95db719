/*
 * Tests how the options argument is found and read. The command line is split into words, one word
 * is chosen as the options argument, and DECODEPAR turns that argument into an array of exactly
 * nine entries. Most tests are tables of inputs run through one function. Results are compared in
 * their shown form, so an absent entry ("<nothing>") and an empty text ("[]") never compare equal.
 * The native test sets the process arguments with platform::SetArguments before asking for the
 * argument.
 */
#include "redevid/options.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/cmdline.h"

namespace {

using base::Value;
using redevid::ChooseOptionsArgument;
using redevid::CommandLineWords;
using redevid::DECODEPAR;
using Words = std::vector<std::string>;
// An expected option: a text, or nothing.
using Opt = std::optional<std::string>;
// Marks an entry that the tables expect to be absent.
const Opt N = std::nullopt;

// Nil shows as "<nothing>" and any text shows in brackets, so an empty text shows as "[]".
std::string Show(const Value& v) { return v.IsNil() ? "<nothing>" : "[" + v.AsText() + "]"; }
std::string Show(const Opt& o) { return o ? "[" + *o + "]" : "<nothing>"; }

struct WordsCase {
  std::string line;
  Words words;
};

TEST(CommandLineWords, QuotesAndBlanks) {
  // A quote switches quoting on or off and is never part of a word, so quoted pieces join their
  // neighbours ("a\"b c\"d" gives "ab cd"). An unclosed quote runs to the end of the line, and a
  // quoted empty pair still makes a word.
  const WordsCase cases[] = {
      {"", {}},
      {"prog", {"prog"}},
      {"prog a  b", {"prog", "a", "b"}},
      {"prog \t\r\n a \r\n", {"prog", "a"}},
      {"\"C:\\Program Files\\r.exe\" /p1", {"C:\\Program Files\\r.exe", "/p1"}},
      {"prog \"\"", {"prog", ""}},
      {"prog \"\"\"\"", {"prog", ""}},
      {"prog \"\" \"\"", {"prog", "", ""}},
      {"prog a\"b c\"d", {"prog", "ab cd"}},
      {"prog \" /p1 ,\t/s2 \"", {"prog", " /p1 ,\t/s2 "}},
      {"prog \"open to the end ", {"prog", "open to the end "}},
      {"prog \"", {"prog", ""}},
      // No escape character: a backslash before a quote is an ordinary character.
      {"prog /d\"C:\\x\\\" y", {"prog", "/dC:\\x\\", "y"}},
  };
  for (const auto& c : cases) EXPECT_EQ(CommandLineWords(c.line), c.words) << c.line;
}

struct ChoiceCase {
  std::string line;
  Opt argument;
};

TEST(OptionsArgument, FirstWordAfterProgramThatIsNoReservedSwitch) {
  // After the program's word, words that begin with "//" or with "--hb:" in any case are passed
  // over, even when quoted. "--hb" without a colon, a lone "/" and an empty word are all chosen.
  const ChoiceCase cases[] = {
      {"prog", N},
      {"", N},
      {"prog a b", "a"},
      {"prog //x /p1", "/p1"},
      {"prog --HB:foo --hB:bar /p1", "/p1"},
      {"prog --hb /p1", "--hb"},
      {"prog /p1 //x", "/p1"},
      {"prog //a --hb:b", N},
      {"prog / /p1", "/"},
      {"prog \"//x\" /p1", "/p1"},
      {"prog /p1, /s9600", "/p1,"},
      {"prog \"/p1, /s9600\"", "/p1, /s9600"},
      {"prog \"\" /p1", ""},
      {"//prog /p1", "/p1"},  // the first word is the program's whatever it looks like
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Show(ChooseOptionsArgument(CommandLineWords(c.line))), Show(c.argument)) << c.line;
  }
}

TEST(OptionsArgument, NativelyTheShellsWords) {
  // Where a raw line is kept, OptionsArgument would not use the words given to SetArguments; the
  // Windows process test covers that case.
  if (platform::RawCommandLine()) GTEST_SKIP() << "this platform keeps a raw command line";
  const char* argv[] = {"redevid", "//x", "--hb:y", "/p1, /s2", "/p3"};
  // Of five words, "//x" and "--hb:y" are passed over, so the shell word "/p1, /s2" comes back
  // whole. With a count of 1 only the program's word is left, which gives nil.
  platform::SetArguments(5, argv);
  EXPECT_EQ(Show(redevid::OptionsArgument()), "[/p1, /s2]");
  platform::SetArguments(1, argv);
  EXPECT_TRUE(redevid::OptionsArgument().IsNil());
}

TEST(HelpRequest, OnlyTheLetterAloneOrTheEmptyText) {
  // Only "h", "H" and the empty text count as a help request. Nil, a number, and text with any
  // other character, blanks included, do not.
  const std::pair<Value, bool> cases[] = {
      {"h", true},   {"H", true},   {"", true},       {Value(), false}, {"hh", false},
      {"h ", false}, {" h", false}, {"h,/p1", false}, {1, false},
  };
  for (const auto& [argument, help] : cases) {
    EXPECT_EQ(redevid::IsHelpRequest(argument), help)
        << (argument.IsText() ? argument.AsText() : std::string(1, argument.Kind()));
  }
  // The help form is a one-entry array holding "h".
  const Value form = redevid::HelpForm();
  ASSERT_EQ(form.AsArray().size(), 1u);
  EXPECT_EQ(form.AsArray()[0].AsText(), "h");
}

struct DecodeCase {
  Value argument;
  std::vector<Opt> entries;
};

void ExpectOptions(const Value& options, const std::vector<Opt>& expected,
                   const std::string& what) {
  const base::Array& got = options.AsArray();
  // The ASSERT ends the check before indexing when the size is wrong; expected must hold nine
  // entries.
  ASSERT_EQ(got.size(), 9u) << what;
  for (size_t i = 0; i < 9; ++i) {
    EXPECT_EQ(Show(got[i]), Show(expected[i])) << what << ", entry " << i + 1;
  }
}

TEST(DECODEPAR, SerialAndNetworkForms) {
  const std::vector<Opt> none(9, N);
  // Pieces split at "," or ";" and empty pieces are skipped. A later key overrides an earlier one
  // ("/p1,/p2" gives "2"). Keys are lower case and must start the piece, and a value keeps its
  // blanks. Serially, p,s,b,t,r,m,f,n,d fill entries 1 to 9 and /c is ignored. With a non-blank
  // /a, entry 1 is "TCP/IP" and entry 2 is the host. /p, /c and /m fill entries 3 to 5, with 5000
  // as the default for /c and /m; /m falls back to 5000 when blank. /n fills entries 6 and 8 and
  // /d fills entry 9.
  const DecodeCase cases[] = {
      {Value(), none},
      {"", none},
      {",;,;", none},
      {",,;/p1;;,/s9600,;", {"1", "9600", N, N, N, N, N, N, N}},
      {"/p1,/p2", {"2", N, N, N, N, N, N, N, N}},
      {"/p1,/p", {"", N, N, N, N, N, N, N, N}},
      {"/p", {"", N, N, N, N, N, N, N, N}},
      {"/P1", none},
      {"h,/p1", {"1", N, N, N, N, N, N, N, N}},
      {"/,/x1, /p1,p1,/", none},
      {"/s9600,/b8,/t1,/rN,/m300,/fX,/nN,/dLOGI,/p4",
       {"4", "9600", "8", "1", "N", "300", "X", "N", "LOGI"}},
      {" /p1 , /p 2 ", {N, N, N, N, N, N, N, N, N}},
      {"/p 2 ,/s	9600 ", {" 2 ", "	9600 ", N, N, N, N, N, N, N}},
      {"/d", {N, N, N, N, N, N, N, N, ""}},
      // A connection time-out and a host of blanks belong to no serial entry.
      {"/p1,/c5,/m 	,/a  ", {"1", N, N, N, N, " 	", N, N, N}},
      {"/a", none},
      {"/aHOST", {"TCP/IP", "HOST", N, "5000", "5000", N, N, N, N}},
      {"/aH,/c", {"TCP/IP", "H", N, "", "5000", N, N, N, N}},
      {"/aH,/m", {"TCP/IP", "H", N, "5000", "5000", N, N, N, N}},
      {"/aH,/m 7 ", {"TCP/IP", "H", N, "5000", " 7 ", N, N, N, N}},
      {"/aH,/m \r\n\t", {"TCP/IP", "H", N, "5000", "5000", N, N, N, N}},
      {"/aH,/m7", {"TCP/IP", "H", N, "5000", "7", N, N, N, N}},
      {"/a 10.0.0.1 ,/p9100,/c10,/m20,/nT,/dLOG,/s1,/b2,/t3,/r4,/f5",
       {"TCP/IP", " 10.0.0.1 ", "9100", "10", "20", "T", N, "T", "LOG"}},
  };
  for (const auto& c : cases) {
    ExpectOptions(DECODEPAR(c.argument), c.entries,
                  c.argument.IsText() ? c.argument.AsText() : "nothing");
  }
}

TEST(DECODEPAR, MalformedInputsEndWithNineEntries) {
  std::string binary;
  // Holds every byte from 1 to 255. The comma is byte 44, so "/p" followed by these bytes gives a
  // port of the first 43 bytes.
  for (int b = 1; b < 256; ++b) binary += static_cast<char>(b);
  std::string many;
  // Twenty thousand /p pieces: the last one, "/p19999", wins.
  for (int i = 0; i < 20000; ++i) many += "/p" + std::to_string(i) + ",;";
  const std::string huge_value = "/s" + std::string(1 << 20, 'x');
  const std::pair<std::string, Opt> cases[] = {
      {binary, N},     {"/p" + binary, binary.substr(0, 43)},  // up to the first ","
      {many, "19999"}, {std::string(100000, ','), N},         {huge_value, N},
  };
  for (const auto& [argument, port] : cases) {
    const Value options = DECODEPAR(argument);
    ASSERT_EQ(options.AsArray().size(), 9u);
    EXPECT_EQ(Show(options.AsArray()[0]), Show(port));
  }
  EXPECT_EQ(DECODEPAR(huge_value).AsArray()[1].AsText().size(), size_t{1} << 20);
  // The word count only checks that long runs of quotes and trailing blanks are split without
  // failing; the trailing blanks add no word.
  const std::string line = "prog " + std::string(50000, '"') + binary + std::string(70000, ' ');
  EXPECT_EQ(CommandLineWords(line).size(), 5u);
}

TEST(ISCHARNE, TextWithANonBlankCharacter) {
  // True only for text holding some character other than space, tab, CR or LF; \x01 counts as
  // non-blank. Every non-text value gives false.
  const std::pair<Value, bool> cases[] = {
      {Value(), false},   {5, false},  {true, false},  {"", false},
      {" \t\r\n", false}, {"a", true}, {" \ta", true}, {"\x01", true},
  };
  for (const auto& [value, expected] : cases) EXPECT_EQ(redevid::ISCHARNE(value), expected);
}

}  // namespace
