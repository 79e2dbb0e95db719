// The profile operations as the INI module relies on them. The same cases run against the
// portable engine and, under Wine, against the Windows profile functions.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include "base/text.h"
#include "platform/profile.h"
#include "support/host.h"
#include "support/tempdir.h"

using platform::OptText;
using std::nullopt;
using std::string;

namespace {

// A relative name, so each case's TempDir folder decides which file is meant.
constexpr const char* kFile = ".\\T.INI";
const OptText kPath = string(kFile);

// A literal with the NULs it holds.
template <size_t N>
string L(const char (&s)[N]) {
  // Drops only the literal's own terminator, so any NULs written inside it stay in the string.
  return string(s, N - 1);
}

struct ReadCase {
  const char* name;
  std::optional<string> file;  // nullopt: no file
  // nullopt in any of these is passed on as an absent argument.
  OptText section, key, def;
  string expected;
};

TEST(Profile, ReadsAKey) {
  const string big(3000, 'x');
  const string nul = L("[A]\r\nk=a\0b\r\nj=2\r\n");
  // Section and key names match ignoring case and surrounding blanks. The value is trimmed of
  // blanks and Ctrl-Z but not of 0xA0, and loses one matching pair of quotes. An empty result
  // gives the default. In a file, the first matching section and the first matching key win, and
  // keys before any header are read with the section "". A NUL ends a value but not its line, and
  // a value is cut to 2047 characters.
  const ReadCase cases[] = {
      {"plain", "[A]\r\nk=v\r\n", "A", "k", "d", "v"},
      {"names ignore case", "[Header]\r\nKey=v\r\n", "HEADER", "kEY", "d", "v"},
      {"names asked with blanks", "[A]\r\nk=v\r\n", " A ", "\tk ", "d", "v"},
      {"blanks around name and value", "[A]\r\n  k  =  v v \t \r\n", "A", "k", "d", "v v"},
      {"blanks in the header line", "  [A]  \r\nk=v\r\n", "A", "k", "d", "v"},
      {"text after the header", "[A] note\r\nk=v\r\n", "A", "k", "d", "v"},
      {"double quotes", "[A]\r\nk=\"  q  \"\r\n", "A", "k", "d", "  q  "},
      {"single quotes", "[A]\r\nk='q'\r\n", "A", "k", "d", "q"},
      {"one pair only", "[A]\r\nk=\"\"q\"\"\r\n", "A", "k", "d", "\"q\""},
      {"unmatched quote", "[A]\r\nk=\"q\r\n", "A", "k", "d", "\"q"},
      {"quote inside", "[A]\r\nk=a\"b\"\r\n", "A", "k", "d", "a\"b\""},
      {"empty quotes", "[A]\r\nk=\"\"\r\n", "A", "k", "d", "d"},
      {"further =", "[A]\r\nk=a=b\r\n", "A", "k", "d", "a=b"},
      {"empty value", "[A]\r\nk=\r\n", "A", "k", "d", "d"},
      {"value of blanks", "[A]\r\nk=  \t \r\n", "A", "k", "d", "d"},
      {"missing key", "[A]\r\nk=v\r\n", "A", "j", "d", "d"},
      {"line without =", "[A]\r\nk\r\n", "A", "k", "d", "d"},
      {"missing section", "[A]\r\nk=v\r\n", "B", "k", "d", "d"},
      {"missing file", nullopt, "A", "k", "d", "d"},
      {"empty default", nullopt, "A", "k", "", ""},
      {"no default", nullopt, "A", "k", nullopt, ""},
      {"default as passed when it is blank", nullopt, "A", "k", "   ", " "},
      {"default loses trailing blanks", nullopt, "A", "k", "0  ", "0"},
      {"default loses its quotes", nullopt, "A", "k", "'d'", "d"},
      {"key of another section", "[A]\r\nx=1\r\n[B]\r\nk=2\r\n", "A", "k", "d", "d"},
      {"first of two keys", "[A]\r\nk=1\r\nK=2\r\n", "A", "k", "d", "1"},
      {"first of two sections", "[A]\r\nx=1\r\n[a]\r\nk=2\r\n", "A", "k", "d", "d"},
      {"text before the first section", "k=0\r\njunk\r\n[A]\r\nk=1\r\n", "A", "k", "d", "1"},
      {"keys before any section", "k=0\r\n[A]\r\n", "", "k", "d", "0"},
      {"CR line ends", "[A]\rk=1\rj=2", "A", "j", "d", "2"},
      {"LF line ends, no final", "[A]\nk=1\nj=2", "A", "j", "d", "2"},
      {"blank lines", "\r\n\r\n[A]\r\n\r\n\r\nk=1\r\n\r\n", "A", "k", "d", "1"},
      {"NUL ends a value", nul, "A", "k", "d", "a"},
      {"line after a NUL", nul, "A", "j", "d", "2"},
      {"long value cut to 2047", "[A]\r\nk=" + big + "\r\nj=2\r\n", "A", "k", "d",
       big.substr(0, 2047)},
      {"line after a long one", "[A]\r\nk=" + big + "\r\nj=2\r\n", "A", "j", "d", "2"},
      {"Ctrl-Z is a blank", "[A]\r\nk=\x1av\x1a\r\n", "A", "k", "d", "v"},
      {"no-break space is kept", "[A]\r\nk=\xa0v\xa0\r\n", "A", "k", "d", "\xa0v\xa0"},
  };
  for (const auto& c : cases) {
    // A fresh folder for each case, so no file is left over for the missing-file cases.
    testsupport::TempDir dir;
    if (c.file) dir.Write("T.INI", *c.file);
    EXPECT_EQ(platform::GetProfileString(c.section, c.key, c.def, kPath), c.expected) << c.name;
  }
}

struct WriteCase {
  const char* name;
  std::optional<string> file;
  enum { Set, DelKey, DelSection } op;
  OptText section, key, value;
  bool ok;
  std::optional<string> after;  // nullopt: no file afterwards
};

TEST(Profile, WritesAndDeletes) {
  const string big(3000, 'x');
  // Names match ignoring case, and a key is replaced in place in the first matching section only.
  // A new key goes after the last line of its section, comments included, and a new section goes
  // at the end of the file. The value loses its leading blanks only. Writing the value already
  // there leaves the file byte for byte. Any other change rewrites the whole file with CRLF ends,
  // no blank lines, and "k=1" instead of " k = 1 ". Deleting a missing key or section succeeds and
  // leaves the file, and with no file it creates none.
  const WriteCase cases[] = {
      {"new file", nullopt, WriteCase::Set, "A", "k", "v", true, "[A]\r\nk=v\r\n"},
      {"replace in place", "[A]\r\nk=1\r\nj=2\r\n", WriteCase::Set, "a", "K", "3", true,
       "[A]\r\nk=3\r\nj=2\r\n"},
      {"new key at the end of its section", "[A]\r\nk=1\r\n[B]\r\nx=1\r\n", WriteCase::Set, "A",
       "n", "v", true, "[A]\r\nk=1\r\nn=v\r\n[B]\r\nx=1\r\n"},
      {"new section at the end", "[A]\r\nk=1\r\n", WriteCase::Set, "B", "n", "v", true,
       "[A]\r\nk=1\r\n[B]\r\nn=v\r\n"},
      {"value loses leading blanks", "[A]\r\n", WriteCase::Set, "A", "k", "  v  ", true,
       "[A]\r\nk=v  \r\n"},
      {"empty value", "[A]\r\n", WriteCase::Set, "A", "k", "", true, "[A]\r\nk=\r\n"},
      {"the file is rewritten plainly", "\r\n[A]\r\n\r\n k = 1 \r\n\r\n[B]\n", WriteCase::Set, "A",
       "j", "2", true, "[A]\r\nk=1\r\nj=2\r\n[B]\r\n"},
      {"same value: file untouched", "[A]\r\n k = 1 \r\n", WriteCase::Set, "A", "k", "1", true,
       "[A]\r\n k = 1 \r\n"},
      {"other lines kept", "top\r\nt=1\r\n[A]\r\n;note\r\nbare\r\nk=1\r\n[A]\r\nk=2\r\n",
       WriteCase::Set, "A", "k", "3", true,
       "top\r\nt=1\r\n[A]\r\n;note\r\nbare\r\nk=3\r\n[A]\r\nk=2\r\n"},
      {"new key after the comments of its section", "[A]\r\nk=1\r\n;end\r\n", WriteCase::Set, "A",
       "n", "v", true, "[A]\r\nk=1\r\n;end\r\nn=v\r\n"},
      {"CR line ends", "[A]\rk=1\rj=2", WriteCase::Set, "A", "k", "3", true,
       "[A]\r\nk=3\r\nj=2\r\n"},
      {"NUL ends a line's text", L("[A]\r\nk=a\0b\r\nj=2\r\n"), WriteCase::Set, "A", "j", "3", true,
       "[A]\r\nk=a\r\nj=3\r\n"},
      {"long line kept whole", "[A]\r\nk=" + big + "\r\n", WriteCase::Set, "A", "j", "2", true,
       "[A]\r\nk=" + big + "\r\nj=2\r\n"},
      {"delete key", "[A]\r\nk=1\r\nj=2\r\n", WriteCase::DelKey, "a", "K", nullopt, true,
       "[A]\r\nj=2\r\n"},
      {"delete missing key", "[A]\r\n j = 2\r\n", WriteCase::DelKey, "A", "k", nullopt, true,
       "[A]\r\n j = 2\r\n"},
      {"delete key in a second section", "[A]\r\nx=1\r\n[A]\r\nk=2\r\n", WriteCase::DelKey, "A",
       "k", nullopt, true, "[A]\r\nx=1\r\n[A]\r\n"},
      {"delete key, missing file", nullopt, WriteCase::DelKey, "A", "k", nullopt, true, nullopt},
      {"delete section", "[A]\r\nk=1\r\n[S]\r\nx=1\r\ny=2\r\n[B]\r\nj=2\r\n", WriteCase::DelSection,
       "s", nullopt, "", true, "[A]\r\nk=1\r\n[B]\r\nj=2\r\n"},
      {"delete first of two sections", "[S]\r\nx=1\r\n[S]\r\ny=2\r\n", WriteCase::DelSection, "S",
       nullopt, "", true, "[S]\r\ny=2\r\n"},
      {"delete missing section", "[A]\r\n k = 1\r\n", WriteCase::DelSection, "S", nullopt, "", true,
       "[A]\r\n k = 1\r\n"},
      {"delete section, missing file", nullopt, WriteCase::DelSection, "S", nullopt, "", true,
       nullopt},
  };
  // Each case gets a fresh folder, runs one operation, then checks both the result and the file
  // left behind, or that there is none.
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    if (c.file) dir.Write("T.INI", *c.file);
    bool ok = false;
    switch (c.op) {
      case WriteCase::Set:
        ok = platform::WriteProfileString(c.section, c.key, c.value, kPath);
        break;
      case WriteCase::DelKey: ok = platform::DeleteProfileKey(c.section, c.key, kPath); break;
      case WriteCase::DelSection: ok = platform::DeleteProfileSection(c.section, kPath); break;
    }
    EXPECT_EQ(ok, c.ok) << c.name;
    if (c.after) {
      EXPECT_EQ(dir.Read("T.INI"), *c.after) << c.name;
    } else {
      EXPECT_FALSE(dir.Exists("T.INI")) << c.name;
    }
  }
}

