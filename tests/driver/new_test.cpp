// Making the driver object: what New reads, writes and names, and the folder it leaves current.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>

#include "base/text.h"
#include "driver_fixture.h"
#include "platform/automation.h"
#include "redevid/driver.h"
#include "redevid/version_strings.h"
#include "support/box_watcher.h"
#include "support/host.h"
#include "support/windows_files.h"

namespace drivertest {
namespace {

using redevid::TDePriDrvr;

// In the "all read" case, this file gives maz=T from STANDARD, the total from FOOTER, and CODE
// from DRIVER TEST. COMMENT 1 loses its first seven characters, giving "R/24/17".
const char kReceipt[] =
    "[HEADER]\r\nSTANDARD=MAZOVIA\r\nNIP=9990001122\r\nCOMMENT 1=ABCDEFGR/24/17\r\n"
    "[FOOTER]\r\nTOTAL=9.80\r\nCLERK=Till 2\r\n[DRIVER TEST]\r\nCODE=A17\r\n";

// Gives "unset" when all seven flags are nil and "false" when all are logical false; any other mix
// gives "mixed".
std::string Flags(const TDePriDrvr& d) {
  const Value* flags[] = {&d.ErrorDevice, &d.ErrorPrnOnln,   &d.ErrorPrnPap, &d.ErrorPrnErr,
                          &d.ErrorCRInTr, &d.ErrorCRNotFisk, &d.ErrorCMD};
  bool all_unset = true, all_false = true;
  for (const Value* f : flags) {
    all_unset = all_unset && f->IsNil();
    all_false = all_false && f->IsLogical() && !f->AsLogical();
  }
  return all_unset ? "unset" : all_false ? "false" : "mixed";
}

// What New left: error code, control kept, flags, receipt values, log name.
std::string State(const TDePriDrvr& d) {
  // "code=" appears twice: first ErrorCode, then the receipt's cCode.
  return "code=" + std::to_string(d.ErrorCode.AsInteger()) +
         " exist=" + (d.lDPExist.AsLogical() ? "T" : "F") +
         " control=" + (d.oDePri.IsObject() ? "T" : "F") + " flags=" + Flags(d) +
         " maz=" + (d.lCnvToMaz ? "T" : "F") + " total=" + d.cTotal + " code=" + d.cCode +
         " nip=" + d.cNIP + " clerk=" + d.cClerk + " nr=" + d.cNrSyst + " log=" + d.cLogName;
}

// setup fills the case's own folder. control chooses a simulated printer or nil for New. boxes is
// the count of message boxes New must show.
struct NewCase {
  const char* name;
  std::function<void(const testsupport::TempDir&)> setup;
  bool control;
  std::string state;
  bool status_written;
  size_t boxes;
};

TEST_F(DriverTest, StatesAfterNew) {
  namespace fs = std::filesystem;
  // These are the receipt fields of a driver whose New did not read PARAGON.INI.
  const std::string initial = " maz=F total=0 code= nip= clerk= nr= log=";
  const NewCase cases[] = {
      {"no control", [](auto& d) { d.Write("PARAGON.INI", kReceipt); }, false,
       "code=1001 exist=F control=F flags=unset" + initial, false, 0},
      {"STATUS.INI not openable",
       [](auto& d) {
         d.Write("PARAGON.INI", kReceipt);
         // A folder named STATUS.INI cannot be opened as a file. That gives code 1002 with the
         // flags still unset, and one box with DOS error 5. The code is padded to two characters,
         // so it shows as " 5".
         fs::create_directories(d.path() / "STATUS.INI");
         fs::create_directories(d.path() / "PARAGONY");
       },
       true, "code=1002 exist=T control=T flags=unset" + initial, false, 1},
      {"PARAGON.INI missing", [](auto&) {}, true,
       "code=1003 exist=T control=T flags=false" + initial, true, 0},
      {"PARAGON.INI a folder", [](auto& d) { fs::create_directories(d.path() / "PARAGON.INI"); },
       true, "code=1003 exist=T control=T flags=false" + initial, true, 0},
      {"all read",
       [](auto& d) {
         d.Write("PARAGON.INI", kReceipt);
         // PARAGONY must be a folder for a log name to be set. LOG inside it need not exist
         // beforehand.
         fs::create_directories(d.path() / "PARAGONY");
       },
       true,
       "code=0 exist=T control=T flags=false maz=T total=9.80 code=A17 nip=9990001122 "
       "clerk=Till 2 nr=R/24/17 log=PARAGONY\\LOG\\R$24$17.LOG",
       true, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The checks below find PARAGON.INI and STATUS.INI in this folder, so this is the folder New
    // works in.
    testsupport::TempDir folder;
    c.setup(folder);
    // Kept so the test can show that New only reads PARAGON.INI and never rewrites it.
    const std::string paragon_before = folder.Read("PARAGON.INI");
    const std::string working = CurrentFolder();
    // The watcher starts before New so that it catches any box New raises.
    testsupport::BoxWatcher boxes;
    TDePriDrvr driver;
    // New returns the driver itself. A nil log folder means the control is given none.
    TDePriDrvr& made = driver.New(c.control ? Printer() : Value(), Value());
    EXPECT_EQ(&made, &driver);
    EXPECT_EQ(State(driver), c.state);
    // STATUS.INI exists afterwards only when New wrote it or the case made it a folder.
    EXPECT_EQ(folder.Exists("STATUS.INI"),
              c.status_written || fs::is_directory(folder.path() / "STATUS.INI"));
    if (c.status_written) {
      EXPECT_EQ(Section("STATUS.INI", "DRIVER STATUS"),
                std::vector<std::string>{"VERSION=1.0.0.1 redevid"});
    }
    EXPECT_EQ(folder.Read("PARAGON.INI"), paragon_before);
    EXPECT_EQ(CurrentFolder(), working);
    // Boxes can appear after New returns, so this waits for the expected count, within a limit of
    // 2000.
    boxes.WaitFor(c.boxes, 2000);
    const auto seen = boxes.Seen();
    ASSERT_EQ(seen.size(), c.boxes);
    if (c.boxes) {
      EXPECT_EQ(seen[0].text, "Error opening a file INI. DOS ERROR:  5");
    }
  }
}

// A STATUS.INI that opens for the test but takes no key: as one that cannot be opened, with the
// code of the refused write, and the file as the last run left it.
void ExpectUnwritableStatusFile(const testsupport::TempDir& folder, const Value& printer,
                                const std::string& code) {
  // The status file must come out of New byte for byte as it went in.
  const std::string before = folder.Read("STATUS.INI");
  testsupport::BoxWatcher boxes;
  TDePriDrvr driver;
  driver.New(printer, Value());
  // This is the same state as when STATUS.INI is a folder: code 1002, flags unset, receipt fields
  // not read.
  EXPECT_EQ(State(driver),
            "code=1002 exist=T control=T flags=unset maz=F total=0 code= nip= clerk= nr= log=");
  // The failure shows only through ErrorCode and the box, not through the native code or the
  // message.
  EXPECT_TRUE(driver.ErrorNativeCode.IsNil());
  EXPECT_TRUE(driver.ErrorMessage.IsNil());
  boxes.WaitFor(1, 2000);
  const auto seen = boxes.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen[0].text, "Error opening a file INI. DOS ERROR: " + code);
  EXPECT_EQ(seen[0].title, "Information");
  EXPECT_EQ(folder.Read("STATUS.INI"), before);
  // No LOG folder is made even though the callers create PARAGONY first.
  EXPECT_FALSE(folder.Exists("PARAGONY/LOG"));
}

// A status file from an earlier run, whose bytes must survive a failed write.
const char kLastRun[] = "[DRIVER STATUS]\r\nVERSION=0.9\r\nERROR=0#0\r\n";

TEST_F(DriverTest, ReadOnlyStatusFile) {
  namespace fs = std::filesystem;
  testsupport::TempDir folder;
  folder.Write("PARAGON.INI", kReceipt);
  fs::create_directories(folder.path() / "PARAGONY");
  folder.Write("STATUS.INI", kLastRun);
  // Removing every write bit makes the file read-only.
  fs::permissions(folder.path() / "STATUS.INI",
                  fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // On Windows, an append open tests whether read-only is enforced. Elsewhere writable stays false
  // and the check runs.
  const bool writable =
      testsupport::OnWindows() && std::ofstream(folder.path() / "STATUS.INI", std::ios::app).good();
  if (!writable) ExpectUnwritableStatusFile(folder, Printer(), " 5");
  // Write permission comes back before GTEST_SKIP returns from the test, so the file is writable
  // again either way.
  fs::permissions(folder.path() / "STATUS.INI", fs::perms::owner_write, fs::perm_options::add);
  // Wine run by root writes read-only files all the same.
  if (writable) GTEST_SKIP() << "read-only files are writable here (Wine run by root)";
}

TEST_F(DriverTest, StatusFileHeldForReadingByAnotherProgram) {
  testsupport::TempDir folder;
  folder.Write("PARAGON.INI", kReceipt);
  folder.Write("STATUS.INI", kLastRun);
  // The file is held open for reading by this process. The driver's refused write then reports DOS
  // error 32.
  testsupport::FileHold hold(".\\STATUS.INI", true);
  if (!hold.Held()) GTEST_SKIP() << "no file can be held open for reading only here";
  ExpectUnwritableStatusFile(folder, Printer(), "32");
}

TEST_F(DriverTest, ReceiptValuesAsTheReaderGivesThem) {
  struct Case {
    std::string header;  // lines of [HEADER]
    bool maz;
    std::string nr;
    std::string log;  // between PARAGONY\LOG\ and .LOG
  };
  // STANDARD turns on the Mazovia conversion only for exactly MAZOVIA, case-sensitive, once blanks
  // and quotes are trimmed. The system number is COMMENT 1 minus its first seven characters,
  // keeping leading blanks and tabs but dropping trailing ones, and at most 15 characters long. An
  // absent, empty or seven-character comment gives an empty number.
  const Case cases[] = {
      {"", false, "", ""},
      {"COMMENT 1=\r\n", false, "", ""},
      {"COMMENT 1=PARAGON\r\n", false, "", ""},
      {"COMMENT 1=PARAGON 12/3 A.B\r\n", false, " 12/3 A.B", "12$3$A$B"},
      {"COMMENT 1=ABCDEFGR/24/1.5\r\n", false, "R/24/1.5", "R$24$1$5"},
      {"COMMENT 1=   PARAGON X\r\n", false, " X", "X"},
      {"COMMENT 1=1234567123456789012345XYZ\r\n", false, "123456789012345", "123456789012345"},
      {"COMMENT 1=1234567 a?%*:|<>\\\"b  \r\n", false, " a?%*:|<>\\\"b", "a$$$$$$$$$b"},
      {"COMMENT 1=1234567\tx \r\n", false, "\tx", "x"},
      // Names Windows opens as devices get a "$" in front.
      {"COMMENT 1=1234567COM1\r\n", false, "COM1", "$COM1"},
      {"COMMENT 1=1234567 nul \r\n", false, " nul", "$nul"},
      {"COMMENT 1=1234567Lpt0\r\n", false, "Lpt0", "$Lpt0"},
      {"COMMENT 1=1234567aux\r\n", false, "aux", "$aux"},
      {"COMMENT 1=1234567Con.txt\r\n", false, "Con.txt", "Con$txt"},
      {"COMMENT 1=1234567PRN\r\n", false, "PRN", "$PRN"},
      {"COMMENT 1=1234567COM10\r\n", false, "COM10", "COM10"},
      {"COMMENT 1=1234567CONS\r\n", false, "CONS", "CONS"},
      {"COMMENT 1=1234567CONIN$\r\n", false, "CONIN$", "$CONIN$"},
      {"COMMENT 1=1234567conout$\r\n", false, "conout$", "$conout$"},
      {"COMMENT 1=1234567CONIN\r\n", false, "CONIN", "CONIN"},
      {"STANDARD=mazovia\r\n", false, "", ""},
      {"STANDARD=Mazovia\r\n", false, "", ""},
      {"STANDARD=MAZOVIA1\r\n", false, "", ""},
      {"STANDARD=  MAZOVIA  \r\n", true, "", ""},
      {"STANDARD=\"MAZOVIA\"\r\n", true, "", ""},
  };
  // Made once in the fixture's folder and shared by every case, so each case yields a log name.
  std::filesystem::create_directories(dir.path() / "PARAGONY" / "LOG");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.header);
    // Each case rewrites PARAGON.INI with only a HEADER section.
    dir.Write("PARAGON.INI", "[HEADER]\r\n" + c.header);
    TDePriDrvr driver;
    driver.New(Printer(), Value());
    EXPECT_EQ(driver.lCnvToMaz, c.maz);
    EXPECT_EQ(driver.cNrSyst, c.nr);
    // The log name is the number trimmed, with '/', '.', blanks and each of ?%*:|<>\" turned into
    // '$'. An empty number gives ".LOG". Device names get a leading '$' whatever their case, but
    // longer names such as COM10, CONS and CONIN do not.
    EXPECT_EQ(driver.cLogName, "PARAGONY\\LOG\\" + c.log + ".LOG");
    // The name really is a file: the log lands in the folder, not on a device.
    EXPECT_EQ(driver.WriteToLog("K", "V"), 0);
    EXPECT_TRUE(dir.Exists("PARAGONY/LOG/" + c.log + ".LOG"));
  }
}

TEST_F(DriverTest, ReceiptLogFolder) {
  namespace fs = std::filesystem;
  struct Case {
    const char* name;
    std::function<void(const fs::path&)> setup;
    bool logged;
  };
  // A log name is set only when PARAGONY is a folder. A LOG folder is present by the time the log
  // is written, unless LOG is a file. A missing PARAGONY is never made.
  const Case cases[] = {
      {"no PARAGONY", [](const fs::path&) {}, false},
      {"PARAGONY a file", [](const fs::path& p) { std::ofstream(p / "PARAGONY") << "x"; }, false},
      {"PARAGONY without LOG", [](const fs::path& p) { fs::create_directories(p / "PARAGONY"); },
       true},
      {"PARAGONY with LOG",
       [](const fs::path& p) { fs::create_directories(p / "PARAGONY" / "LOG"); }, true},
      {"LOG a file",
       [](const fs::path& p) {
         fs::create_directories(p / "PARAGONY");
         std::ofstream(p / "PARAGONY" / "LOG") << "x";
       },
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir folder;
    // "ABCDEFG7" leaves the system number "7", so the log is 7.LOG.
    folder.Write("PARAGON.INI", "[HEADER]\r\nCOMMENT 1=ABCDEFG7\r\n[DRIVER TEST]\r\nCODE=X\r\n");
    c.setup(folder.path());
    const std::string working = CurrentFolder();
    TDePriDrvr driver;
    driver.New(Printer(), Value());
    EXPECT_EQ(CurrentFolder(), working);
    EXPECT_EQ(driver.cCode, "X");  // PARAGON.INI was found in the working folder
    EXPECT_EQ(driver.cLogName, c.logged ? "PARAGONY\\LOG\\7.LOG" : "");
    EXPECT_EQ(driver.IsLog(), c.logged);
    // WriteToLog returns 0 whether a log exists or not.
    EXPECT_EQ(driver.WriteToLog("STATUS_PRN", "Status drukarki "), 0);
    EXPECT_EQ(fs::is_regular_file(folder.path() / "PARAGONY" / "LOG" / "7.LOG"), c.logged);
    // c.name is a const char*, so it is compared as a std::string.
    if (c.name == std::string("no PARAGONY")) {
      EXPECT_FALSE(folder.Exists("PARAGONY"));
    }
  }
}

TEST_F(DriverTest, NoReceiptLogWhenTheStatusIsNotSound) {
  std::filesystem::create_directories(dir.path() / "PARAGONY");
  TDePriDrvr driver;
  // A nonzero LASTERROR counts as an unsound status. No log name is set and no LOG folder is made,
  // even though PARAGONY exists.
  driver.New(Printer("[after]\nmember=LASTERROR\ncall=0\nresult=integer:3\n"), Value());
  EXPECT_EQ(driver.cLogName, "");
  EXPECT_FALSE(dir.Exists("PARAGONY/LOG"));
}

TEST_F(DriverTest, LogFolderHandedToTheControlAsGiven) {
  namespace fs = std::filesystem;
  fs::create_directories(dir.path() / "logs" / "sub");
  // A Windows-style absolute path to the logs folder.
  const std::string absolute = CurrentFolder() + "\\logs";
  // Only a text naming an existing folder is handed on: relative, ".", with "..", or absolute.
  // Nil, empty text, a missing folder and an integer are not.
  const std::pair<Value, bool> cases[] = {
      {Value(), false},        {"", false}, {"missing", false},  {5, false},
      {"logs", true},          {".", true}, {"logs\\sub", true}, {"logs\\..\\logs", true},
      {Value(absolute), true},
  };
  for (const auto& [folder, handed] : cases) {
    // The trace shows the text, or the value's kind character when it is not text.
    SCOPED_TRACE(folder.IsText() ? folder.AsText() : std::string(1, folder.Kind()));
    // The journal is removed before each printer is made, so Calls sees only this case.
    fs::remove(dir.path() / "journal.txt");
    const std::string working = CurrentFolder();
    TDePriDrvr driver;
    const Value control = Printer();
    driver.New(control, folder);
    EXPECT_EQ(CurrentFolder(), working);
    const auto calls = Calls();
    const std::vector<std::string> puts = {"LOGFOLDERNAME put", "LOGTRANSMISSION put"};
    if (handed) {
      ASSERT_GE(calls.size(), 2u);
      // The two puts are the first calls on the control, before any status read.
      EXPECT_EQ(std::vector<std::string>(calls.begin(), calls.begin() + 2), puts);
      // The control holds the folder text exactly as given, unresolved.
      EXPECT_EQ(platform::Call(control, "LOGFOLDERNAME").AsText(), folder.AsText());
      EXPECT_TRUE(platform::Call(control, "LOGTRANSMISSION").AsLogical());
    } else {
      // When nothing is handed on, the first call, if any, is the LASTERROR read.
      EXPECT_EQ(calls.empty() ? "" : calls[0], "LASTERROR get");
    }
  }
}

// Every section of that name goes, in whatever case, however many a caller's own writer or a
// hand edit left; the others stay as they were.
TEST_F(DriverTest, DriverStatusStartsAgainOtherSectionsStay) {
  // The new section goes after all kept sections and holds only the VERSION line.
  const std::string fresh = "[DRIVER STATUS]\r\nVERSION=1.0.0.1 redevid\r\n";
  const std::pair<const char*, std::string> cases[] = {
      {"[OTHER]\r\nKEEP=1\r\n[DRIVER STATUS]\r\nERROR=5#0\r\nCODE=old\r\nFOREIGN=x\r\n"
       "[LAST]\r\nK=V\r\n",
       "[OTHER]\r\nKEEP=1\r\n[LAST]\r\nK=V\r\n" + fresh},
      {"[DRIVER STATUS]\r\nCODE=OLD1\r\n[CALLER]\r\nNR=3\r\n[driver status]\r\n"
       "ERROR DESCRIPTION=Operacja poprawna\r\nERROR=0#0\r\nCODE=OLD2\r\nXTRA=keep?\r\n",
       "[CALLER]\r\nNR=3\r\n" + fresh},
      {"[Driver Status]\r\nA=1\r\n[X]\r\nx=1\r\n[DRIVER STATUS]\r\nB=2\r\n[Y]\r\ny=1\r\n"
       "[driver STATUS]\r\nERROR=0#0\r\n",
       "[X]\r\nx=1\r\n[Y]\r\ny=1\r\n" + fresh},
  };
  dir.Write("PARAGON.INI", kReceipt);
  for (const auto& [before, after] : cases) {
    SCOPED_TRACE(before);
    dir.Write("STATUS.INI", before);
    TDePriDrvr driver;
    driver.New(Printer(), Value());
    EXPECT_EQ(driver.ErrorCode.AsInteger(), 0);
    // The whole file is compared, so the order of kept sections and their CRLF endings must stay
    // too.
    EXPECT_EQ(dir.Read("STATUS.INI"), after);
  }
}

TEST_F(DriverTest, VersionStringsThatAreNotTexts) {
  using Strings = std::vector<Value>;
  // New raises Fault 1/0 when there are fewer than six strings, or when the fourth or sixth is not
  // text. The other entries may be anything.
  const std::pair<Strings, std::string> cases[] = {
      {{"d", "c", "l", "2.0", "p", "int"}, "none"}, {{"d", "c", "l", Value(), "p", "int"}, "1/0"},
      {{"d", "c", "l", "2.0", "p", 7}, "1/0"},      {{}, "1/0"},  // no version block at all
      {{"d", "c", "l", "2.0", "p"}, "1/0"},
  };
  for (const auto& [strings, fault] : cases) {
    // A fresh folder per case, so no STATUS.INI from an earlier case can meet the check.
    testsupport::TempDir folder;
    // Replaces the fixture's strings for this driver only; the next test's constructor sets them
    // again.
    redevid::VersionStrings() = strings;
    TDePriDrvr driver;
    EXPECT_EQ(FaultOf([&] { driver.New(Printer(), Value()); }), fault);
    if (fault == "none") {
      EXPECT_EQ(Section("STATUS.INI", "DRIVER STATUS"),
                std::vector<std::string>{"VERSION=2.0 int"});
    }
  }
}

TEST_F(DriverTest, WriteToLog) {
  std::filesystem::create_directories(dir.path() / "PARAGONY" / "LOG");
  dir.Write("PARAGON.INI", "[HEADER]\r\nCOMMENT 1=1234567A1\r\n");
  TDePriDrvr driver;
  driver.New(Printer(), Value());
  ASSERT_EQ(driver.cLogName, "PARAGONY\\LOG\\A1.LOG");
  // The key is turned into Windows-1250 bytes before it is written.
  const std::string key = base::W1250("NAGŁÓWEK");
  EXPECT_EQ(driver.WriteToLog("STATUS_PRN", "Status drukarki "), 0);
  EXPECT_EQ(driver.WriteToLog(key, "one"), 0);
  EXPECT_EQ(driver.WriteToLog("STATUS_PRN", "again"), 0);
  // Keys land in a LOG section. Writing a key again replaces its value in place, so STATUS_PRN
  // stays first.
  EXPECT_EQ(Section("PARAGONY\\LOG\\A1.LOG", "LOG"),
            (std::vector<std::string>{"STATUS_PRN=again", key + "=one"}));

  // A log that cannot be opened: the box, nothing written, -1.
  testsupport::BoxWatcher boxes;
  // The log name is set by hand to a folder that does not exist.
  driver.cLogName = "PARAGONY\\GONE\\A1.LOG";
  EXPECT_EQ(driver.WriteToLog("K", "V"), -1);
  boxes.WaitFor(1, 2000);
  EXPECT_EQ(boxes.Seen().size(), 1u);
  // A failed write does not create the missing folder.
  EXPECT_FALSE(dir.Exists("PARAGONY/GONE"));

  // No log: nothing touched, 0.
  TDePriDrvr unlogged;
  // A driver never given New has no log, and WriteToLog returns 0 for it.
  EXPECT_EQ(unlogged.WriteToLog("K", "V"), 0);
  EXPECT_FALSE(unlogged.IsLog());
}

TEST_F(DriverTest, DIREXISTLeavesTheCurrentFolder) {
  std::filesystem::create_directories(dir.path() / "a" / "b");
  std::ofstream(dir.path() / "file") << "x";
  // Only existing folders give true. A file, a missing name, empty text, nil and a logical give
  // false.
  const std::pair<Value, bool> cases[] = {
      {"a", true},     {"a\\b", true}, {"a\\b\\..\\..", true}, {"file", false},
      {"nope", false}, {"", false},    {Value(), false},       {true, false},
  };
  const std::string working = CurrentFolder();
  for (const auto& [folder, exists] : cases) {
    EXPECT_EQ(redevid::DIREXIST(folder), exists);
    // DIREXIST leaves the current folder as it found it after every call.
    EXPECT_EQ(CurrentFolder(), working);
  }
}

}  // namespace
}  // namespace drivertest
