// The receipt steps: open, lines (with the window's label), close, abort.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "base/text.h"
#include "driver_fixture.h"
#include "platform/automation.h"
#include "redevid/driver.h"
#include "toolkit/dispatch.h"
#include "toolkit/forms.h"

namespace drivertest {
namespace {

using base::W1250;
using redevid::TDePriDrvr;
using Strings = std::vector<std::string>;

// The log's name follows the COMMENT 1 key that Open writes ("1234567 1"); the TrsHdr test writes
// "1234567 2" and reads 2.LOG, so Open's assertion checks the name New derived from that key.
const char kLog[] = "PARAGONY\\LOG\\1.LOG";

// The main window and its label, as the entry procedure defines them.
class ReceiptTest : public DriverTest {
 protected:
  // The label l1 is defined between DEFINEWINDOW and ENDWINDOW with Win_1 as its parent, so
  // Label() and the tests' SETPROPERTY calls reach it by that pair of names; it starts empty,
  // which is what LineCase expects when no line was shown.
  ReceiptTest() {
    toolkit::DEFINEWINDOW("Win_1", "Sterownik", 0, 0, 400, 200, true);
    toolkit::DEFINELABEL("l1", "Win_1", 10, 10, "", true);
    toolkit::ENDWINDOW();
    // The receipt log is written under PARAGONY\LOG below the fixture's folder; the case loops
    // delete only LOG between cases and keep PARAGONY itself.
    std::filesystem::create_directories(dir.path() / "PARAGONY");
  }

  // A driver over a printer with an open port, its tax rates read and a receipt open.
  void Open(const std::string& scenario = "", const std::string& header = "",
            const std::string& sections = "") {
    // Keys passed as header land inside [HEADER] because they follow COMMENT 1's CR LF; sections
    // must bring their own bracketed name, as CloseReceipt's footer does. The file is written
    // before New, which reads it.
    dir.Write("PARAGON.INI", "[HEADER]\r\nCOMMENT 1=1234567 1\r\n" + header + sections);
    driver.New(Printer(scenario), Value());
    // An ASSERT inside a helper returns from Open only, skipping OPEN, the tax rates and the
    // header, while the calling test keeps running.
    ASSERT_EQ(driver.cLogName, kLog);
    // The port is opened before GetVAT reads the printer's rates into the driver's table, and
    // DPTrsHdr(0) then opens the receipt, so the tested steps find A=23, B=8, C=5, D=0 and E=-2
    // loaded and a receipt open.
    platform::Call(driver.oDePri, "OPEN");
    driver.GetVAT();
    driver.DPTrsHdr(0);
    // Deleting the journal after the set-up leaves Journal() and Calls() with the tested step's
    // calls alone, which CloseReceipt's ordered call lists depend on.
    std::filesystem::remove(dir.path() / "journal.txt");
  }
  std::string Label() const { return toolkit::GETPROPERTY("Win_1", "l1", "Value").AsText(); }
  std::string Log(const std::string& key) const {
    for (const auto& line : Section(kLog, "LOG")) {
      if (line.starts_with(key + "=")) return line.substr(key.size() + 1);
    }
    return "<none>";
  }
  bool Journaled(const std::string& text) const {
    // A plain substring search over the whole journal, so an expected argument list need only
    // appear inside one of its lines.
    return Journal().find(text) != std::string::npos;
  }

