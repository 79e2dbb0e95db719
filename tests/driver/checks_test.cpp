// The printer and device checks: the flags, the receipt-log keys, the open-receipt retry.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/text.h"
#include "driver_fixture.h"
#include "platform/automation.h"
#include "redevid/driver.h"

namespace drivertest {
namespace {

using base::W1250;
using redevid::TDePriDrvr;
using Strings = std::vector<std::string>;

// The relative receipt-log path that the driver is expected to set; each check writes its findings
// into the LOG section of this file.
const char kLog[] = "PARAGONY\\LOG\\1.LOG";

// One DPGetStatus case: the simulator scenario, the expected result, the LOG section lines in
// UTF-8, and the number of ABORTRECEIPT calls expected in the journal.
struct CheckCase {
  const char* name;
  std::string scenario;
  bool result;
  Strings log;  // UTF-8
  int aborts;
};

TEST_F(DriverTest, DPGetStatus) {
  // Error texts A and B, which a failing call copies into the log line after "Err:".
  const std::string errors_ab =
      Answer("LASTERRORMESSAGE", "text:A") + Answer("LASTNATIVEERRORMESSAGE", "text:B");
  const CheckCase cases[] = {
      {"in order", "", true, {"STATUS_PRN=Status drukarki ", "STATUS_DVC=Status urządzenia "}, 0},
      {"paper",
       "[device]\npaperfault=true\n",
       false,
       {"STATUS_PRN=Status drukarki Err:  Papier"},
       0},
      {"off line, mechanism",
       "[device]\nonline=false\nmechanismfault=true\n",
       false,
       {"STATUS_PRN=Status drukarki Err:  OnLine Mechanizm lub program wewn."},
       0},
      {"flags not written back",
       "[device]\nwriteflags=false\n",
       false,
       {"STATUS_PRN=Status drukarki Err:  OnLine Papier Mechanizm lub program wewn."},
       0},
      {"printer call false",
       Answer("READDLESTATUS", "logical:false") + errors_ab,
       false,
       {"STATUS_PRN=Status drukarki Err: A B"},
       0},
      {"printer call false, no texts",
       Answer("READDLESTATUS", "logical:false"),
       false,
       {"STATUS_PRN=Status drukarki Err:  "},
       0},
      {"last receipt not correct",
       "[device]\nlastreceiptok=false\n",
       true,
       {"STATUS_PRN=Status drukarki ", "STATUS_DVC=Status urządzenia  Last trans."},
       0},
      {"last command not accepted",
       Answer("LASTCMDOK", "logical:false"),
       false,
       {"STATUS_PRN=Status drukarki ", "STATUS_DVC=Status urządzenia Err:  Ost. rozkaz"},
       0},
      {"device call false",
       Answer("REFRESH", "logical:false") + errors_ab,
       false,
       {"STATUS_PRN=Status drukarki ", "STATUS_DVC=Status urządzenia Err: A B"},
       0},
      // The aborted receipt is the last one, and it is not correct.
      {"receipt open",
       "[device]\nreceiptopen=true\n",
       true,
       {"STATUS_PRN=Status drukarki ", "STATUS_DVC=Status urządzenia  Last trans.",
        "PRZERWANIE=Przerwanie OK: "},
       1},
      {"receipt open, last command not accepted",
       "[device]\nreceiptopen=true\n" + Answer("LASTCMDOK", "logical:false"),
       false,
       {"STATUS_PRN=Status drukarki ", "STATUS_DVC=Status urządzenia Err:  Ost. rozkaz Last trans.",
        "PRZERWANIE=Przerwanie OK: "},
       1},
      {"receipt open, then a paper fault",
       "[device]\nreceiptopen=true\n[after p]\nmember=READDLESTATUS\ncall=2\nref2=logical:true\n",
       false,
       {"STATUS_PRN=Status drukarki Err:  Papier", "STATUS_DVC=Status urządzenia Err:  Trans. akt.",
        "PRZERWANIE=Przerwanie OK: "},
       1},
      {"receipt open, abort refused",
       "[device]\nreceiptopen=true\n" + Answer("ABORTRECEIPT", "logical:false") +
           "[after a]\nmember=ABORTRECEIPT\nlasterror=3\n",
       false,
       {"STATUS_PRN=Status drukarki ", "STATUS_DVC=Status urządzenia Err:  Trans. akt.",
        "PRZERWANIE=Przerwanie Error: "},
       1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The journal is removed so that Calls counts only this case's calls.
    std::filesystem::remove(dir.path() / "journal.txt");
    testsupport::TempDir folder;
    std::filesystem::create_directories(folder.path() / "PARAGONY");
    // With this folder and PARAGON.INI in place, New is expected to name the log kLog.
    folder.Write("PARAGON.INI", "[HEADER]\r\nCOMMENT 1=1234567 1\r\n");
    TDePriDrvr driver;
    driver.New(Printer(c.scenario), Value());
    ASSERT_EQ(driver.cLogName, kLog);
    platform::Call(driver.oDePri, "OPEN");
    EXPECT_EQ(driver.DPGetStatus(), c.result);
    // A key written anew rewrites the file, and the profile functions drop the blanks at the
    // end of the other lines then: a key alone keeps its value byte for byte.
    Strings log, got = Section(kLog, "LOG");
    // The expected lines are converted to Windows-1250, the bytes the file holds.
    for (const auto& line : c.log) log.push_back(W1250(line));
    ASSERT_EQ(got.size(), log.size());
    for (size_t i = 0; i < log.size(); ++i) {
      EXPECT_EQ(log.size() == 1 ? got[i] : base::TrimRightSpaces(got[i]),
                log.size() == 1 ? log[i] : base::TrimRightSpaces(log[i]));
    }
    const auto calls = Calls();
    // Only cases with an open receipt abort it, once each; their last line records whether the
    // abort succeeded.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "ABORTRECEIPT call"), c.aborts);
  }
}

TEST_F(DriverTest, ChecksCopyTheControlsErrors) {
  TDePriDrvr driver;
  // READDLESTATUS fails, the error numbers read back as 0, and only LASTERRORMESSAGE gives text.
  driver.New(Printer(Answer("READDLESTATUS", "logical:false") +
                     "[after e]\nmember=READDLESTATUS\nlasterror=0\nlastnativeerror=0\n" +
                     Answer("LASTERRORMESSAGE", "text:A")),
             Value());
  platform::Call(driver.oDePri, "OPEN");
  EXPECT_FALSE(driver.DPGetStatusPrinter());
  EXPECT_EQ(driver.ErrorCode.AsInteger(), 0);
  EXPECT_EQ(driver.ErrorMessage.AsText(), "A");
  EXPECT_EQ(driver.ErrorNativeMessage.AsText(), "");
  // ErrorDevice is set even though the error code is 0.
  EXPECT_TRUE(driver.ErrorDevice.AsLogical());
  // The printer flags keep their values after a failed call.
  EXPECT_FALSE(driver.ErrorPrnPap.AsLogical());
  // The journal shows the values passed by reference: false, true, true.
  EXPECT_NE(Journal().find("READDLESTATUS call (&L false, &L true, &L true)"), std::string::npos)
      << Journal();
}

TEST_F(DriverTest, ChecksWithTheStatusNotSound) {
  for (bool open_before : {false, true}) {
    TDePriDrvr driver;
    // LASTERROR answers 1, so every check reports an unsound status without going further.
    driver.New(Printer(Answer("LASTERROR", "integer:1")), Value());
    std::filesystem::create_directories(dir.path() / "PARAGONY" / "LOG");
    driver.cLogName = kLog;
    // ErrorCRInTr decides whether an abort is tried; when it is set, the control is asked
    // RECEIPTISOPEN exactly once.
    driver.ErrorCRInTr = open_before;
    std::filesystem::remove(dir.path() / "journal.txt");
    EXPECT_FALSE(driver.DPGetStatus());
    EXPECT_TRUE(driver.DPGetStatusPrinter());  // the negation of the device flag
    EXPECT_TRUE(driver.DPGetStatusCashReg());
    // No log file is written in either variant.
    EXPECT_FALSE(dir.Exists("PARAGONY/LOG/1.LOG"));
    const auto calls = Calls();
    // Only an abort asks the control anything beyond the error numbers.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "RECEIPTISOPEN get"), open_before ? 1 : 0);
  }
}

TEST_F(DriverTest, ChecksFaultOnValuesThatAreNotLogicals) {
  // Each scenario puts a value that is not a logical where a logical is read. The paired lines are
  // what the log holds when the fault comes; for example, the printer line is already written
  // before REFRESH answers nothing.
  const std::pair<std::string, Strings> cases[] = {
      {Answer("READDLESTATUS", "integer:1"), {}},
      {"[after r]\nmember=READDLESTATUS\nref2=integer:1\n", {}},
      {Answer("REFRESH", "nothing"), {"STATUS_PRN=Status drukarki "}},
      {Answer("LASTRECEIPTOK", "text:T"), {"STATUS_PRN=Status drukarki "}},
      {Answer("READDLESTATUS", "logical:false") + Answer("LASTERRORMESSAGE", "nothing"), {}},
  };
  for (const auto& [scenario, log] : cases) {
    SCOPED_TRACE(scenario);
    testsupport::TempDir folder;
    std::filesystem::create_directories(folder.path() / "PARAGONY" / "LOG");
    folder.Write("PARAGON.INI", "[HEADER]\r\nCOMMENT 1=1234567 1\r\n");
    TDePriDrvr driver;
    driver.New(Printer(scenario), Value());
    platform::Call(driver.oDePri, "OPEN");
    // Every case faults the same way, whichever answer has the wrong kind.
    EXPECT_EQ(FaultOf([&] { driver.DPGetStatus(); }), "1/0");
    // Without a log file the expectation is an empty list, which matches the cases that fault
    // before any line is written.
    EXPECT_EQ(folder.Exists("PARAGONY/LOG/1.LOG") ? Section(kLog, "LOG") : Strings{}, log);
  }
}

}  // namespace
}  // namespace drivertest
