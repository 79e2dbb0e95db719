// File and folder functions, on both builds.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "base/text.h"
#include "platform/files.h"
#include "support/host.h"
#include "support/tempdir.h"
#include "support/windows_files.h"

namespace fs = std::filesystem;

namespace {

// Changes only slashes into backslashes, the form platform::CurrentFolder gives; for example
// /tmp/d becomes \tmp\d.
std::string WindowsStyle(const fs::path& p) {
  std::string s = p.string();
  for (char& c : s) {
    if (c == '/') c = '\\';
  }
  return s;
}

// Each test gets a fresh temporary folder, dir_, holding PLAIN.INI, HIDDEN.INI and a folder named
// FOLDER.INI. The file functions are checked against a folder that bears a file's name.
class Files : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_.Write("PLAIN.INI", "[A]\r\n");
    dir_.Write("HIDDEN.INI", "[A]\r\n");
    // hidden_ records whether the hidden attribute could be set. Where it could not, the cases for
    // HIDDEN.INI are skipped.
    hidden_ = testsupport::MakeHiddenFile(".\\HIDDEN.INI");
    fs::create_directory(dir_.path() / "FOLDER.INI");
  }
  bool hidden_ = false;
  testsupport::TempDir dir_;
};

TEST_F(Files, PlainFileTestAndTestOpen) {
  // Each case gives a path, whether IsPlainFile accepts it, and the code TestOpenFile returns. The
  // hidden file opens with 0 but is not plain, the folder gives 5, a missing file 2, and a missing
  // folder in the path 3.
  const struct {
    const char* path;
    bool plain;
    int open_error;
  } cases[] = {
      {".\\PLAIN.INI", true, 0},   {"PLAIN.INI", true, 0},      {".\\plain.ini", true, 0},
      {".\\HIDDEN.INI", false, 0}, {".\\FOLDER.INI", false, 5}, {".\\MISSING.INI", false, 2},
      {".\\NO\\X.INI", false, 3},
  };
  for (const auto& c : cases) {
    // Names match without regard to case only on Windows, and only there can a file be hidden.
    const std::string path = c.path;
    if (!testsupport::OnWindows() && path == ".\\plain.ini") continue;
    if (!hidden_ && path == ".\\HIDDEN.INI") continue;
    EXPECT_EQ(platform::IsPlainFile(c.path), c.plain) << c.path;
    EXPECT_EQ(platform::TestOpenFile(c.path), c.open_error) << c.path;
  }
}

TEST_F(Files, TestWriteFile) {
  const struct {
    const char* path;
    int error;
  } cases[] = {
      {".\\PLAIN.INI", 0}, {".\\FOLDER.INI", 5}, {".\\MISSING.INI", 2}, {".\\NO\\X.INI", 3}};
  for (const auto& c : cases) EXPECT_EQ(platform::TestWriteFile(c.path), c.error) << c.path;
  // TestWriteFile only probes. PLAIN.INI keeps its content, and the failed probe on MISSING.INI
  // does not create it.
  EXPECT_EQ(dir_.Read("PLAIN.INI"), "[A]\r\n");
  EXPECT_FALSE(dir_.Exists("MISSING.INI"));
}

TEST_F(Files, SystemFileCountsAsMissing) {
  dir_.Write("SYS.INI", "[A]\r\n");
  // Skipped where the system attribute cannot be set. A system file is refused by IsPlainFile, yet
  // TestOpenFile still opens it with 0.
  if (!testsupport::MakeSystemFile(".\\SYS.INI")) GTEST_SKIP() << "no system attribute here";
  EXPECT_FALSE(platform::IsPlainFile(".\\SYS.INI"));
  EXPECT_EQ(platform::TestOpenFile(".\\SYS.INI"), 0);
}

TEST_F(Files, CreateEmptyFile) {
  dir_.Write("FULL.INI", "something");
  dir_.Write("SYS.INI", "[A]\r\n");
  // system records whether the attribute was set; the SYS.INI case runs only then.
  const bool system = testsupport::MakeSystemFile(".\\SYS.INI");
  const struct {
    const char* path;
    int error;
    bool run;
  } cases[] = {
      {".\\NEW.INI", 0, true},
      {".\\FULL.INI", 0, true},
      {".\\FOLDER.INI", 5, true},
      {".\\NO\\X.INI", 3, true},
      // Refused as Windows refuses them (Wine would replace them), and left as they are.
      {".\\HIDDEN.INI", 5, hidden_},
      {".\\SYS.INI", 5, system},
  };
  for (const auto& c : cases) {
    if (!c.run) continue;
    EXPECT_EQ(platform::CreateEmptyFile(c.path), c.error) << c.path;
    if (c.error == 0) {
      // c.path + 2 skips the leading ".\", giving the name inside dir_. FULL.INI is cut from its 9
      // bytes to 0, and NEW.INI is created empty.
      EXPECT_EQ(fs::file_size(dir_.path() / std::string(c.path + 2)), 0u) << c.path;
    }
  }
  if (hidden_) {
    EXPECT_EQ(dir_.Read("HIDDEN.INI"), "[A]\r\n");
  }
  if (system) {
    EXPECT_EQ(dir_.Read("SYS.INI"), "[A]\r\n");
  }
}