// Windows folds the accented letters too; Wine folds only ASCII, so this runs natively.
TEST(Profile, PolishNamesIgnoreCase) {
  // OnWindows is true where the Windows profile functions are under test. W1250 gives the text in
  // code page 1250, so the names differ only in the case of their accented letters.
  if (testsupport::OnWindows()) GTEST_SKIP() << "Wine folds ASCII letters only";
  testsupport::TempDir dir;
  dir.Write("T.INI", base::W1250("[NAGŁÓWEK]\r\nŻÓŁW=1\r\n"));
  EXPECT_EQ(platform::GetProfileString(base::W1250("nagłówek"), base::W1250("żółw"), "d", kPath),
            "1");
}

TEST(Profile, RefusedWritesLeaveTheFile) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  dir.Write("RO.INI", "[A]\r\nk=1\r\n");
  // Removes every write bit so that writes to the file are refused.
  fs::permissions(dir.path() / "RO.INI",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // Wine run by root writes read-only files all the same.
  const bool read_only_holds =
      !testsupport::OnWindows() || !std::ofstream(dir.path() / "RO.INI", std::ios::app);
  fs::create_directory(dir.path() / "D.INI");
  const struct {
    const char* file;
    const char* value;
  } cases[] = {{".\\RO.INI", "1"}, {".\\D.INI", "d"}, {".\\NO\\T.INI", "d"}};
  for (const auto& c : cases) {
    // Skips the read-only case, picked out by its value "1", when read-only does not hold.
    if (!read_only_holds && c.value == string("1")) continue;
    EXPECT_FALSE(platform::WriteProfileString("A", "k", "2", string(c.file))) << c.file;
    EXPECT_FALSE(platform::DeleteProfileSection("A", string(c.file))) << c.file;
    EXPECT_EQ(platform::GetProfileString("A", "k", "d", string(c.file)), c.value) << c.file;
  }
  if (read_only_holds) {
    EXPECT_EQ(dir.Read("RO.INI"), "[A]\r\nk=1\r\n");
  }
  // The failed write into NO must not create that folder.
  EXPECT_FALSE(dir.Exists("NO"));
  // Gives back the write bit so that the file can be removed with the folder.
  fs::permissions(dir.path() / "RO.INI", fs::perms::owner_write, fs::perm_options::add);
}

