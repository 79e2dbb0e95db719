/*
 * Drives the fiscal printer simulator through its automation object, the same way the program
 * does. The tests cover a full receipt, name lookup in any case, refusals with their error numbers
 * and texts, the amount range, and scenario files that preset the device, replace results or raise
 * faults. They also cover creation by ProgID. Each test builds a Sim, which writes the scenario
 * into a fresh temporary folder and wraps the printer. Calls then go through platform::Call and
 * Put, and the journal and printout files the printer writes are read back to check the effect.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>

#include "base/fault.h"
#include "base/text.h"
#include "platform/automation.h"
#include "platform/late_bound.h"
#include "platform/progid_registry.h"
#include "sim/printer.h"
#include "sim/scenario.h"
#include "support/fault.h"
#include "support/tempdir.h"

using base::Value;
using platform::Arg;
using platform::Call;

namespace {

// A printer with its journal and printout in a fresh folder, reached through the native
// automation object.
struct Sim {
  // Holds the scenario, journal and printout files, so tests do not see each other's output.
  testsupport::TempDir dir;
  // Stays nil when NewPrinter refuses the scenario.
  Value printer;

  // An empty scenario writes no file and leaves the scenario path empty, so the printer starts
  // with its defaults.
  explicit Sim(const std::string& scenario = "") {
    sim::Settings settings{"", (dir.path() / "journal.txt").string(),
                           (dir.path() / "printout.txt").string()};
    if (!scenario.empty()) {
      dir.Write("scenario.ini", scenario);
      settings.scenario_path = (dir.path() / "scenario.ini").string();
    }
    auto target = sim::NewPrinter(settings);
    // A null target means the scenario was refused or could not be read.
    if (target)
      printer = Value(std::static_pointer_cast<base::Object>(platform::WrapTarget(target)));
  }
  // Covers calls without by-reference arguments; tests that need them build Arg vectors and call
  // Call directly.
  Value operator()(std::string_view member, std::initializer_list<Value> args = {}) {
    return Call(printer, member, args);
  }
  // An unwritten file reads as empty, so tests can compare it without checking for it first.
  std::string Journal() const { return dir.Exists("journal.txt") ? dir.Read("journal.txt") : ""; }
  std::string Printout() const {
    return dir.Exists("printout.txt") ? dir.Read("printout.txt") : "";
  }
  // Builds a summary with one amount line carrying the given total, system number "S/1" and end
  // type 3. The total is printed as "SUMA PLN" and the system number as "Nr systemowy".
  Value Summary(double total) {
    Value summary = (*this)("CREATERECEIPTSUMMARY");
    Call(Call(summary, "AMOUNTS"), "ADD", {7, "Razem", total, base::W1250("Wartość paragonu")});
    platform::Put(summary, "SYSTEMNUMBER", "S/1");
    platform::Put(summary, "ENDTYPE", 3);
    return summary;
  }
};

using testsupport::FaultOf;

TEST(Simulator, ReceiptOfTheWorkedExample) {
  Sim p;
  EXPECT_TRUE(p("OPEN").AsLogical());

  // Each Arg is a value plus a by-reference flag; the printer writes its results back into the
  // by-reference values.
  std::vector<Arg> flags{{false, true}, {true, true}, {true, true}};
  EXPECT_TRUE(Call(p.printer, "READDLESTATUS", flags).AsLogical());
  // The flags come back true, false, false whatever was passed in.
  EXPECT_TRUE(flags[0].value.AsLogical());
  EXPECT_FALSE(flags[1].value.AsLogical());
  EXPECT_FALSE(flags[2].value.AsLogical());
  EXPECT_TRUE(p("REFRESH").AsLogical());
  EXPECT_TRUE(p("LASTCMDOK").AsLogical());
  EXPECT_FALSE(p("RECEIPTISOPEN").AsLogical());

  // The printer hands back its own filled-in info object in the by-reference argument.
  p("REFRESHPRINTERINFO");
  // The blank object shows that READPRINTERINFO fills in the object it hands back in the argument,
  // not the one passed.
  const Value blank = p("CREATEPRNINFO");
  std::vector<Arg> info{{blank, true}, {0, false}};
  Call(p.printer, "READPRINTERINFO", info);
  ASSERT_TRUE(info[0].value.IsObject());
  EXPECT_EQ(Call(Call(blank, "TAXRATES"), "ASSTRING").AsText(), "");
  EXPECT_EQ(Call(Call(info[0].value, "TAXRATES"), "ASSTRING").AsText(),
            "1: 0: A: 23,00\r\n2: 0: B: 8,00\r\n3: 0: C: 5,00\r\n4: 0: D: 0,00\r\n5: 0: E: "
            "-2,00\r\n");

  p("OPENRECEIPT");
  EXPECT_TRUE(p("RECEIPTISOPEN").AsLogical());
  // The given value 9 is printed as is, although 4 x 2 = 8, because no line-value check is
  // switched on by default.
  EXPECT_TRUE(p("RECEIPTITEM", {"Chleb", "C", 4, 2, "szt", 9}).AsLogical());
  // An empty unit prints no unit, so the line reads "Mleko 2 x 2,50".
  EXPECT_TRUE(p("RECEIPTITEM", {"Mleko", "A", 2.5, 2, Value(), 5.0}).AsLogical());
  p("PRINTCUSTOMERIDENTIFIER", {0, "1234567890"});
  // The total of 14 equals 9 + 5, the two line values.
  EXPECT_TRUE(p("CLOSERECEIPTEX2", {p.Summary(14)}).AsLogical());
  EXPECT_TRUE(p("FOOTERTEXTITEM", {9, "Kasjer 1"}).AsLogical());
  EXPECT_TRUE(p("FINALIZERECEIPT", {0}).AsLogical());
  EXPECT_FALSE(p("RECEIPTISOPEN").AsLogical());
  EXPECT_TRUE(p("LASTRECEIPTOK").AsLogical());
  EXPECT_EQ(p("LASTERROR").AsInteger(), 0);
  EXPECT_EQ(p("LASTNATIVEERROR").AsInteger(), 0);
  p("CLOSE");

  EXPECT_EQ(p.Printout(),
            "PARAGON FISKALNY\n"
            "Chleb 2 szt x 4,00 = 9,00 C\n"
            "Mleko 2 x 2,50 = 5,00 A\n"
            "NIP nabywcy: 1234567890\n"
            "SUMA PLN 14,00\n"
            "Nr systemowy: S/1\n"
            "Kasjer 1\n"
            "KONIEC PARAGONU\n");
  const std::string journal = p.Journal();
  EXPECT_NE(journal.find("Printer.OPEN call () -> L true\n"), std::string::npos) << journal;
  EXPECT_NE(journal.find("Printer.READDLESTATUS call (&L false, &L true, &L true) refs (&L true, "
                         "&L false, &L false) -> L true\n"),
            std::string::npos);
  EXPECT_NE(journal.find("Printer.READPRINTERINFO call (&O PrinterInfo, I 0) refs (&O "
                         "PrinterInfo, I 0) -> L true\n"),
            std::string::npos);
  EXPECT_NE(journal.find("Printer.RECEIPTITEM call (C \"Mleko\", C \"A\", F 2.5, I 2, U, F 5.0) "
                         "-> L true\n"),
            std::string::npos);
  EXPECT_NE(journal.find("Summary.ENDTYPE put (I 3) -> ok\n"), std::string::npos);
  EXPECT_NE(journal.find("TaxRates.ASSTRING get () -> C \"1: 0: A: 23,00\\r\\n2:"),
            std::string::npos);
}

TEST(Simulator, NamesMatchRegardlessOfCase) {
  Sim p;
  // Names are matched in any case; the default port name is COM1.
  for (const char* name : {"PortName", "portname", "PORTNAME", "pOrTnAmE"}) {
    EXPECT_EQ(p(name).AsText(), "COM1") << name;
  }
  // Puts match names in any case too.
  platform::Put(p.printer, "portConfigString", "Speed=19200");
  EXPECT_EQ(p("PORTCONFIGSTRING").AsText(), "Speed=19200");
}

// Each case uses a fresh printer. A closed port gives error 2 with no native error. Refusals by an
// open port give error 1, with native 1 for a line outside a receipt, 3 for an unknown or
// unprogrammed tax letter and 4 for a failed value check.
TEST(Simulator, RefusalsSetTheErrorNumbersAndTexts) {
  struct Case {
    const char* name;
    const char* scenario;
    bool open_port, open_receipt;
    Value letter, value;
    int64_t error, native;
    const char* native_text;
  } cases[] = {
      {"port closed", "", false, false, "A", 8, 2, 0, ""},
      {"line before open", "", true, false, "A", 8, 1, 1, "Paragon nie jest otwarty"},
      {"unknown tax letter", "", true, true, "|", 8, 1, 3, "Nieznana stawka podatku"},
      {"letter not programmed", "[taxrates]\ntext=1: 0: A: 23,00\r\n", true, true, "B", 8, 1, 3,
       "Nieznana stawka podatku"},
      {"value off, unchecked", "", true, true, "A", 9, 0, 0, ""},
      {"value off, checked", "[checks]\nlinevalue=true\n", true, true, "A", 9, 1, 4,
       "Błędna wartość pozycji"},
      {"value to the grosz", "[checks]\nlinevalue=true\n", true, true, "A", 8.004, 0, 0, ""},
  };
  // The "letter not programmed" scenario programs only letter A, so B is refused. In "value to the
  // grosz", 8.004 passes the check against 4 x 2 = 8 because it matches to the grosz.
  for (const auto& c : cases) {
    Sim p(c.scenario);
    if (c.open_port) p("OPEN");
    if (c.open_receipt) p("OPENRECEIPT");
    const bool ok = p("RECEIPTITEM", {"Chleb", c.letter, 4, 2, "szt", c.value}).AsLogical();
    EXPECT_EQ(ok, c.error == 0) << c.name;
    EXPECT_EQ(p("LASTCMDOK").AsLogical(), c.error == 0) << c.name;
    EXPECT_EQ(p("LASTERROR").AsInteger(), c.error) << c.name;
    EXPECT_EQ(p("LASTNATIVEERROR").AsInteger(), c.native) << c.name;
    EXPECT_EQ(p("LASTNATIVEERRORMESSAGE").AsText(), base::W1250(c.native_text)) << c.name;
    // The general error message is empty just when there is no error.
    EXPECT_EQ(p("LASTERRORMESSAGE").AsText().empty(), c.error == 0) << c.name;
  }
}

// A total of 8.001 against a line of 8 passes either way. A total of 9 is refused with native
// error 5 only when the total check is on.
TEST(Simulator, TotalCheckOnlyWhenSwitchedOn) {
  for (bool checked : {false, true}) {
    Sim p(checked ? "[checks]\ntotal=true\n" : "");
    p("OPEN");
    p("OPENRECEIPT");
    p("RECEIPTITEM", {"Chleb", "C", 4, 2, "szt", 8});
    EXPECT_EQ(p("CLOSERECEIPTEX2", {p.Summary(8.001)}).AsLogical(), true);
    // Abort clears the first receipt so the second close starts from one line again.
    p("ABORTRECEIPT");
    p("OPENRECEIPT");
    p("RECEIPTITEM", {"Chleb", "C", 4, 2, "szt", 8});
    EXPECT_EQ(p("CLOSERECEIPTEX2", {p.Summary(9)}).AsLogical(), !checked);
    EXPECT_EQ(p("LASTNATIVEERROR").AsInteger(), checked ? 5 : 0);
  }
}

// Amounts outside the range give native error 7 whether or not checks are on. The refused command
// must leave the receipt unchanged.
TEST(Simulator, AmountBeyondTheRangeIsRefused) {
  const double huge = 9999999999999999999.0;
  const char* const checked = "[checks]\nlinevalue=true\ntotal=true\n";
  using Act = std::function<Value(Sim&)>;
  // Builds an act that sends one receipt line with the given price, quantity and value.
  auto line = [](Value price, Value quantity, Value value) -> Act {
    return [=](Sim& p) { return p("RECEIPTITEM", {"X", "A", price, quantity, "", value}); };
  };
  auto close = [](double amount) -> Act {
    return [=](Sim& p) { return p("CLOSERECEIPTEX2", {p.Summary(amount)}); };
  };
  struct Case {
    const char* name;
    const char* scenario;
    Act act;
    int64_t native;
    const char* native_text;
  } cases[] = {
      {"huge value", "", line(4, 2, huge), 7, "Kwota poza zakresem"},
      {"huge price", "", line(huge, 1, 8), 7, "Kwota poza zakresem"},
      {"huge negative value", checked, line(4, 2, -huge), 7, "Kwota poza zakresem"},
      {"infinite price", "", line(std::numeric_limits<double>::infinity(), 2, 8), 7,
       "Kwota poza zakresem"},
      {"a grosz beyond", "", line(1e12, 1, 1e12), 7, "Kwota poza zakresem"},
      {"product beyond, checked", checked, line(999999999999.99, 1e10, 8), 4,
       "Błędna wartość pozycji"},
      {"huge summary amount", checked, close(huge), 7, "Kwota poza zakresem"},
      {"huge negative summary amount", "", close(-huge), 7, "Kwota poza zakresem"},
  };
  for (const auto& c : cases) {
    Sim p(c.scenario);
    p("OPEN");
    p("OPENRECEIPT");
    EXPECT_FALSE(c.act(p).AsLogical()) << c.name;
    EXPECT_FALSE(p("LASTCMDOK").AsLogical()) << c.name;
    EXPECT_EQ(p("LASTERROR").AsInteger(), 1) << c.name;
    EXPECT_EQ(p("LASTNATIVEERROR").AsInteger(), c.native) << c.name;
    EXPECT_EQ(p("LASTNATIVEERRORMESSAGE").AsText(), base::W1250(c.native_text)) << c.name;
    // The refusal changed nothing: the receipt takes a line and closes on that line alone.
    EXPECT_TRUE(p("RECEIPTITEM", {"Chleb", "C", 4, 2, "szt", 8}).AsLogical()) << c.name;
    EXPECT_TRUE(p("CLOSERECEIPTEX2", {p.Summary(8)}).AsLogical()) << c.name;
    // Only the good line is printed and there is no footer, since the receipt is never finalized.
    EXPECT_EQ(p.Printout(),
              "PARAGON FISKALNY\nChleb 2 szt x 4,00 = 8,00 C\nSUMA PLN 8,00\nNr systemowy: S/1\n")
        << c.name;
  }
}

// Both checks are on; the three lines sum to 999999999999.99, which matches the summary total.
TEST(Simulator, AmountsAtTheEdgeOfTheRange) {
  Sim p("[checks]\nlinevalue=true\ntotal=true\n");
  p("OPEN");
  p("OPENRECEIPT");
  EXPECT_TRUE(
      p("RECEIPTITEM", {"Dom", "A", 999999999999.99, 1, Value(), 999999999999.99}).AsLogical());
  EXPECT_TRUE(
      p("RECEIPTITEM", {"Zwrot", "A", -999999999999.99, 1, Value(), -999999999999.99}).AsLogical());
  EXPECT_TRUE(
      p("RECEIPTITEM", {"Dom", "A", 999999999999.99, 1, Value(), 999999999999.99}).AsLogical());
  EXPECT_TRUE(p("CLOSERECEIPTEX2", {p.Summary(999999999999.99)}).AsLogical());
  EXPECT_EQ(p.Printout(),
            "PARAGON FISKALNY\n"
            "Dom 1 x 999999999999,99 = 999999999999,99 A\n"
            "Zwrot 1 x -999999999999,99 = -999999999999,99 A\n"
            "Dom 1 x 999999999999,99 = 999999999999,99 A\n"
            "SUMA PLN 999999999999,99\n"
            "Nr systemowy: S/1\n");
}

TEST(Simulator, AbortAndOutOfOrderSteps) {
  // The scenario starts the device with a receipt already open.
  Sim p("[device]\nreceiptopen=true\n");
  p("OPEN");
  EXPECT_TRUE(p("RECEIPTISOPEN").AsLogical());
  // Native error 6 is given for a footer line before the receipt is closed.
  EXPECT_FALSE(p("FOOTERTEXTITEM", {9, "x"}).AsLogical());  // not closed yet
  EXPECT_EQ(p("LASTNATIVEERROR").AsInteger(), 6);
  EXPECT_TRUE(p("ABORTRECEIPT").AsLogical());
  EXPECT_EQ(p("LASTNATIVEERROR").AsInteger(), 0);  // a new command starts clean
  EXPECT_FALSE(p("RECEIPTISOPEN").AsLogical());
  EXPECT_FALSE(p("LASTRECEIPTOK").AsLogical());
  // A second abort fails because no receipt is open.
  EXPECT_FALSE(p("ABORTRECEIPT").AsLogical());
  EXPECT_TRUE(p("OPENRECEIPT").AsLogical());
  // Native error 2 is given for opening a receipt while one is open.
  EXPECT_FALSE(p("OPENRECEIPT").AsLogical());
  EXPECT_EQ(p("LASTNATIVEERROR").AsInteger(), 2);
  // Finalizing fails because the receipt was only opened, not closed.
  EXPECT_FALSE(p("FINALIZERECEIPT", {0}).AsLogical());
  // The abort printed the first line; opening the new receipt printed the second. The preset open
  // receipt printed nothing.
  EXPECT_EQ(p.Printout(), "PARAGON ANULOWANY\nPARAGON FISKALNY\n");
}

TEST(Simulator, ScenarioSettings) {
  // Lines starting with ';' are comments. Escapes in the scenario text such as \r\n and \xA3
  // become the bytes they name, so the second rate's letter is byte 0xA3. A line with that letter
  // is accepted.
  Sim p(
      "; a printer that was left in a bad way\n"
      "[port]\nname=COM7\nconfig=Speed=4800\n"
      "[taxrates]\ntext=1: 0: A: 23,00\\r\\n2: 0: \\xA3: 8,00\n"
      "[device]\nonline=false\npaperfault=yes\nmechanismfault=true\nlastcmdok=false\n"
      "lastreceiptok=false\n");
  // The "[device]" values preset the state before any call, so LASTCMDOK and LASTRECEIPTOK read
  // false even before OPEN.
  EXPECT_EQ(p("PORTNAME").AsText(), "COM7");
  EXPECT_EQ(p("PORTCONFIGSTRING").AsText(), "Speed=4800");
  EXPECT_FALSE(p("LASTCMDOK").AsLogical());
  EXPECT_FALSE(p("LASTRECEIPTOK").AsLogical());
  p("OPEN");
  // The flags come back false, true, true, matching online=false and the two faults set; "yes"
  // counts as true.
  std::vector<Arg> flags{{true, true}, {false, true}, {false, true}};
  Call(p.printer, "READDLESTATUS", flags);
  EXPECT_FALSE(flags[0].value.AsLogical());
  EXPECT_TRUE(flags[1].value.AsLogical());
  EXPECT_TRUE(flags[2].value.AsLogical());
  std::vector<Arg> info{{p("CREATEPRNINFO"), true}, {0, false}};
  Call(p.printer, "READPRINTERINFO", info);
  EXPECT_EQ(Call(Call(info[0].value, "TAXRATES"), "ASSTRING").AsText(),
            "1: 0: A: 23,00\r\n2: 0: \xA3: 8,00");
  p("OPENRECEIPT");
  EXPECT_TRUE(p("RECEIPTITEM", {"x", "\xA3", 1, 1, "", 1}).AsLogical());
}

TEST(Simulator, FlagsLeftUnwritten) {
  // With writeflags=false the call succeeds but the by-reference values keep what was passed in.
  Sim p("[device]\nwriteflags=false\n");
  p("OPEN");
  std::vector<Arg> flags{{false, true}, {true, true}, {true, true}};
  EXPECT_TRUE(Call(p.printer, "READDLESTATUS", flags).AsLogical());
  EXPECT_FALSE(flags[0].value.AsLogical());
  EXPECT_TRUE(flags[1].value.AsLogical());
}

TEST(Simulator, AfterRulesReplaceResultsRefsAndErrors) {
  // The "[after status]" rule applies to the second READDLESTATUS call only; call=0 applies to
  // every call. The member name is matched in any case. Refs are numbered from 1, so ref2 replaces
  // the second by-reference value.
  Sim p(
      "[after status]\nmember=readdlestatus\ncall=2\nresult=logical:false\nref2=text:x\n"
      "lasterror=7\nlasterrormessage=A\nlastnativeerror=-3\nlastnativeerrormessage=B\n"
      "[after wrong kind]\nmember=RECEIPTISOPEN\ncall=0\nresult=text:tak\n"
      "[after no object]\nmember=TAXRATES\nresult=nothing\n");
  p("OPEN");
  std::vector<Arg> flags{{false, true}, {true, true}, {true, true}};
  EXPECT_TRUE(Call(p.printer, "READDLESTATUS", flags).AsLogical());
  // The first call is untouched by the rule.
  EXPECT_EQ(p("LASTERROR").AsInteger(), 0);
  EXPECT_FALSE(Call(p.printer, "READDLESTATUS", flags).AsLogical());
  EXPECT_EQ(flags[1].value.AsText(), "x");
  EXPECT_EQ(p("LASTERROR").AsInteger(), 7);
  EXPECT_EQ(p("LASTNATIVEERROR").AsInteger(), -3);
  EXPECT_EQ(p("LASTERRORMESSAGE").AsText(), "A");
  EXPECT_EQ(p("LASTNATIVEERRORMESSAGE").AsText(), "B");
  EXPECT_FALSE(p("LASTCMDOK").AsLogical());
  // Both calls give the replaced text.
  for (int i = 0; i < 2; ++i) EXPECT_EQ(p("RECEIPTISOPEN").AsText(), "tak");
  EXPECT_TRUE(Call(p("CREATEPRNINFO"), "TAXRATES").IsNil());
  // Reading that text result as a logical raises a fault with general code 1.
  EXPECT_EQ(FaultOf([&] { p("RECEIPTISOPEN").AsLogical(); }).GenCode(), 1);
}

TEST(Simulator, Faults) {
  // All cases share one printer, so call counts carry over between them. The first RECEIPTITEM
  // case makes the first and second calls, and the second call raises the fault. OPEN faults on
  // every call.
  Sim p(
      "[fail]\nmember=RECEIPTITEM\ncall=2\ncode=0x80020009\n"
      "[fail open]\nmember=open\ncall=0\ncode=-2147467259\n"
      "[missing]\nmembers=LOGTRANSMISSION, footertextitem\n");
  // Unknown and missing members give this OS code, with general code 13 for calls and gets and 16
  // for puts.
  const int32_t unknown = static_cast<int32_t>(0x80020006);
  struct Case {
    const char* name;
    std::function<void()> act;
    int gen;
    int32_t os;
    const char* description;
  } cases[] = {
      {"unknown get", [&] { p("NOSUCHMEMBER"); }, 13, unknown, "Metoda jest niedostępna"},
      {"unknown put", [&] { platform::Put(p.printer, "NOSUCH", 1); }, 16, unknown,
       "Zmienna jest niedostępna"},
      {"missing put", [&] { platform::Put(p.printer, "LogTransmission", true); }, 16, unknown,
       "Zmienna jest niedostępna"},
      {"missing call",
       [&] {
         p("FOOTERTEXTITEM", {9, "x"});
       },
       13, unknown, "Metoda jest niedostępna"},
      {"failing every call", [&] { p("OPEN"); }, 1, -2147467259, "Nieprawidłowy argument"},
      {"exception on the 2nd call",
       [&] {
         p("RECEIPTITEM", {"a", "A", 1, 1, "", 1});
         p("RECEIPTITEM", {"a", "A", 1, 1, "", 1});
       },
       1, -2147352567, "Nieprawidłowy argument"},
      {"argument of a wrong kind",
       [&] {
         p("RECEIPTITEM", {"a", "A", "1", 1, "", 1});
       },
       1, static_cast<int32_t>(0x80020005), "Nieprawidłowy argument"},
      {"argument count", [&] { p("FINALIZERECEIPT"); }, 1, static_cast<int32_t>(0x8002000E),
       "Nieprawidłowy argument"},
      {"put on a method", [&] { platform::Put(p.printer, "CLOSE", 1); }, 1,
       static_cast<int32_t>(0x80020003), "Nieprawidłowy argument"},
      {"put of a wrong kind", [&] { platform::Put(p.printer, "PORTNAME", 1); }, 1,
       static_cast<int32_t>(0x80020005), "Nieprawidłowy argument"},
      {"not an automation value", [&] { platform::Put(p.printer, "PORTNAME", base::Array{}); }, 1,
       0, "Nieprawidłowy argument"},
      {"call on a non-object", [&] { Call(Value("x"), "ASSTRING", {}); }, 13, 0,
       "Metoda jest niedostępna"},
      {"call on nothing", [&] { Call(Value(), "ASSTRING", {}); }, 13, 0, "Metoda jest niedostępna"},
      {"put on a non-object", [&] { platform::Put(Value(5), "ENDTYPE", 3); }, 16, 0,
       "Zmienna jest niedostępna"},
  };
  for (const auto& c : cases) {
    const base::Fault f = FaultOf(c.act);
    EXPECT_EQ(f.GenCode(), c.gen) << c.name;
    EXPECT_EQ(f.OsCode(), c.os) << c.name;
    EXPECT_EQ(f.Description(), base::W1250(c.description)) << c.name;
  }
  const std::string journal = p.Journal();
  EXPECT_NE(journal.find("Printer.NOSUCHMEMBER lookup -> unknown name\n"), std::string::npos);
  EXPECT_NE(journal.find("Printer.OPEN call () -> fault 0x80004005\n"), std::string::npos);
  // The journal matches the second RECEIPTITEM call, which carries integer arguments; the later
  // call with text "1" differs.
  EXPECT_NE(journal.find("Printer.RECEIPTITEM call (C \"a\", C \"A\", I 1, I 1, C \"\", I 1) -> "
                         "fault 0x80020009\n"),
            std::string::npos)
      << journal;
}

TEST(Simulator, UnusableScenarioMakesNoPrinter) {
  // Each scenario is refused: "online=perhaps" is not a truth value, "[after]" has no member,
  // "[fail]" has no code, and "key=value" stands outside any section. The printer is not made and
  // the journal records the refusal.
  for (const char* scenario :
       {"[device]\nonline=perhaps\n", "[after]\nresult=logical:true\n", "[fail]\nmember=OPEN\n",
        "[port]\nspeed=1\n", "key=value\n", "[after x]\nmember=OPEN\nresult=number:1\n"}) {
    Sim p(scenario);
    EXPECT_TRUE(p.printer.IsNil()) << scenario;
    EXPECT_NE(p.Journal().find("scenario refused: "), std::string::npos) << scenario;
  }
  sim::Settings settings;
  settings.scenario_path = "no-such-scenario.ini";
  // A scenario file that does not exist also yields no printer.
  EXPECT_EQ(sim::NewPrinter(settings), nullptr);
}

TEST(ProgIdRegistry, CreationAndRunningInstance) {
  testsupport::TempDir dir;
  dir.Write("scenario.ini", "[port]\nname=COM4\n");
  ::setenv("REDEVID_SIM_SCENARIO", (dir.path() / "scenario.ini").c_str(), 1);
  sim::RegisterAsControl();
  const Value created = platform::CreateObjectByProgId("oicfiscalprinterlib.oicfiscalprinter");
  ::unsetenv("REDEVID_SIM_SCENARIO");
  EXPECT_EQ(Call(created, "PORTNAME").AsText(), "COM4");
  EXPECT_TRUE(platform::CreateObjectByProgId("No.Such.ProgId").IsNil());
  // Creating the object does not make it the running instance.
  EXPECT_TRUE(platform::GetActiveObjectByProgId(sim::kProgId).IsNil());

  platform::RegisterRunningObject(
      sim::kProgId, std::dynamic_pointer_cast<platform::AutoObject>(created.AsObject()));
  EXPECT_TRUE(platform::GetActiveObjectByProgId(sim::kProgId).SameAs(created));
  // Registering null for the ProgID stops both creation and lookup of the running instance.
  platform::RegisterProgId(sim::kProgId, nullptr);
  EXPECT_TRUE(platform::GetActiveObjectByProgId(sim::kProgId).IsNil());
  EXPECT_TRUE(platform::CreateObjectByProgId(sim::kProgId).IsNil());
}

}  // namespace
