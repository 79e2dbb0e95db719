// The status test and the outcome: StatusOk, ResultMsg, ErrorToMsg and WriteStatus.
#include <gtest/gtest.h>

#include <filesystem>

#include "base/text.h"
#include "driver_fixture.h"
#include "platform/automation.h"
#include "redevid/driver.h"
#include "support/box_watcher.h"

namespace drivertest {
namespace {

using base::W1250;
using redevid::TDePriDrvr;
using Strings = std::vector<std::string>;

// StatusOk reads LASTERROR first; a nil or nonzero answer ends it with false, and a text or
// logical answer faults with 1/0, each without reading LASTNATIVEERROR. Only a zero, integer or
// float, leads on to LASTNATIVEERROR, and true needs that to be zero as well and ErrorDevice
// false.
TEST_F(DriverTest, StatusOk) {
  struct Case {
    std::string scenario;
    bool device;
    std::string result;  // "T", "F" or the fault
    Strings calls;
  };
  // The reads a case expects: both when LASTERROR was zero, first when its answer alone decided.
  const Strings both = {"LASTERROR get", "LASTNATIVEERROR get"};
  const Strings first = {"LASTERROR get"};
  const Case cases[] = {
      {"", false, "T", both},
      {"", true, "F", both},
      {Answer("LASTERROR", "nothing"), false, "F", first},
      {Answer("LASTERROR", "integer:5"), false, "F", first},
      {Answer("LASTERROR", "integer:-1"), false, "F", first},
      {Answer("LASTERROR", "float:0"), false, "T", both},
      {Answer("LASTERROR", "text:0"), false, "1/0", first},
      {Answer("LASTERROR", "logical:false"), false, "1/0", first},
      {Answer("LASTNATIVEERROR", "nothing"), false, "F", both},
      {Answer("LASTNATIVEERROR", "integer:3"), true, "F", both},
      {Answer("LASTNATIVEERROR", "text:"), false, "1/0", both},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.scenario);
    // Each case's journal starts empty, so Calls() shows this case's reads alone.
    std::filesystem::remove(dir.path() / "journal.txt");
    // No New here; oDePri and ErrorDevice are set by hand.
    TDePriDrvr driver;
    driver.oDePri = Printer(c.scenario);
    driver.ErrorDevice = c.device;
    bool ok = false;
    std::string fault = FaultOf([&] { ok = driver.StatusOk(); });
    EXPECT_EQ(fault == "none" ? (ok ? "T" : "F") : fault, c.result);
    EXPECT_EQ(Calls(), c.calls);
  }
}

TEST_F(DriverTest, StatusOkWithUnsetFlagsAfterStatusFileFailed) {
  // A folder named STATUS.INI cannot be opened as the status file, and New ends with ErrorCode
  // 1002.
  std::filesystem::create_directories(dir.path() / "STATUS.INI");
  const std::pair<std::string, std::string> cases[] = {
      {"", "1/0"},
      {Answer("LASTERROR", "integer:2"), "none"},
      {Answer("LASTNATIVEERROR", "integer:2"), "none"},
  };
  for (const auto& [scenario, fault] : cases) {
    testsupport::BoxWatcher boxes;
    TDePriDrvr driver;
    driver.New(Printer(scenario), Value());
    // Guards the premise: New must have met the STATUS.INI folder.
    ASSERT_EQ(driver.ErrorCode.AsInteger(), 1002);
    bool ok = false;
    // A healthy printer makes StatusOk fault with 1/0, while a nonzero LASTERROR or
    // LASTNATIVEERROR ends it with false and no fault; ok stays false either way.
    EXPECT_EQ(FaultOf([&] { ok = driver.StatusOk(); }), fault);
    EXPECT_FALSE(ok);
    // One message box per pass over the status file that cannot be opened; the watcher is made
    // before New so it sees that box.
    boxes.WaitFor(1, 2000);
  }
}

// ResultMsg is the library part, a blank, then the printer part: a non-blank text gets its prefix,
// "Błąd biblioteczny X" or "Błąd kasy Y", while an empty or blank text stays as it is, so " \t"
// and "\r\n" give " \t \r\n". A non-text answer faults with 1/0.
TEST_F(DriverTest, ResultMsg) {
  struct Case {
    // Scenario answers with their type prefix; "\\t" and "\\r\\n" in the scenario stand for a tab
    // and a CR LF, as the expected text shows.
    std::string library, printer;  // scenario values
    std::string text;
  };
  const Case cases[] = {
      {"text:", "text:", " "},
      {"text:X", "text:", W1250("Błąd biblioteczny X ")},
      {"text:", "text:Y", W1250(" Błąd kasy Y")},
      {"text:X", "text:Y", W1250("Błąd biblioteczny X Błąd kasy Y")},
      {"text: \\t", "text:\\r\\n", " \t \r\n"},
      {"nothing", "text:", "1/0"},
      {"text:", "integer:0", "1/0"},
  };
  for (const auto& c : cases) {
    TDePriDrvr driver;
    driver.oDePri = Printer(Answer("LASTERRORMESSAGE", c.library) +
                            Answer("LASTNATIVEERRORMESSAGE", c.printer));
    std::string text;
    const std::string fault = FaultOf([&] { text = driver.ResultMsg(); });
    EXPECT_EQ(fault == "none" ? text : fault, c.text) << c.library << " " << c.printer;
  }
}

// The outcome in STATUS.INI: the description follows the error numbers, and a device flag
// with both numbers 0 is reported as a device error rather than as success. After a receipt
// found open was aborted, only the flags of the pass that stopped the run are named; a flag the
// second pass did not read again keeps its value but is not named.
TEST_F(DriverTest, WriteStatusOutcome) {
  struct Case {
    const char* name;
    std::string scenario;
    std::vector<Value TDePriDrvr::*> flags;  // set to true after New
    std::string description, pair;
    bool checks = false;  // the flags come from the status checks instead
  };
  // A device that reports a receipt open; the later sections script the second pass of the status
  // checks.
  const std::string open = "[device]\nreceiptopen=true\n";
  // Library and printer messages, so a library or printer error describes both texts.
  const std::string errors =
      Answer("LASTERRORMESSAGE", "text:lib") + Answer("LASTNATIVEERRORMESSAGE", "text:drk");
  // The ERROR pair is LASTERROR#LASTNATIVEERROR, a float 7 written as 7; a device error with both
  // numbers 0 writes -1#0 and names each set flag after "Błąd urządzenia:". Flags without
  // ErrorDevice count for nothing, and a library error outranks the device flag.
  const Case cases[] = {
      {"clean", "", {}, "Operacja poprawna", "0#0"},
      {"library error",
       Answer("LASTERROR", "integer:5") + errors,
       {},
       "Błąd biblioteczny: lib Błąd drukarki: drk",
       "5#0"},
      {"printer error, empty texts",
       Answer("LASTNATIVEERROR", "integer:-3"),
       {},
       "Błąd biblioteczny:  Błąd drukarki: ",
       "0#-3"},
      {"floating-point number",
       Answer("LASTERROR", "float:7") + errors,
       {},
       "Błąd biblioteczny: lib Błąd drukarki: drk",
       "7#0"},
      {"paper",
       "",
       {&TDePriDrvr::ErrorDevice, &TDePriDrvr::ErrorPrnPap},
       "Błąd urządzenia: Papier",
       "-1#0"},
      {"every flag",
       "",
       {&TDePriDrvr::ErrorDevice, &TDePriDrvr::ErrorPrnOnln, &TDePriDrvr::ErrorPrnPap,
        &TDePriDrvr::ErrorPrnErr, &TDePriDrvr::ErrorCMD, &TDePriDrvr::ErrorCRInTr,
        &TDePriDrvr::ErrorCRNotFisk},
       "Błąd urządzenia: OnLine Papier Mechanizm lub program wewn. Ost. rozkaz Trans. akt.",
       "-1#0"},
      {"device flag alone", "", {&TDePriDrvr::ErrorDevice}, "Błąd urządzenia:", "-1#0"},
      {"flags without the device flag",
       "",
       {&TDePriDrvr::ErrorCRInTr, &TDePriDrvr::ErrorPrnPap},
       "Operacja poprawna",
       "0#0"},
      {"device flag and a library error",
       Answer("LASTERROR", "integer:5") + errors,
       {&TDePriDrvr::ErrorDevice, &TDePriDrvr::ErrorPrnPap},
       "Błąd biblioteczny: lib Błąd drukarki: drk",
       "5#0"},
      {"receipt open, then a paper fault",
       open + "[after p]\nmember=READDLESTATUS\ncall=2\nref2=logical:true\n",
       {},
       "Błąd urządzenia: Papier",
       "-1#0",
       true},
      {"receipt open, then the last command not accepted",
       open + "[after c]\nmember=LASTCMDOK\ncall=2\nresult=logical:false\n",
       {},
       "Błąd urządzenia: Ost. rozkaz",
       "-1#0",
       true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempDir folder;
    // Each case's PARAGON.INI supplies CODE=A17, which WriteStatus carries into STATUS.INI after
    // the pair.
    folder.Write("PARAGON.INI", "[DRIVER TEST]\r\nCODE=A17\r\n");
    TDePriDrvr driver;
    driver.New(Printer(c.scenario), Value());
    // Set after New, so these values replace whatever New gave the flags.
    for (auto flag : c.flags) driver.*flag = true;
    if (c.checks) {
      // The scripted cases need the port open; DPGetStatus then meets the open receipt, runs its
      // checks a second time and returns false on the scripted fault.
      platform::Call(driver.oDePri, "OPEN");
      EXPECT_FALSE(driver.DPGetStatus());
    }
    EXPECT_EQ(driver.ErrorToMsg(), W1250(c.description));
    driver.WriteStatus();
    driver.WriteStatus();  // the same three keys afresh
    // The section keeps four keys after two writes: VERSION, already there, and the three keys
    // rewritten in place rather than added again.
    EXPECT_EQ(Section("STATUS.INI", "DRIVER STATUS"),
              (Strings{"VERSION=1.0.0.1 redevid", "ERROR DESCRIPTION=" + W1250(c.description),
                       "ERROR=" + c.pair, "CODE=A17"}));
  }
}

TEST_F(DriverTest, WriteStatusFaultsAndUnopenableFile) {
  {
    // An error number that is no number cannot make the pair: nothing is written.
    testsupport::TempDir folder;
    TDePriDrvr driver;
    // With LASTERROR nil the pair cannot be built, so WriteStatus faults with 1/0 before writing
    // its keys and only the VERSION already there remains.
    driver.New(Printer(Answer("LASTERROR", "nothing")), Value());
    EXPECT_EQ(FaultOf([&] { driver.WriteStatus(); }), "1/0");
    EXPECT_EQ(Section("STATUS.INI", "DRIVER STATUS"), Strings{"VERSION=1.0.0.1 redevid"});
  }
  {
    testsupport::TempDir folder;
    TDePriDrvr driver;
    driver.New(Printer(), Value());
    // New's STATUS.INI is replaced by a folder of that name, so WriteStatus cannot open it: no
    // fault, one message box instead.
    std::filesystem::remove(folder.path() / "STATUS.INI");
    std::filesystem::create_directories(folder.path() / "STATUS.INI");
    testsupport::BoxWatcher boxes;
    EXPECT_EQ(FaultOf([&] { driver.WriteStatus(); }), "none");
    boxes.WaitFor(1, 2000);
    EXPECT_EQ(boxes.Seen().size(), 1u);
  }
}

}  // namespace
}  // namespace drivertest