TEST(Profile, WritesThenReads) {
  testsupport::TempDir dir;
  ASSERT_TRUE(platform::WriteProfileString("S", "one", "1", kPath));
  ASSERT_TRUE(platform::WriteProfileString("S", "two", "\"2\"", kPath));
  // "s" and "ONE" match the first write ignoring case, so this replaces "1" with "11" and adds no
  // new key.
  ASSERT_TRUE(platform::WriteProfileString("s", "ONE", "11", kPath));
  ASSERT_TRUE(platform::WriteProfileString("T", "x", "y", kPath));
  EXPECT_EQ(platform::GetProfileString("S", "one", "", kPath), "11");
  EXPECT_EQ(platform::GetProfileString("S", "two", "", kPath), "2");
  // Section names come NUL-separated, each one followed by a NUL.
  EXPECT_EQ(platform::GetProfileSectionNames(kPath), L("S\0T\0"));
  ASSERT_TRUE(platform::DeleteProfileSection("S", kPath));
  EXPECT_EQ(platform::GetProfileString("S", "one", "gone", kPath), "gone");
  // Deleting S removes its header and every key, leaving only T.
  EXPECT_EQ(dir.Read("T.INI"), "[T]\r\nx=y\r\n");
}

// Windows' profile functions take a full path of fewer than 260 characters: beyond it they
// miss the file, with no error, and every key reads as its default. The portable engine has no
// such limit.
TEST(Profile, TheReachOfAFullPath) {
  namespace fs = std::filesystem;
  testsupport::TempDir dir;
  const struct {
    size_t chars;  // of the file's full path
    int error;     // on Windows
    const char* value;
  } cases[] = {{259, 0, "1"}, {260, 206, "d"}};
  for (const auto& c : cases) {
    const fs::path file = testsupport::PathOfLength(dir.path(), c.chars);
    fs::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary) << "[A]\r\nk=1\r\n";
    // The name is given relative to the file's own folder while its full path keeps the set
    // length; the folder is left again at the end of each case.
    fs::current_path(file.parent_path());
    const string name = ".\\" + file.filename().string();
    const bool windows = testsupport::OnWindows();
    EXPECT_EQ(platform::ProfilePathError(name), windows ? c.error : 0) << c.chars;
    EXPECT_EQ(platform::GetProfileString("A", "k", "d", name), windows ? c.value : "1") << c.chars;
    fs::current_path(dir.path());
  }
}