  // TEST_F builds a fresh fixture per test, but the case loops reuse it, so they assign a new
  // TDePriDrvr before each Open.
  TDePriDrvr driver;
};

struct LineCase {
  const char* name;
  // Copied into lCnvToMaz after Open, so only this line's texts go through the conversion.
  bool mazovia;
  // Value() here stands for an argument not given; a missing value, description or VAT makes the
  // step fault with 1/0 before anything reaches the printer.
  std::vector<Value> line;  // description, VAT, price, quantity, unit, value
  std::string result;       // "T", "F", "nothing" or the fault
  std::string sent;         // the journal's RECEIPTITEM arguments
  std::string label, log;   // label "" and log "<none>" when nothing happened
};

TEST_F(ReceiptTest, ReceiptItem) {
  // The "41 characters" case passes forty x's and a y; the journal, label and log all show the
  // forty x's alone, so a description is cut to its first 40 characters.
  const std::string forty(40, 'x');
  // Numbers go out as far as their text reads as one: "4,50" is sent as I 4 and "4.50" as F 4.5, "
  // +3" as I 3, "x" and "-" as I 0. VAT 23, 8, 5 and ZW become A, B, C and E; 7 matches no rate,
  // goes out as "|" and returns F. The log keeps each text as given, joined by "*", without the
  // unit.
  const LineCase cases[] = {
      {"worked example",
       false,
       {"Chleb", "5", "4,50", "2", "szt", "9,00"},
       "T",
       "(C \"Chleb\", C \"C\", I 4, I 2, C \"szt\", I 9)",
       "Chleb",
       "Wiersz OK: Chleb*C*4,50*2*9,00"},
      {"decimal points",
       false,
       {"Chleb", "5", "4.50", "2", "szt", "9.00"},
       "T",
       "(C \"Chleb\", C \"C\", F 4.5, I 2, C \"szt\", F 9.0)",
       "Chleb",
       "Wiersz OK: Chleb*C*4.50*2*9.00"},
      {"41 characters",
       false,
       {forty + "y", "23", "1", "1", "szt", "1"},
       "T",
       "(C \"" + forty + "\", C \"A\", I 1, I 1, C \"szt\", I 1)",
       forty,
       "Wiersz OK: " + forty + "*A*1*1*1"},
      {"empty description, no unit, no digits",
       false,
       {"", "ZW", "x", " +3", Value(), "-"},
       "T",
       "(C \"\", C \"E\", I 0, I 3, U, I 0)",
       "",
       "Wiersz OK: *E*x* +3*-"},
      {"Mazovia",
       true,
       {"\x86\x9C", "8", "1", "1", "\x86", "1"},
       "T",
       "(C \"\xB9\xA3\", C \"B\", I 1, I 1, C \"\x86\", I 1)",
       "\xB9\xA3",
       "Wiersz OK: \xB9\xA3*B*1*1*1"},
      {"no rate matches",
       false,
       {"Chleb", "7", "1", "1", "szt", "1"},
       "F",
       "(C \"Chleb\", C \"|\", I 1, I 1, C \"szt\", I 1)",
       "Chleb",
       "Wiersz Error: Chleb*|*1*1*1"},
      {"no value", false, {"Chleb", "5", "1", "1", "szt", Value()}, "1/0", "", "", "<none>"},
      {"no description", false, {Value(), "5", "1", "1", "szt", "1"}, "1/0", "", "", "<none>"},
      {"no VAT value", false, {"Chleb", Value(), "1", "1", "szt", "1"}, "1/0", "", "", "<none>"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.path() / "PARAGONY" / "LOG");
    // The label is reset because a faulting case never touches it and must read "" rather than the
    // previous case's description.
    toolkit::SETPROPERTY("Win_1", "l1", "Value", "");
    // A fresh driver for each case, since GetVAT adds to the table: a reused driver would hold the
    // five rates twice after the next Open.
    driver = TDePriDrvr();
    Open();
    // Set after Open, so the header step ran unconverted; in the Mazovia case the description
    // comes out converted in journal, label and log while the unit's byte is sent unchanged.
    driver.lCnvToMaz = c.mazovia;
    Value result;
    // FaultOf runs the step and gives "none" or the fault's code; the first argument 1 is the line
    // number, which names the log key LINIA_1.
    const std::string fault = FaultOf([&] {
      result =
          driver.DPReceiptItem(1, c.line[0], c.line[1], c.line[2], c.line[3], c.line[4], c.line[5]);
    });
    // One string per outcome so each case names it in a single field: a fault wins over the value,
    // and a nil result reads "nothing".
    EXPECT_EQ(fault != "none"      ? fault
              : result.IsNil()     ? "nothing"
              : result.AsLogical() ? "T"
                                   : "F",
              c.result);
    // An empty sent means no RECEIPTITEM call may appear at all, as for the three faulting cases.
    if (c.sent.empty()) {
      EXPECT_FALSE(Journaled("RECEIPTITEM")) << Journal();
    } else {
      EXPECT_TRUE(Journaled("RECEIPTITEM call " + c.sent)) << Journal();
    }
    EXPECT_EQ(Label(), c.label);
    EXPECT_EQ(Log("LINIA_1"), c.log);
  }
}

// With ErrorDevice set, StatusOk is false even though both error numbers are 0, so each gated step
// below returns nil.
TEST_F(ReceiptTest, StepsWithTheStatusNotSound) {
  Open();
  driver.ErrorDevice = true;
  toolkit::SETPROPERTY("Win_1", "l1", "Value", "before");
  // The header step is gated like the line and the close: it returns nil and sends no OPENRECEIPT.
  EXPECT_TRUE(driver.DPTrsHdr(0).IsNil());
  EXPECT_TRUE(driver.DPReceiptItem(1, "Chleb", "5", "1", "1", "szt", "1").IsNil());
  EXPECT_TRUE(driver.DPCloseReceipt().IsNil());
  // Only the status check's LAST... reads reach the printer; no receipt command follows a failed
  // check.
  for (const auto& call : Calls()) EXPECT_TRUE(call.starts_with("LAST")) << call;
  EXPECT_EQ(Label(), "before");
  // The LOG section still holds only the line Open's own DPTrsHdr wrote, whose value matches
  // "Nagłówek: " plus the ResultMsg text, here a single blank; the gated steps add no key.
  EXPECT_EQ(Section(kLog, "LOG"), Strings{W1250("NAGŁÓWEK=Nagłówek:  ")});
  // The abort has no gate.
  EXPECT_TRUE(driver.DPAbortReceipt().AsLogical());
  // The abort runs despite ErrorDevice and logs its outcome under PRZERWANIE.
  EXPECT_EQ(Log("PRZERWANIE"), "Przerwanie OK: ");
}

TEST_F(ReceiptTest, TrsHdr) {
  Open();
  // Key and value are compared in Windows-1250, the encoding the log is read back in.
  EXPECT_EQ(Log(W1250("NAGŁÓWEK")), W1250("Nagłówek:  "));
  // A second driver with its own COMMENT 1 ("1234567 2") writes 2.LOG, apart from the first
  // driver's 1.LOG.
  TDePriDrvr other;
  dir.Write("PARAGON.INI", "[HEADER]\r\nCOMMENT 1=1234567 2\r\n");
  // OPENRECEIPT answers the integer 5 and LASTERRORMESSAGE the text L, so the log reads "Nagłówek:
  // Błąd biblioteczny L " and the step returns the 5 itself.
  other.New(Printer(Answer("OPENRECEIPT", "integer:5") + Answer("LASTERRORMESSAGE", "text:L")),
            Value());
  EXPECT_EQ(other.DPTrsHdr(0).AsInteger(), 5);  // passed on untested
  EXPECT_EQ(Section("PARAGONY\\LOG\\2.LOG", "LOG"),
            Strings{W1250("NAGŁÓWEK=Nagłówek: Błąd biblioteczny L ")});
}

struct CloseCase {
  const char* name;
  // Passed to Open: header keys go inside [HEADER], sections such as [FOOTER] follow it.
  std::string scenario, header, sections;
  // Copied into lNIPCustomer after Open; the NIP is printed only when this is on and [HEADER]
  // holds a NIP key.
  bool nip_on;
  std::vector<Value> args;  // total, second, third
  std::string result;
  std::string log;
  Strings calls;  // the printer's calls after the status test, in order
};

// Every case sends these six in this order; PRINTCUSTOMERIDENTIFIER may come before them,
// FOOTERTEXTITEM and FINALIZERECEIPT after, as each case's with() shows.
TEST_F(ReceiptTest, CloseReceipt) {
  const Strings closed = {"CREATERECEIPTSUMMARY call", "AMOUNTS get", "ADD call",
                          "SYSTEMNUMBER put",          "ENDTYPE put", "CLOSERECEIPTEX2 call"};
  // Builds a case's expected list: the calls before the six, the six, then the calls after.
  auto with = [&](Strings before, Strings after) {
    Strings all = before;
    all.insert(all.end(), closed.begin(), closed.end());
    all.insert(all.end(), after.begin(), after.end());
    return all;
  };
  // TOTAL is the total used when none is given, and CLERK the footer text; without CLERK no
  // FOOTERTEXTITEM is sent.
  const std::string footer = "[FOOTER]\r\nTOTAL=15.00\r\nCLERK=Till 2\r\n";
  // An empty or blank total falls back to TOTAL 15.00, but "0" is kept; a second or third argument
  // that is no text logs as 0. A false CLOSERECEIPTEX2 returns F, logs Error and stops before the
  // footer; a false FOOTERTEXTITEM returns F, keeps the OK log and skips FINALIZERECEIPT; an
  // integer from FINALIZERECEIPT is returned as it stands.
  const CloseCase cases[] = {
      {"no total given",
       "",
       "",
       footer,
       false,
       {},
       "T",
       "Zakończenie OK: 15.00*0*0",
       with({}, {"FOOTERTEXTITEM call", "FINALIZERECEIPT call"})},
      {"total and texts given",
       "",
       "",
       footer,
       false,
       {"7", "a", "b"},
       "T",
       "Zakończenie OK: 7*a*b",
       with({}, {"FOOTERTEXTITEM call", "FINALIZERECEIPT call"})},
      {"blank total, texts not texts",
       "",
       "",
       footer,
       false,
       {" \t", 1, Value()},
       "T",
       "Zakończenie OK: 15.00*0*0",
       with({}, {"FOOTERTEXTITEM call", "FINALIZERECEIPT call"})},
      {"total 0 stays",
       "",
       "",
       footer,
       false,
       {"0"},
       "T",
       "Zakończenie OK: 0*0*0",
       with({}, {"FOOTERTEXTITEM call", "FINALIZERECEIPT call"})},
      {"NIP printed",
       "",
       "NIP=999\r\n",
       footer,
       true,
       {},
       "T",
       "Zakończenie OK: 15.00*0*0",
       with({"PRINTCUSTOMERIDENTIFIER call"}, {"FOOTERTEXTITEM call", "FINALIZERECEIPT call"})},
      {"NIP printing off",
       "",
       "NIP=999\r\n",
       footer,
       false,
       {},
       "T",
       "Zakończenie OK: 15.00*0*0",
       with({}, {"FOOTERTEXTITEM call", "FINALIZERECEIPT call"})},
      {"NIP printing on, no NIP",
       "",
       "",
       footer,
       true,
       {},
       "T",
       "Zakończenie OK: 15.00*0*0",
       with({}, {"FOOTERTEXTITEM call", "FINALIZERECEIPT call"})},
      {"close false",
       Answer("CLOSERECEIPTEX2", "logical:false"),
       "",
       footer,
       false,
       {},
       "F",
       "Zakończenie Error: 15.00*0*0",
       with({}, {})},
      {"no clerk",
       "",
       "",
       "[FOOTER]\r\nTOTAL=15.00\r\n",
       false,
       {},
       "T",
       "Zakończenie OK: 15.00*0*0",
       with({}, {"FINALIZERECEIPT call"})},
      {"footer false",
       Answer("FOOTERTEXTITEM", "logical:false"),
       "",
       footer,
       false,
       {},
       "F",
       "Zakończenie OK: 15.00*0*0",
       with({}, {"FOOTERTEXTITEM call"})},
      {"finalisation passed on",
       Answer("FINALIZERECEIPT", "integer:4"),
       "",
       footer,
       false,
       {},
       "4",
       "Zakończenie OK: 15.00*0*0",
       with({}, {"FOOTERTEXTITEM call", "FINALIZERECEIPT call"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(dir.path() / "PARAGONY" / "LOG");
    driver = TDePriDrvr();
    Open(c.scenario, c.header, c.sections);
    driver.lNIPCustomer = c.nip_on;
    std::vector<Value> args = c.args;
    // resize pads with empty Values, so {} calls DPCloseReceipt with three empty arguments and
    // {"0"} with one text and two empties.
    args.resize(3);
    Value result;
    const std::string fault =
        FaultOf([&] { result = driver.DPCloseReceipt(args[0], args[1], args[2]); });
    // Logical results read T or F and integers their number, so FINALIZERECEIPT's 4 shows as "4";
    // anything else is "other", which no case expects.
    EXPECT_EQ(fault != "none"      ? fault
              : result.IsLogical() ? (result.AsLogical() ? "T" : "F")
              : result.IsInteger() ? std::to_string(result.AsInteger())
                                   : "other",
              c.result);
    // The expected log text is UTF-8 in the source and compared in Windows-1250.
    EXPECT_EQ(Log("ZAKONCZENIE"), W1250(c.log));
    Strings calls = Calls();
    // The status check interleaves LAST... reads with the printer commands; dropping them leaves
    // the commands alone, in order.
    calls.erase(std::remove_if(calls.begin(), calls.end(),
                               [](const std::string& s) { return s.starts_with("LAST"); }),
                calls.end());
    EXPECT_EQ(calls, c.calls);
  }
}

TEST_F(ReceiptTest, CloseReceiptArguments) {
  // The NIP holds a raw byte, the clerk two, and TOTAL uses a decimal comma.
  Open("", "NIP=\x86\r\n", "[FOOTER]\r\nTOTAL=123,45\r\nCLERK=\x86\x9C\r\n");
  // Set directly, replacing whatever New left there.
  driver.cNrSyst = " 1\x86";
  driver.lCnvToMaz = true;
  driver.lNIPCustomer = true;
  // With no arguments the total falls back to TOTAL 123,45, which reaches ADD as I 123 because the
  // comma ends the number.
  EXPECT_TRUE(driver.DPCloseReceipt().AsLogical());
  // The NIP byte is sent unconverted even with lCnvToMaz on, while the system number and the clerk
  // below come out converted.
  EXPECT_TRUE(Journaled("PRINTCUSTOMERIDENTIFIER call (I 0, C \"\x86\")")) << Journal();
  EXPECT_TRUE(
      Journaled("ADD call (I 7, C \"Razem\", I 123, C \"" + W1250("Wartość paragonu") + "\")"))
      << Journal();
  EXPECT_TRUE(Journaled("SYSTEMNUMBER put (C \" 1\xB9\")")) << Journal();
  EXPECT_TRUE(Journaled("ENDTYPE put (I 3)")) << Journal();
  EXPECT_TRUE(Journaled("CLOSERECEIPTEX2 call (O Summary)")) << Journal();
  EXPECT_TRUE(Journaled("FOOTERTEXTITEM call (I 9, C \"\xB9\xA3\")")) << Journal();
  EXPECT_TRUE(Journaled("FINALIZERECEIPT call (I 0)")) << Journal();
}

TEST_F(ReceiptTest, AbortReceipt) {
  Open();
  // Open left a receipt open, so the abort sends ABORTRECEIPT and returns its true.
  EXPECT_TRUE(driver.DPAbortReceipt().AsLogical());
  EXPECT_EQ(Log("PRZERWANIE"), "Przerwanie OK: ");
  // No receipt open: nothing called, nothing logged.
  EXPECT_TRUE(driver.DPAbortReceipt().IsNil());
  // No LAST... reads: the abort asks RECEIPTISOPEN before acting and makes no status check, and
  // the second abort stops after that question.
  EXPECT_EQ(Calls(), (Strings{"RECEIPTISOPEN get", "ABORTRECEIPT call", "RECEIPTISOPEN get"}));
  // A second abort that finds a receipt open leaves its own value.
  driver.oDePri = Printer("[device]\nreceiptopen=true\n" + Answer("ABORTRECEIPT", "logical:false"));
  // The false answer comes back as F and overwrites PRZERWANIE with the Error text.
  EXPECT_FALSE(driver.DPAbortReceipt().AsLogical());
  EXPECT_EQ(Log("PRZERWANIE"), "Przerwanie Error: ");
  driver.oDePri = Printer("[device]\nreceiptopen=true\n" + Answer("ABORTRECEIPT", "integer:1"));
  // An integer answer cannot be taken as a logical: the abort faults with 1/0.
  EXPECT_EQ(FaultOf([&] { driver.DPAbortReceipt(); }), "1/0");
}

}  // namespace
}  // namespace drivertest