TEST_F(Files, Folders) {
  const std::string here = platform::CurrentFolder();
  EXPECT_EQ(here, WindowsStyle(fs::current_path()));
  // Everything after the first backslash; for example C:\T\D gives T\D.
  std::string no_drive = here.substr(here.find('\\') + 1);
  EXPECT_EQ(platform::CurrentFolderNoDrive(), no_drive);

  EXPECT_EQ(platform::MakeFolder("SUB"), 0);
  // A second MakeFolder with the same name returns 183, and a folder under a missing parent
  // returns 3.
  EXPECT_EQ(platform::MakeFolder("SUB"), 183);
  EXPECT_EQ(platform::MakeFolder("NO\\SUB"), 3);
  // A trailing backslash is accepted, and the new current folder is here with \SUB appended.
  EXPECT_TRUE(platform::ChangeFolder("SUB\\"));
  EXPECT_EQ(platform::CurrentFolder(), here + "\\SUB");
  EXPECT_TRUE(platform::ChangeFolder(here));
  int error = 0;
  EXPECT_FALSE(platform::ChangeFolder("MISSING", &error));
  EXPECT_EQ(error, 2);
  // A file cannot be entered as a folder. The code is only required to be nonzero, and after both
  // failures the current folder is still here.
  EXPECT_FALSE(platform::ChangeFolder("PLAIN.INI", &error));
  EXPECT_NE(error, 0);
  EXPECT_EQ(platform::CurrentFolder(), here);
}

// A folder whose name holds letters beyond Windows-1250 is entered again by its own name (its
// Windows-1250 form would hold "?" for them and lead nowhere).
TEST_F(Files, ANotedFolderIsEnteredAgainWhateverItsName) {
  const std::string utf8 = "kasa_Ж Ñandú";
  // On the Windows build the path is built from a u8string, so std::filesystem reads its bytes as
  // UTF-8 and not in the ANSI code page.
  const fs::path folder =
      dir_.path() / (testsupport::OnWindows() ? fs::path(std::u8string(utf8.begin(), utf8.end()))
                                              : fs::path(utf8));
  fs::create_directory(folder);
  fs::current_path(folder);
  const platform::NotedFolder noted = platform::NoteCurrentFolder();
  ASSERT_TRUE(platform::ChangeFolder(".."));
  EXPECT_TRUE(platform::ReturnToFolder(noted));
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder));
  // An empty NotedFolder leads nowhere: the return fails and the current folder stays as it was.
  EXPECT_FALSE(platform::ReturnToFolder({}));
  EXPECT_TRUE(fs::equivalent(fs::current_path(), folder));
}

// Names with Polish letters, as the program gets them (Windows-1250). Under Wine they need the
// locale pl_PL.UTF-8: without it Wine keeps the code page but fails every such name with 2.
TEST_F(Files, PolishLettersInNames) {
  const std::string folder = base::W1250("Kasa Łódź"), file = base::W1250("Żółć.INI");
  ASSERT_EQ(platform::MakeFolder(folder), 0)
      << "a name with Polish letters fails: is the locale pl_PL.UTF-8 generated (tools/setup.sh)?";
  ASSERT_TRUE(platform::ChangeFolder(folder));
  EXPECT_EQ(platform::CreateEmptyFile(".\\" + file), 0);
  EXPECT_TRUE(platform::IsPlainFile(".\\" + file));
  EXPECT_EQ(platform::TestOpenFile(".\\" + file), 0);
  // The folder name at the end of the current path comes back in the same Windows-1250 form it was
  // made with.
  EXPECT_TRUE(platform::CurrentFolderNoDrive().ends_with(folder));
  EXPECT_TRUE(platform::ChangeFolder(".."));
}

TEST_F(Files, FileSizeAndFreeRoom) {
  dir_.Write("TEN.INI", "0123456789");
  // FileSize gives 0 for a folder and for any path that names no file, the same as for an empty
  // file. PLAIN.INI holds the 5 bytes of "[A]\r\n".
  const std::pair<const char*, uint64_t> cases[] = {
      {".\\TEN.INI", 10},   {"TEN.INI", 10},       {".\\PLAIN.INI", 5},
      {".\\FOLDER.INI", 0}, {".\\MISSING.INI", 0}, {".\\NO\\X.INI", 0},
  };
  for (const auto& [path, size] : cases) EXPECT_EQ(platform::FileSize(path), size) << path;
  // FreeRoom must report a value, and a value above zero; an empty optional fails the test.
  const std::optional<uint64_t> room = platform::FreeRoom();
  ASSERT_TRUE(room.has_value());
  EXPECT_GT(*room, 0u);
}

}  // namespace