struct ListCase {
  const char* name;
  std::optional<string> file;
  // When this is nullopt, the section names are listed instead of a section's lines.
  OptText section;  // nullopt: list the section names
  string expected;
};

TEST(Profile, Listings) {
  const ListCase cases[] = {
      {"names in file order", "[HEADER]\r\nk=1\r\n[FOOTER]\r\n[POSITION1]\r\n", nullopt,
       L("HEADER\0FOOTER\0POSITION1\0")},
      {"names of two sections alike", "[A]\r\n[b]\r\n[a]\r\n", nullopt, L("A\0b\0a\0")},
      {"names trimmed", "[ A ]\r\n[]\r\n[B]\r\n", nullopt, L("A\0B\0")},
      {"no sections", "k=1\r\n", nullopt, ""},
      {"names, missing file", nullopt, nullopt, ""},
      {"lines of a section",
       "[A]\r\n k = 1 \r\nbare\r\n;note\r\nq=\"x\"\r\nd=a=b\r\n[B]\r\nz=1\r\n", "a",
       L("k=1\0bare\0q=\"x\"\0d=a=b\0")},
      {"only the first of two sections", "[A]\r\nk=1\r\n[A]\r\nj=2\r\n", "A", L("k=1\0")},
      {"empty section", "[A]\r\n[B]\r\nk=1\r\n", "A", ""},
      {"missing section", "[A]\r\nk=1\r\n", "C", ""},
      {"section, missing file", nullopt, "A", ""},
  };
  for (const auto& c : cases) {
    testsupport::TempDir dir;
    if (c.file) dir.Write("T.INI", *c.file);
    const string got = c.section ? platform::GetProfileSection(c.section, kPath)
                                 : platform::GetProfileSectionNames(kPath);
    EXPECT_EQ(got, c.expected) << c.name;
  }
}

// Lists longer than the first room (36000 and 42002 characters here) come whole.
TEST(Profile, ListingsAreWholeHoweverLong) {
  testsupport::TempDir dir;
  // Each line entry "K1xxxx=v" with its NUL takes 9 characters, so 4000 of them make 36000. Each
  // name "S1xxxx" with its NUL takes 7, so 6000 names plus "A" and its NUL make 42002.
  string file = "[A]\r\n", lines, sections = L("A\0");
  for (int i = 0; i < 4000; ++i) {
    const string n = "K" + std::to_string(10000 + i);
    file += n + "=v\r\n";
    lines += n + L("=v\0");
  }
  for (int i = 0; i < 6000; ++i) {
    file += "[S" + std::to_string(10000 + i) + "]\r\n";
    sections += "S" + std::to_string(10000 + i) + L("\0");
  }
  dir.Write("T.INI", file);
  EXPECT_EQ(platform::GetProfileSection("A", kPath), lines);
  EXPECT_EQ(platform::GetProfileSectionNames(kPath), sections);
}

}  // namespace
