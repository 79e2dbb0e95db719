// The whole program from its command line to its exit code: a caller's working folder with
// PARAGON.INI, STATUS.INI and PARAGONY\, the printer simulator scripted by a scenario, and
// what the caller and a person tracing the receipt would find afterwards.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <sstream>

#include "base/text.h"
#include "e2e/launch.h"
#include "platform/files.h"
#include "support/host.h"
#include "support/tempdir.h"
#include "support/windows_files.h"

// The cases name only the fields that differ from a plain run; GCC would warn of every other.
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"

namespace {

namespace fs = std::filesystem;
using Lines = std::vector<std::string>;

// Texts of the tests are UTF-8 with "\n"; files are Windows-1250 with CR LF.
std::string FileText(const std::string& utf8) {
  // After the conversion every LF gets a CR before it, so "a\nb" becomes "a\r\nb"; a text already
  // holding CR LF would get a second CR.
  std::string out;
  for (char c : base::W1250(utf8)) {
    if (c == '\n') out += '\r';
    out += c;
  }
  return out;
}

// A file that cannot be opened reads as the empty string, which the journal check relies on when
// the simulator wrote none.
std::string ReadBytes(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

// Only blanks and CRs are cut; a trailing tab stays.
std::string TrimRight(std::string line) {
  while (!line.empty() && (line.back() == ' ' || line.back() == '\r')) line.pop_back();
  return line;
}

// The non-empty lines of a file, in UTF-8; nothing at all when the file is missing. A value's
// trailing blanks last only until the profile functions next rewrite the file, so lines are
// compared without them.
std::optional<Lines> FileLines(const fs::path& path) {
  if (!fs::exists(path)) return std::nullopt;
  Lines lines;
  std::istringstream in(base::Utf8FromW1250(ReadBytes(path)));
  std::string line;
  while (std::getline(in, line)) {
    // Lines blank after trimming are dropped, so blank lines between sections never count.
    if (!TrimRight(line).empty()) lines.push_back(TrimRight(line));
  }
  return lines;
}
// Expected lines get the same trimming, so "STATUS_PRN=Status drukarki " from kChecks matches the
// file's value without its blank.
std::optional<Lines> Trimmed(std::optional<Lines> lines) {
  if (lines) {
    for (auto& line : *lines) line = TrimRight(line);
  }
  return lines;
}

// The previous run's section, with a key OTHER that no Outcome list holds: a case expecting an
// Outcome sees the whole section replaced, while the fault-in-New cases keep OTHER and CODE=OLD.
const char kPreviousStatus[] =
    "[DRIVER STATUS]\n"
    "VERSION=0.9 poprzedni\n"
    "ERROR DESCRIPTION=Poprzedni wynik\n"
    "ERROR=7#7\n"
    "CODE=OLD\n"
    "OTHER=obcy\n";
const Lines kUntouched = {"[DRIVER STATUS]",
                          "VERSION=0.9 poprzedni",
                          "ERROR DESCRIPTION=Poprzedni wynik",
                          "ERROR=7#7",
                          "CODE=OLD",
                          "OTHER=obcy"};

// COMMENT 1 names the system number and the log by what follows its first seven characters:
// R/24/17 is printed as the system number and gives the log R$24$17.LOG.
const char kHeader[] =
    "[HEADER]\n"
    "NIP=9990001122\n"
    "COMMENT 1=ABCDEFGR/24/17\n";
// Searching on from the end of each replacement keeps a replacement that holds the token from
// being replaced again.
std::string Replace(std::string text, const std::string& token, const std::string& by) {
  for (size_t at = 0; (at = text.find(token, at)) != std::string::npos; at += by.size()) {
    text.replace(at, token.size(), by);
  }
  return text;
}

// TOTAL must equal the four lines' 9.80 when the simulator checks totals; CODE=A17 reappears in
// STATUS.INI.
const char kTrailer[] =
    "[FOOTER]\n"
    "TOTAL=9.80\n"
    "CLERK=Kasjer 2\n"
    "[DRIVER TEST]\n"
    "CODE=A17\n";
// QUANT 1 at PRICE 2.45 with VALUE 2.45, so each line's value agrees with its price.
std::string Position(const std::string& name, const std::string& descr, const std::string& vat) {
  return "[" + name + "]\nDESCR=" + descr + "\nQUANT=1\nPRICE=2.45\nVAT=" + vat +
         "\nVALUE=2.45\nUNIT=szt\n";
}
// Four lines of 2.45, two of them at 23 %, the whole 9.80.
std::string FourLines(const std::string& third_vat = "23", const std::string& total = "9.80") {
  // Masło takes third_vat, where "7" matches no rate and is refused; a total other than 9.80 is
  // refused when the scenario checks totals.
  return std::string(kHeader) + Position("POSITION1", "Chleb", "23") +
         Position("POSITION2", "Mleko", "8") + Position("POSITION3", "Masło", third_vat) +
         Position("POSITION4", "Jabłka", "5") + Replace(kTrailer, "9.80", total);
}

// Relative to the working folder, in UTF-8 with '/'; Check converts it to the file system's
// spelling.
const char kLog[] = "PARAGONY/LOG/R$24$17.LOG";
// The status checks' two lines and the header line, which come before any LINIA key.
const Lines kChecks = {"[LOG]", "STATUS_PRN=Status drukarki ", "STATUS_DVC=Status urządzenia ",
                       "NAGŁÓWEK=Nagłówek:  "};
Lines Join(Lines a, const Lines& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}
// Every Position line logs price 2.45, quantity 1 and value 2.45 after its description and letter.
std::string LogLine(int n, const std::string& descr, const std::string& letter,
                    const std::string& outcome = "OK: ") {
  return "LINIA_" + std::to_string(n) + "=Wiersz " + outcome + descr + "*" + letter +
         "*2.45*1*2.45";
}
// The simulator's printout shows amounts with a decimal comma and the unit szt.
std::string PrintLine(const std::string& descr, const std::string& letter) {
  return descr + " 1 szt x 2,45 = 2,45 " + letter;
}
// Chleb and Masło at 23 share A, Mleko at 8 is B, Jabłka at 5 is C.
const Lines kFourLogged = Join(kChecks, {LogLine(1, "Chleb", "A"), LogLine(2, "Mleko", "B"),
                                         LogLine(3, "Masło", "A"), LogLine(4, "Jabłka", "C")});
const Lines kFourPrinted = {"PARAGON FISKALNY", PrintLine("Chleb", "A"), PrintLine("Mleko", "B"),
                            PrintLine("Masło", "A"), PrintLine("Jabłka", "C")};

// code is left out for runs whose STATUS.INI ends without a CODE line, as in several fault cases.
Lines Outcome(const std::string& description, const std::string& error,
              std::optional<std::string> code = "A17") {
  Lines lines = {"[DRIVER STATUS]", "VERSION=1.0.0.1 redevid", "ERROR DESCRIPTION=" + description,
                 "ERROR=" + error};
  if (code) lines.push_back("CODE=" + *code);
  return lines;
}
// The library part of a refusal; each case appends the printer's reason, and the pair names its
// number, as 1#3 for an unknown rate.
const std::string kRefused = "Błąd biblioteczny: Drukarka odrzuciła rozkaz Błąd drukarki: ";

struct Case {
  std::string name;
  // Default "/p1"; the help and log-folder cases pass their own.
  std::optional<std::string> argument = "/p1";
  std::string receipt = FourLines();  // PARAGON.INI; empty: none
  std::string scenario;               // empty: a healthy printer
  // The scenario then goes through an e2e::ReadOnce file instead of SIM/scenario.ini.
  bool scenario_once = false;         // the scenario can be read by one printer only
  e2e::Environment env;
  // Runs after PARAGON.INI is written, so it can replace, hold or measure that file.
  std::function<void(const fs::path&)> prepare;  // more set-up in the working folder
  std::vector<e2e::Box> boxes;                   // "{folder}": the working folder without its drive
  // Default: STATUS.INI exactly as Prepare wrote it.
  Lines status = kUntouched;
  // A case that names no log expects no log file at all.
  std::optional<Lines> log;     // the receipt log; nothing: no file
  std::string log_file = kLog;  // UTF-8, relative to the working folder
  // Empty also when no printout file exists.
  Lines printout;
  // Substrings searched for in the whole journal, only for presence or absence.
  Lines journal_has, journal_lacks;  // parts of journal lines
};

// A folder as the program reports it: no drive, no leading or trailing backslash.
std::string FolderNoDrive(const fs::path& folder) {
  std::string s = testsupport::AnsiName(folder);
  std::replace(s.begin(), s.end(), '/', '\\');
  // The drive letter and its colon go first, then one leading and one trailing backslash; a drive
  // root leaves an empty string.
  if (s.size() >= 2 && s[1] == ':') s.erase(0, 2);
  if (!s.empty() && s.front() == '\\') s.erase(0, 1);
  if (!s.empty() && s.back() == '\\') s.pop_back();
  // Back to UTF-8 for comparison with the cases' box texts.
  return base::Utf8FromW1250(s);
}

// A folder name in Unicode letters, some of which Windows-1250 does not have.
struct Unicode {
  std::string utf8;
};
// A folder whose full path (as Windows spells it) has that many characters.
struct Length {
  size_t chars;
};
// A fresh folder on that volume.
struct OnDisk {
  fs::path root;
};

// A caller's working folder (a fresh one, or a folder of that name in it): the previous run's
// STATUS.INI and the folder PARAGONY.
class Folder {
 public:
  explicit Folder(const std::string& name_utf8 = "") {
    // A named folder is spelled in Windows-1250 through AnsiPath, as the program will report it.
    if (!name_utf8.empty()) path_ /= testsupport::AnsiPath(base::W1250(name_utf8));
    Prepare();
  }
  explicit Folder(const Unicode& name) {
    const std::string& u = name.utf8;
    // On Windows the name is built from UTF-8, so letters beyond Windows-1250 keep their identity;
    // elsewhere its bytes form the name as they are.
    path_ /= testsupport::OnWindows() ? fs::path(std::u8string(u.begin(), u.end())) : fs::path(u);
    Prepare();
  }
  explicit Folder(const Length& length) {
    // PathOfLength lengthens the temporary folder's path to the count given;
    // FilesBeyondTheProfileFunctionsReach asserts the count.
    path_ = testsupport::PathOfLength(path_, length.chars);
    Prepare();
  }
  // The simulator's journal and printout stay off that volume, so they are whole even when it
  // is full.
  explicit Folder(const OnDisk& disk) : sim_dir_(std::in_place), dir_(disk.root) {
    // dir_ was made on the given volume; sim_ is moved into the separate temporary folder here.
    sim_ = sim_dir_->path() / "SIM";
    Prepare();
  }
  const fs::path& path() const { return path_; }
  const fs::path& top() const { return dir_.path(); }
  // Binary with truncation, so FileText's CR LF pairs land as they are and no earlier bytes
  // remain.
  void Write(const std::string& name, const std::string& bytes) const {
    std::ofstream(path_ / name, std::ios::binary | std::ios::trunc) << bytes;
  }

  // One run; checks everything the case names.
  void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    // PARAGON.INI is removed first, so a case with an empty receipt has none even when an earlier
    // Check in this folder wrote one.
    fs::remove(path() / "PARAGON.INI");
    if (!c.receipt.empty()) Write("PARAGON.INI", FileText(c.receipt));
    // The simulator's files are removed so the checks see this run's journal and printout only.
    fs::remove(sim_ / "journal.txt");
    fs::remove(sim_ / "printout.txt");
    if (c.prepare) c.prepare(path());
    // The simulator writes its journal and printout under SIM; the case's own variables follow
    // these.
    e2e::Environment env = {{"REDEVID_SIM_JOURNAL", (sim_ / "journal.txt").string()},
                            {"REDEVID_SIM_PRINTOUT", (sim_ / "printout.txt").string()}};
    env.insert(env.end(), c.env.begin(), c.env.end());
    // once lives to the end of Check, past the run that reads its file.
    std::optional<e2e::ReadOnce> once;
    if (c.scenario_once) {
      once.emplace(FileText(c.scenario));
      env.push_back({"REDEVID_SIM_SCENARIO", once->path()});
    } else if (!c.scenario.empty()) {
      // A plain scenario goes to SIM/scenario.ini, readable as often as the run needs.
      std::ofstream(sim_ / "scenario.ini", std::ios::binary) << FileText(c.scenario);
      env.push_back({"REDEVID_SIM_SCENARIO", (sim_ / "scenario.ini").string()});
    }

    // The program starts in the case's working folder, where it looks for PARAGON.INI and
    // STATUS.INI.
    const e2e::Launch run = e2e::RunProgram(c.argument, env, path());
    // A run that never ended stops this check before any file is compared.
    ASSERT_TRUE(run.ended) << run.output;
    // Every ending, errors included, exits with 0.
    EXPECT_EQ(run.exit_code, 0) << run.output;

    // Boxes are compared in the order shown; a count mismatch stops the check before indexing.
    ASSERT_EQ(run.boxes.size(), c.boxes.size()) << run.output;
    for (size_t i = 0; i < c.boxes.size(); ++i) {
      // The icon is compared only when the run reported one.
      if (!run.boxes[i].icon.empty()) {
        EXPECT_EQ(run.boxes[i].icon, c.boxes[i].icon);
      }
      EXPECT_EQ(run.boxes[i].title, c.boxes[i].title);
      // {folder} becomes the working folder as the program spells it.
      EXPECT_EQ(run.boxes[i].text, Replace(c.boxes[i].text, "{folder}", FolderNoDrive(path())));
    }
    EXPECT_EQ(FileLines(path() / "STATUS.INI"), c.status) << run.output;
    // log_file goes through Windows-1250 and AnsiPath to reach the file the program named; the
    // expected lines are trimmed like the file's.
    EXPECT_EQ(FileLines(path() / testsupport::AnsiPath(base::W1250(c.log_file))), Trimmed(c.log));
    // value_or makes a missing printout equal an empty one.
    EXPECT_EQ(FileLines(sim_ / "printout.txt").value_or(Lines{}), c.printout);
    // The journal is read whole in UTF-8; a missing journal reads empty, and journal_lacks then
    // passes.
    const std::string journal = base::Utf8FromW1250(ReadBytes(sim_ / "journal.txt"));
    for (const auto& part : c.journal_has) {
      EXPECT_NE(journal.find(part), std::string::npos) << part << "\n" << journal;
    }
    for (const auto& part : c.journal_lacks) {
      EXPECT_EQ(journal.find(part), std::string::npos) << part << "\n" << journal;
    }
  }

 private:
  // Each folder starts with PARAGONY, the previous STATUS.INI and the SIM folder.
  void Prepare() {
    fs::create_directories(path_ / "PARAGONY");
    Write("STATUS.INI", FileText(kPreviousStatus));
    fs::create_directories(sim_);
  }

  std::optional<testsupport::TempDir> sim_dir_;
  testsupport::TempDir dir_;
  // path_ and sim_ start from dir_'s path, so dir_ must stay declared before them; the OnDisk
  // constructor moves sim_ afterwards.
  fs::path path_ = dir_.path();
  fs::path sim_ = dir_.path() / "SIM";
};

// The help box's whole text; box texts are compared exactly, so every line and blank matters.
const char kUsage[] =
    "Wywołanie programu:\n"
    "dla portu szeregowego:\n"
    "REDEVID.EXE [h][,/p<Port>][,/s<V>][,/b<Bity>][,/t<BS>][,/r<N|O|E|S|M>]\n"
    "[,/f<S|H|R|D>][,/n<T|N|?>]\n"
    "dla Ethernetu:\n"
    "WQUORVEL.EXE [h][,/a<TCP/IP>][,/p<Port>][,/n<T|N|?>]\n"
    "gdzie:\n"
    "/p<Port>    -TYLKO numer portu szeregowego, domyślnie 1\n"
    "/s<V>       -prędkość transmisji, domyślnie 9600\n"
    "/b<B>       -bity transmisji domyślnie 8\n"
    "/t<BSt>     -bit stopu, domyślnie 1\n"
    "/r<N|O|E|S|M>-kontrola parzystości Tak/Nie, domyślnie N\n"
    "/m<TimeOut>  -czas oczekwiania\n"
    "/f<X|H>-sterowanie przepływem. X-XON/XOFF,\n"
    "             H-Hardware\n"
    "/a<TCP-IP>  -adres TCP/IP\n"
    "/p<Port>    -port komunikacji\n"
    "/c<ConnectionTimeOut>\n"
    "            -port komunikacji\n"
    "h   -niniejsza informacja\n"
    "/d<Dir>     -folder dla zapisu logów\n"
    "/n<?>       -drukowanie NIP:\n"
    "             cokolwiek <>T-bez NIP";

// The box shown when the control cannot be created; it wins even over help.
const e2e::Box kNoControl = {"stop", "Błąd", "Brak zainstalowanej biblioteki OICFISCALPRINTERLIB."};
// A scenario with which the runs below report the control as missing.
const char kUnreadable[] = "[no such section]\nkey=1\n";
// ABORTRECEIPT fails with 0x80020005, which STATUS.INI shows as OS err=-2147352571.
const char kFaultyAbort[] = "[fail abort]\nmember=ABORTRECEIPT\ncode=0x80020005\n";
// The third RECEIPTITEM fails with 0x80020009, shown as OS err=-2147352567, after two lines were
// printed.
const char kFaultyThirdLine[] = "[fail item]\nmember=RECEIPTITEM\ncall=3\ncode=0x80020009\n";
// Printed after the lines: NIP, the total, the system number, the clerk and the end mark.
const Lines kClosed = {"NIP nabywcy: 9990001122", "SUMA PLN 9,80", "Nr systemowy: R/24/17",
                       "Kasjer 2", "KONIEC PARAGONU"};
// Two lines printed, then the abort's mark: the third line was refused or faulted.
const Lines kTwoLinesAborted = {"PARAGON FISKALNY", PrintLine("Chleb", "A"),
                                PrintLine("Mleko", "B"), "PARAGON ANULOWANY"};

TEST(Program, EveryEnding) {
  // Every ending exits with 0. Help, a missing control and a missing PARAGON.INI, or a folder of
  // that name, each show one box, call no printer member and leave STATUS.INI as it was. A refused
  // line or close is aborted and logged under PRZERWANIE, with the refusal's numbers as the pair,
  // such as 1#3. A fault mid-receipt writes its description with Hrb and OS numbers, after
  // aborting the receipt when the abort itself works. CR and LF in the control's error text become
  // blanks, so no key or section is added.
  std::vector<Case> cases = {
      {.name = "help",
       .argument = "h",
       .boxes = {{"information", "Information", kUsage}},
       .journal_lacks = {"Printer."}},
      {.name = "control missing",
       .scenario = kUnreadable,
       .boxes = {kNoControl},
       .journal_lacks = {"Printer."}},
      {.name = "control missing, help asked",
       .argument = "h",
       .scenario = kUnreadable,
       .boxes = {kNoControl}},
      {.name = "receipt file missing",
       .receipt = "",
       .boxes = {{"stop", "Błąd ustawień", "Brak pliku: {folder}\\PARAGON.INI."}},
       .journal_lacks = {"Printer."}},
      {.name = "receipt file is a folder",
       .receipt = "",
       .prepare = [](const fs::path& p) { fs::create_directory(p / "PARAGON.INI"); },
       .boxes = {{"stop", "Błąd ustawień", "Brak pliku: {folder}\\PARAGON.INI."}}},
      {.name = "driver object without a control",
       .scenario = "[port]\nname=COM1\n",
       .scenario_once = true,
       .boxes = {{"stop", "Błąd sterownika", "Błąd tworzenia biblioteki sterownika."}}},
      {.name = "all steps sound",
       .status = Outcome("Operacja poprawna", "0#0"),
       .log = Join(kFourLogged, {"ZAKONCZENIE=Zakończenie OK: 9.80*0*0"}),
       .printout = Join(kFourPrinted, kClosed),
       .journal_has = {"Printer.CLOSE call"},
       .journal_lacks = {"ABORTRECEIPT"}},
      {.name = "a device flag stops the run before the receipt",
       .scenario = "[device]\npaperfault=true\n",
       .status = Outcome("Błąd urządzenia: Papier", "-1#0"),
       .log = Lines{"[LOG]", "STATUS_PRN=Status drukarki Err:  Papier"},
       .journal_has = {"Printer.CLOSE call"},
       .journal_lacks = {"OPENRECEIPT", "ABORTRECEIPT"}},
      {.name = "the printer refuses the third line",
       .receipt = FourLines("7"),
       .status = Outcome(kRefused + "Nieznana stawka podatku", "1#3"),
       .log = Join(kChecks, {LogLine(1, "Chleb", "A"), LogLine(2, "Mleko", "B"),
                             LogLine(3, "Masło", "|", "Error: "), "PRZERWANIE=Przerwanie OK: "}),
       .printout = kTwoLinesAborted,
       .journal_has = {"Printer.CLOSE call"},
       .journal_lacks = {"Jabłka", "CLOSERECEIPTEX2"}},
      {.name = "the printer refuses the close",
       .receipt = FourLines("23", "9.00"),
       .scenario = "[checks]\ntotal=true\n",
       .status = Outcome(kRefused + "Błędna suma paragonu", "1#5"),
       .log = Join(kFourLogged,
                   {"ZAKONCZENIE=Zakończenie Error: 9.00*0*0", "PRZERWANIE=Przerwanie OK: "}),
       .printout = Join(kFourPrinted, {"NIP nabywcy: 9990001122", "PARAGON ANULOWANY"}),
       .journal_has = {"Printer.CLOSE call"},
       .journal_lacks = {"FOOTERTEXTITEM", "FINALIZERECEIPT"}},
      {.name = "the printer refuses an amount beyond its range",
       .receipt = std::string(kHeader) + Position("POSITION1", "Chleb", "23") +
                  Position("POSITION2", "Mleko", "8") +
                  Replace(Position("POSITION3", "Masło", "23"), "VALUE=2.45",
                          "VALUE=9999999999999999999") +
                  Position("POSITION4", "Jabłka", "5") + kTrailer,
       .status = Outcome(kRefused + "Kwota poza zakresem", "1#7"),
       .log = Join(kChecks, {LogLine(1, "Chleb", "A"), LogLine(2, "Mleko", "B"),
                             "LINIA_3=Wiersz Error: Masło*A*2.45*1*9999999999999999999",
                             "PRZERWANIE=Przerwanie OK: "}),
       .printout = kTwoLinesAborted,
       .journal_lacks = {"Jabłka", "CLOSERECEIPTEX2"}},
      {.name = "line breaks in the control's error text add no keys or sections",
       .scenario = "[after o]\nmember=OPEN\nresult=logical:false\nlasterror=3\nlastnativeerror=4\n"
                   "lasterrormessage=a\\r\\nCODE=FAKE\\r\\n[X]\nlastnativeerrormessage=b\n",
       .status = Outcome("Błąd biblioteczny: a  CODE=FAKE  [X] Błąd drukarki: b", "3#4"),
       .journal_lacks = {"READDLESTATUS", "OPENRECEIPT"}},
      {.name = "a fault in the third line",
       .scenario = kFaultyThirdLine,
       .status = Outcome("Nieprawidłowy argument", "Hrb err=1 OS err=-2147352567", std::nullopt),
       .log = Join(kChecks, {LogLine(1, "Chleb", "A"), LogLine(2, "Mleko", "B"),
                             "PRZERWANIE=Przerwanie OK: "}),
       .printout = kTwoLinesAborted,
       .journal_lacks = {"Jabłka", "Printer.CLOSE call"}},
      {.name = "a fault in the recovery step",
       .scenario = std::string(kFaultyThirdLine) + kFaultyAbort,
       .status = Outcome("Nieprawidłowy argument", "Hrb err=1 OS err=-2147352571", std::nullopt),
       .log = Join(kChecks, {LogLine(1, "Chleb", "A"), LogLine(2, "Mleko", "B")}),
       .printout = {"PARAGON FISKALNY", PrintLine("Chleb", "A"), PrintLine("Mleko", "B")},
       .journal_has = {"Printer.ABORTRECEIPT call () -> fault 0x80020005"},
       .journal_lacks = {"Printer.CLOSE call"}},
      {.name = "a fault in the abort after a refused line",
       .receipt = FourLines("7"),
       .scenario = kFaultyAbort,
       .status = {"[DRIVER STATUS]", "VERSION=1.0.0.1 redevid",
                  "ERROR DESCRIPTION=Nieprawidłowy argument", "ERROR=Hrb err=1 OS err=-2147352571",
                  "CODE=A17"},
       .log = Join(kChecks, {LogLine(1, "Chleb", "A"), LogLine(2, "Mleko", "B"),
                             LogLine(3, "Masło", "|", "Error: "), "PRZERWANIE=Przerwanie OK: "}),
       .printout = kTwoLinesAborted,
       .journal_lacks = {"Printer.CLOSE call"}},
      {.name = "a fault in New: the log folder refused",
       .argument = "/p1,/dLOGI",
       .scenario = "[fail folder]\nmember=LOGFOLDERNAME\ncode=0x80020009\n",
       .prepare = [](const fs::path& p) { fs::create_directory(p / "LOGI"); },
       .status = {"[DRIVER STATUS]", "VERSION=0.9 poprzedni",
                  "ERROR DESCRIPTION=Nieprawidłowy argument", "ERROR=Hrb err=1 OS err=-2147352567",
                  "CODE=OLD", "OTHER=obcy"},
       .journal_lacks = {"RECEIPTISOPEN", "OPEN call"}},
      {.name = "a property the control lacks is set",
       .argument = "/p1,/dLOGI",
       .scenario = "[missing]\nmembers=LOGTRANSMISSION\n",
       .prepare = [](const fs::path& p) { fs::create_directory(p / "LOGI"); },
       .status = {"[DRIVER STATUS]", "VERSION=0.9 poprzedni",
                  "ERROR DESCRIPTION=Zmienna jest niedostępna",
                  "ERROR=Hrb err=16 OS err=-2147352570", "CODE=OLD", "OTHER=obcy"},
       .journal_has = {"Printer.LOGFOLDERNAME put (C \"LOGI\") -> ok"}},
      {.name = "a method the control lacks is called",
       .scenario = "[missing]\nmembers=CREATERECEIPTSUMMARY\n",
       .status = Outcome("Metoda jest niedostępna", "Hrb err=13 OS err=-2147352570", std::nullopt),
       .log = Join(kFourLogged, {"PRZERWANIE=Przerwanie OK: "}),
       .printout = Join(kFourPrinted, {"NIP nabywcy: 9990001122", "PARAGON ANULOWANY"})},
  };
  // Cases only a non-Windows run can make: a native program without the simulator, and a
  // STATUS.INI with its write bits removed.
  if (!testsupport::OnWindows()) {
    cases.push_back({.name = "control missing: the native program without the simulator",
                     .env = {{"REDEVID_SIM_ABSENT", "1"}},
                     .boxes = {kNoControl}});
    // (Wine run by root writes read-only files all the same.)
    cases.push_back(
        {.name = "STATUS.INI read-only: nothing printed that could not be reported",
         .prepare =
             [](const fs::path& p) {
               // Without write permission on STATUS.INI the run shows DOS error 5 and prints
               // nothing, leaving the file as it was.
               fs::permissions(
                   p / "STATUS.INI",
                   fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                   fs::perm_options::remove);
             },
         .boxes = {{"information", "Information", "Error opening a file INI. DOS ERROR:  5"}},
         .journal_lacks = {"OPEN call", "OPENRECEIPT"}});
  }
  // A fresh Folder per case, with its own STATUS.INI, PARAGONY and SIM.
  for (const auto& c : cases) Folder().Check(c);
}

}  // namespace

namespace {

// Sections whose name starts with POSITION byte for byte are the lines, in file order: POSITION2,
// POSITION1, then POSITIONS; Position3 and POS are skipped. A key missing from a section keeps the
// previous line's value, so Mleko prints at 2.45 in kg and Masło at VAT 8 (B). DESCRIPTION,
// QUANTITY and Vat are not taken for DESCR, QUANT and VAT, while the first line's unit kg comes
// from UNITS.
const char kTwoAtTwentyThree[] =
    "[POSITION2]\n"
    "DESCRIPTION=Pierwszy opis\n"
    "DESCR=Chleb\n"
    "QUANT=1\n"
    "QUANTITY=5\n"
    "PRICE=2.45\n"
    "VAT=23\n"
    "Vat=8\n"
    "VALUE=2.45\n"
    "UNITS=kg\n"
    "[Position3]\n"
    "DESCR=Pominięty\n"
    "[POSITION1]\n"
    "DESCR=Mleko\n"
    "VAT=8\n"
    "[POS]\n"
    "DESCR=Pominięty\n"
    "[POSITIONS]\n"
    "DESCR=Masło\n"
    "QUANT=2\n"
    "VALUE=4.90\n"
    "UNIT=szt\n";

// Mazovia bytes: Żółć as the description, "Kasjer Śą" as the clerk, ą as the unit.
const char kMazovia[] =
    "[HEADER]\r\nSTANDARD= MAZOVIA \r\nNIP=9990001122\r\nCOMMENT 1=ABCDEFGR/24/17\r\n"
    "[POSITION1]\r\nDESCR=\xA1\xA2\x92\x8D\r\nQUANT=1\r\nPRICE=2.45\r\nVAT=23\r\nVALUE=2.45\r\n"
    "UNIT=\x86\r\n[FOOTER]\r\nTOTAL=2.45\r\nCLERK=Kasjer \x98\x86\r\n[DRIVER TEST]\r\nCODE=A17\r\n";

const Lines kSound = Outcome("Operacja poprawna", "0#0");
// The full log of a sound four-line run.
const Lines kFourClosed = Join(kFourLogged, {"ZAKONCZENIE=Zakończenie OK: 9.80*0*0"});
// kClosed with another system number.
Lines ClosedAs(const std::string& system_number) {
  return {"NIP nabywcy: 9990001122", "SUMA PLN 9,80", "Nr systemowy: " + system_number, "Kasjer 2",
          "KONIEC PARAGONU"};
}

// A receipt written byte for byte, as a Mazovia caller writes it.
std::function<void(const fs::path&)> RawReceipt(const char* bytes) {
  // Bytes go in unchanged, bypassing FileText, so the Mazovia codes and the file's own CR LF stay.
  return
      [bytes](const fs::path& p) { std::ofstream(p / "PARAGON.INI", std::ios::binary) << bytes; };
}

// A Mazovia receipt whose system number holds Ł, Ó and Ą (Mazovia 9C, A3, 8F): the printer
// gets them converted, the log is named by the bytes as they stand, which Windows-1250 reads
// as ś, Ł and Ź.
const char kMazoviaSystemNumber[] =
    "[HEADER]\r\nSTANDARD=MAZOVIA\r\nCOMMENT 1=ABCDEFG\x9C\xA3\x8F/1\r\n"
    "[POSITION1]\r\nDESCR=Chleb\r\nQUANT=1\r\nPRICE=2.45\r\nVAT=23\r\nVALUE=2.45\r\n"
    "UNIT=szt\r\n[FOOTER]\r\nTOTAL=2.45\r\nCLERK=Kasjer 2\r\n[DRIVER TEST]\r\nCODE=A17\r\n";

TEST(Program, ReceiptEdgeCases) {
  // A missing VAT faults before any RECEIPTITEM and the receipt is aborted. A receipt found open
  // is aborted first and the checks repeat, so PRZERWANIE precedes NAGŁÓWEK and the printout
  // starts with the abort mark. The log's name keeps a Mazovia system number's bytes while the
  // printer gets them converted, a system number CONIN$ still names a file, and no system number
  // names the log .LOG.
  const Case cases[] = {
      {.name = "lines in file order, values carried over, keys tested byte-wise",
       .receipt = std::string(kHeader) + kTwoAtTwentyThree + kTrailer,
       .scenario = "[checks]\nlinevalue=true\ntotal=true\n",
       .status = kSound,
       .log =
           Join(kChecks,
                {"LINIA_1=Wiersz OK: Chleb*A*2.45*1*2.45", "LINIA_2=Wiersz OK: Mleko*B*2.45*1*2.45",
                 "LINIA_3=Wiersz OK: Masło*B*2.45*2*4.90", "ZAKONCZENIE=Zakończenie OK: 9.80*0*0"}),
       .printout = Join({"PARAGON FISKALNY", "Chleb 1 kg x 2,45 = 2,45 A",
                         "Mleko 1 kg x 2,45 = 2,45 B", "Masło 2 szt x 2,45 = 4,90 B"},
                        kClosed),
       .journal_lacks = {"Pierwszy", "Pominięty"}},
      {.name = "no VAT in the first line",
       .receipt = std::string(kHeader) + "[POSITION1]\nDESCR=Chleb\nQUANT=1\nPRICE=2.45\n" +
                  "VALUE=2.45\n" + Position("POSITION2", "Mleko", "8") + kTrailer,
       .status = Outcome("Nieprawidłowy argument", "Hrb err=1 OS err=0", std::nullopt),
       .log = Join(kChecks, {"PRZERWANIE=Przerwanie OK: "}),
       .printout = {"PARAGON FISKALNY", "PARAGON ANULOWANY"},
       .journal_lacks = {"RECEIPTITEM"}},
      {.name = "a receipt left open is aborted and the checks made again",
       .scenario = "[device]\nreceiptopen=true\n",
       .status = kSound,
       .log = Join(
           {"[LOG]", "STATUS_PRN=Status drukarki ", "STATUS_DVC=Status urządzenia  Last trans.",
            "PRZERWANIE=Przerwanie OK: ", "NAGŁÓWEK=Nagłówek:  "},
           Join(Lines(kFourLogged.begin() + 4, kFourLogged.end()),
                {"ZAKONCZENIE=Zakończenie OK: 9.80*0*0"})),
       .printout = Join(Join({"PARAGON ANULOWANY"}, kFourPrinted), kClosed)},
      {.name = "Mazovia texts",
       .receipt = "",
       .prepare = RawReceipt(kMazovia),
       .status = kSound,
       .log = Join(kChecks, {"LINIA_1=Wiersz OK: Żółć*A*2.45*1*2.45",
                             "ZAKONCZENIE=Zakończenie OK: 2.45*0*0"}),
       .printout = {"PARAGON FISKALNY", "Żółć 1 † x 2,45 = 2,45 A", "NIP nabywcy: 9990001122",
                    "SUMA PLN 2,45", "Nr systemowy: R/24/17", "Kasjer Śą", "KONIEC PARAGONU"}},
      {.name = "a log name with letters beyond ASCII from a Mazovia receipt",
       .receipt = "",
       .prepare = RawReceipt(kMazoviaSystemNumber),
       .status = kSound,
       .log = Join(kChecks, {"LINIA_1=Wiersz OK: Chleb*A*2.45*1*2.45",
                             "ZAKONCZENIE=Zakończenie OK: 2.45*0*0"}),
       .log_file = "PARAGONY/LOG/śŁŹ$1.LOG",
       .printout = {"PARAGON FISKALNY", PrintLine("Chleb", "A"), "SUMA PLN 2,45",
                    "Nr systemowy: ŁÓĄ/1", "Kasjer 2", "KONIEC PARAGONU"}},
      {.name = "a system number that names the console: the log is a file all the same",
       .receipt = Replace(FourLines(), "ABCDEFGR/24/17", "1234567CONIN$"),
       .status = kSound,
       .log = kFourClosed,
       .log_file = "PARAGONY/LOG/$CONIN$.LOG",
       .printout = Join(kFourPrinted, ClosedAs("CONIN$"))},
      {.name = "no system number: the log .LOG keeps every key",
       .receipt = Replace(FourLines(), "COMMENT 1=ABCDEFGR/24/17\n", ""),
       .status = kSound,
       .log = kFourClosed,
       .log_file = "PARAGONY/LOG/.LOG",
       .printout = Join(kFourPrinted, {"NIP nabywcy: 9990001122", "SUMA PLN 9,80", "Kasjer 2",
                                       "KONIEC PARAGONU"})},
      {.name = "a receipt left open, then a paper fault: the outcome names the paper only",
       .scenario = "[device]\nreceiptopen=true\n"
                   "[after p]\nmember=READDLESTATUS\ncall=2\nref2=logical:true\n",
       .status = Outcome("Błąd urządzenia: Papier", "-1#0"),
       .log = Lines{"[LOG]", "STATUS_PRN=Status drukarki Err:  Papier",
                    "STATUS_DVC=Status urządzenia Err:  Trans. akt.", "PRZERWANIE=Przerwanie OK: "},
       .printout = {"PARAGON ANULOWANY"},
       .journal_lacks = {"OPENRECEIPT"}},
  };
  for (const auto& c : cases) Folder().Check(c);
}

TEST(Program, ASecondRunKeepsTheFirstRunsOtherLogKeys) {
  Folder folder;
  // The first run leaves LINIA_1, LINIA_2 and PRZERWANIE in R$24$17.LOG.
  folder.Check(
      {.name = "first run: a fault in the third line",
       .scenario = kFaultyThirdLine,
       .status = Outcome("Nieprawidłowy argument", "Hrb err=1 OS err=-2147352567", std::nullopt),
       .log = Join(kChecks, {LogLine(1, "Chleb", "A"), LogLine(2, "Mleko", "B"),
                             "PRZERWANIE=Przerwanie OK: "}),
       .printout = kTwoLinesAborted});
  // The same log again: LINIA_1 and the check keys are rewritten in place, LINIA_2 and PRZERWANIE
  // from the first run stay, and ZAKONCZENIE is added at the end.
  folder.Check(
      {.name = "second run: one line",
       .receipt = std::string(kHeader) + Position("POSITION1", "Bułka", "23") +
                  Replace(kTrailer, "9.80", "2.45"),
       .status = kSound,
       .log = Join(kChecks, {LogLine(1, "Bułka", "A"), LogLine(2, "Mleko", "B"),
                             "PRZERWANIE=Przerwanie OK: ", "ZAKONCZENIE=Zakończenie OK: 2.45*0*0"}),
       .printout = {"PARAGON FISKALNY", PrintLine("Bułka", "A"), "NIP nabywcy: 9990001122",
                    "SUMA PLN 2,45", "Nr systemowy: R/24/17", "Kasjer 2", "KONIEC PARAGONU"}});
}

// A caller's folder whose name holds Polish letters: the program finds its files there and
// names the folder in Windows-1250.
TEST(Program, AWorkingFolderWithPolishLetters) {
  // The name goes through Windows-1250, so it holds only letters that encoding has.
  Folder folder("Kasa Łódź żółć");
  folder.Check({.name = "receipt file missing",
                .receipt = "",
                .boxes = {{"stop", "Błąd ustawień", "Brak pliku: {folder}\\PARAGON.INI."}}});
  // The name survives the round trip from Windows-1250 back to UTF-8.
  EXPECT_NE(FolderNoDrive(folder.path()).find("Kasa Łódź żółć"), std::string::npos);
  // The same folder then prints a whole receipt, so its files are found there as well as reported.
  folder.Check({.name = "a whole receipt",
                .status = kSound,
                .log = kFourClosed,
                .printout = Join(kFourPrinted, kClosed)});
}

// More POSITION sections than a list of 32767 characters holds: every line printed, in order.
TEST(Program, ALongReceiptLosesNoLine) {
  std::string receipt = kHeader;
  Lines printed = {"PARAGON FISKALNY"};
  const int lines = 400;
  for (int i = 1; i <= lines; ++i) {
    // Numbers from 1001 keep every name four digits long: POSITION, four digits and 90 X's, 102
    // characters each.
    const std::string n = std::to_string(1000 + i);
    receipt += Position("POSITION" + n + std::string(90, 'X'), "L" + n, "23");
    printed.push_back(PrintLine("L" + n, "A"));
  }
  // 400 lines of 2.45 make 980.00, the total the footer must state.
  receipt += Replace(kTrailer, "9.80", "980.00");
  // 400 names of over 100 characters each come to more than 40000, past 32767.
  EXPECT_GT(lines * 100, 32767);
  Folder folder;
  // With PARAGONY gone no receipt log is written, which the case's unset log expects.
  fs::remove_all(folder.path() / "PARAGONY");
  folder.Check(
      {.name = "400 lines",
       .receipt = receipt,
       .status = kSound,
       .printout = Join(printed, {"NIP nabywcy: 9990001122", "SUMA PLN 980,00",
                                  "Nr systemowy: R/24/17", "Kasjer 2", "KONIEC PARAGONU"})});
}

TEST(Program, NoReceiptFileAtADriveRoot) {
  // The root of the temp folder's drive; the working folder reported there is empty, so the box
  // names \PARAGON.INI alone.
  const std::string root = fs::temp_directory_path().root_path().string();
  const e2e::Launch run = e2e::RunProgram("/p1", {}, root);
  ASSERT_TRUE(run.ended) << run.output;
  EXPECT_EQ(run.exit_code, 0);
  ASSERT_EQ(run.boxes.size(), 1u) << run.output;
  EXPECT_EQ(run.boxes[0].title, "Błąd ustawień");
  EXPECT_EQ(run.boxes[0].text, "Brak pliku: \\PARAGON.INI.");
}

// A receipt file that is there but cannot be read (the caller, or a scanner, still holds it
// without sharing) prints nothing: STATUS.INI holds this run's VERSION alone beside its other
// sections, so the caller finds no outcome rather than a false one.
TEST(Program, NoReceiptFromAReceiptFileThatCannotBeRead) {
  if (!testsupport::OnWindows()) GTEST_SKIP() << "only Windows holds a file against others";
  // hold lives outside the lambda, so the file stays held through the run.
  std::optional<testsupport::FileHold> hold;
  Folder().Check(
      {.name = "PARAGON.INI held without sharing",
       .receipt = "",
       .prepare =
           [&hold](const fs::path& p) {
             std::ofstream(p / "PARAGON.INI", std::ios::binary) << FileText(FourLines());
             // A caller's [KASA] section after the previous DRIVER STATUS; the expected file keeps
             // it and puts this run's section, VERSION alone, after it.
             std::ofstream(p / "STATUS.INI", std::ios::binary | std::ios::app)
                 << FileText("[KASA]\nNR=3\n");
             hold.emplace(testsupport::AnsiName(p / "PARAGON.INI"));
             ASSERT_TRUE(hold->Held());
           },
       .boxes = {{"information", "Information", "Error opening a file INI. DOS ERROR: 32"}},
       .status = {"[KASA]", "NR=3", "[DRIVER STATUS]", "VERSION=1.0.0.1 redevid"},
       .journal_lacks = {"OPEN call", "OPENRECEIPT"}});
}

// The profile functions reach a file only by a full path of fewer than 260 characters: at each
// edge, the last length that works and the first that is refused.
TEST(Program, FilesBeyondTheProfileFunctionsReach) {
  if (!testsupport::OnWindows()) GTEST_SKIP() << "the portable engine has no such limit";
  const e2e::Box too_long = {"information", "Information",
                             "Error opening a file INI. DOS ERROR: **"};
  // Lengths count to each file: the folder plus \PARAGONY\LOG\R$24$17.LOG (25 characters) turns
  // 234 into 259 and 235 into 260, plus \PARAGON.INI (12) turns 247 into 259 and 248 into 260, and
  // 249 plus \STATUS.INI (11) makes 260.
  const struct {
    size_t folder;    // characters of the working folder's full path
    bool log_folder;  // PARAGONY there
    // A log at 260 characters refuses each of the run's 8 log writes: STATUS_PRN, STATUS_DVC,
    // NAGŁÓWEK, four LINIA keys and ZAKONCZENIE.
    Case c;
  } cases[] = {
      {234,
       true,
       {.name = "the receipt log at 259 characters",
        .status = kSound,
        .log = kFourClosed,
        .printout = Join(kFourPrinted, kClosed)}},
      {235,
       true,
       {.name = "the receipt log at 260 characters: refused at every write",
        .boxes = std::vector<e2e::Box>(8, too_long),
        .status = kSound,
        .printout = Join(kFourPrinted, kClosed)}},
      {247,
       false,
       {.name = "PARAGON.INI at 259 characters",
        .status = kSound,
        .printout = Join(kFourPrinted, kClosed)}},
      {248,
       false,
       {.name = "PARAGON.INI at 260 characters: nothing printed",
        .boxes = {too_long},
        .status = {"[DRIVER STATUS]", "VERSION=1.0.0.1 redevid"},
        .journal_lacks = {"OPEN call", "OPENRECEIPT"}}},
      {249,
       false,
       {.name = "STATUS.INI at 260 characters: nothing printed, nothing written",
        .boxes = {too_long, too_long},
        .journal_lacks = {"OPEN call", "OPENRECEIPT"}}},
  };
  for (const auto& [length, log_folder, c] : cases) {
    Folder folder(Length{length});
    // The folder must have exactly the case's length, or the edges would not fall where the names
    // say.
    ASSERT_EQ(folder.path().native().size(), length);
    // Without PARAGONY the longer log paths are never tried, so only the named file's limit shows.
    if (!log_folder) fs::remove_all(folder.path() / "PARAGONY");
    folder.Check(c);
  }
}

// A caller may start the program in a folder whose name holds letters beyond Windows-1250:
// after each folder test the run comes back to that folder by its own name, so its files are
// read and written there, and nothing is written outside it and the log folders.
TEST(Program, AWorkingFolderNamedBeyondWindows1250) {
  for (const char* name : {"Kasa Ñandú", "kasa_Ж"}) {
    Folder folder(Unicode{name});
    folder.Check({.name = std::string(name) + ": the receipt log in PARAGONY\\LOG",
                  .status = kSound,
                  .log = kFourClosed,
                  .printout = Join(kFourPrinted, kClosed)});
    // LOGI must exist for the /d argument, which reaches the control relative, as LOGFOLDERNAME
    // "LOGI".
    fs::create_directory(folder.path() / "LOGI");
    folder.Check({.name = std::string(name) + ": a relative log folder",
                  .argument = "/p1,/dLOGI",
                  .status = kSound,
                  .log = kFourClosed,
                  .printout = Join(kFourPrinted, kClosed),
                  .journal_has = {"Printer.LOGFOLDERNAME put (C \"LOGI\") -> ok"}});
    // Everything under top(), SIM included: the expected set allows the simulator's two files and
    // the caller's folder with its PARAGON.INI, STATUS.INI, receipt log and LOGI; no scenario was
    // given, so no scenario.ini.
    std::set<std::string> written;
    for (const auto& entry : fs::recursive_directory_iterator(folder.top())) {
      // generic_u8string gives '/' separators and UTF-8 on each platform, matching the expected
      // names.
      const std::u8string relative = fs::relative(entry.path(), folder.top()).generic_u8string();
      written.insert(std::string(relative.begin(), relative.end()));
    }
    const std::string n = name;
    const std::set<std::string> expected = {"SIM",
                                            "SIM/journal.txt",
                                            "SIM/printout.txt",
                                            n,
                                            n + "/PARAGON.INI",
                                            n + "/STATUS.INI",
                                            n + "/PARAGONY",
                                            n + "/PARAGONY/LOG",
                                            n + "/PARAGONY/LOG/R$24$17.LOG",
                                            n + "/LOGI"};
    EXPECT_EQ(written, expected);
  }
}

// Windows refuses to replace a hidden file; under Wine the program refuses it as well, rather
// than empty it: the file keeps every byte.
TEST(Program, AHiddenFileIsRefusedNeverEmptied) {
  if (!testsupport::OnWindows()) GTEST_SKIP() << "only Windows has hidden files";
  // DOS error 5 for each refused write.
  const e2e::Box refused = {"information", "Information",
                            "Error opening a file INI. DOS ERROR:  5"};
  const std::string earlier_log =
      FileText("[LOG]\nSTATUS_PRN=Status drukarki \nLINIA_9=Wiersz OK: Stary*A*1*1*1\n");
  const auto hide = [](const fs::path& file) {
    ASSERT_TRUE(testsupport::MakeHiddenFile(testsupport::AnsiName(file))) << file;
  };
  {
    Folder folder;
    // Both writes to the hidden STATUS.INI are refused and nothing reaches the printer.
    folder.Check({.name = "a hidden STATUS.INI: nothing printed",
                  .prepare = [&](const fs::path& p) { hide(p / "STATUS.INI"); },
                  .boxes = {refused, refused},
                  .journal_lacks = {"OPEN call", "OPENRECEIPT"}});
    EXPECT_EQ(ReadBytes(folder.path() / "STATUS.INI"), FileText(kPreviousStatus));
  }
  {
    Folder folder;
    folder.Check(
        {.name = "a hidden receipt log: the receipt printed, the log kept",
         .prepare =
             [&](const fs::path& p) {
               // The log exists before the run with an older LINIA_9 key, then is hidden.
               fs::create_directories((p / kLog).parent_path());
               std::ofstream(p / kLog, std::ios::binary) << earlier_log;
               hide(p / kLog);
             },
         .boxes = std::vector<e2e::Box>(8, refused),
         .status = kSound,
         .log = Lines{"[LOG]", "STATUS_PRN=Status drukarki", "LINIA_9=Wiersz OK: Stary*A*1*1*1"},
         .printout = Join(kFourPrinted, kClosed)});
    EXPECT_EQ(ReadBytes(folder.path() / kLog), earlier_log);
  }
}

// A caller's own writer or a hand edit can leave STATUS.INI with more than one section of that
// name: none of them survives, so the caller reads this run's keys only.
TEST(Program, EveryDriverStatusSectionCleared) {
  // Two sections of that name, one in lower case, with [CALLER] between them.
  const std::string earlier = FileText(
      "[DRIVER STATUS]\nCODE=OLD1\n[CALLER]\nNR=3\n[driver status]\n"
      "ERROR DESCRIPTION=Operacja poprawna\nERROR=0#0\nCODE=OLD2\nXTRA=keep?\n");
  const auto earlier_status = [&earlier](const fs::path& p) {
    std::ofstream(p / "STATUS.INI", std::ios::binary | std::ios::trunc) << earlier;
  };
  const Lines caller = {"[CALLER]", "NR=3"};
  // Both sections go whatever their case, [CALLER] stays first and this run's section follows it;
  // the fault in OPENRECEIPT writes no CODE and no LINIA key.
  const Case cases[] = {
      {.name = "a fault in the opening of the receipt",
       .scenario = "[fail header]\nmember=OPENRECEIPT\ncode=0x80020009\n",
       .prepare = earlier_status,
       .status = Join(
           caller, Outcome("Nieprawidłowy argument", "Hrb err=1 OS err=-2147352567", std::nullopt)),
       .log = Lines{"[LOG]", "STATUS_PRN=Status drukarki ", "STATUS_DVC=Status urządzenia "},
       .journal_lacks = {"RECEIPTITEM"}},
      {.name = "a receipt printed",
       .prepare = earlier_status,
       .status = Join(caller, kSound),
       .log = kFourClosed,
       .printout = Join(kFourPrinted, kClosed)},
  };
  for (const auto& c : cases) Folder().Check(c);
}

// The small disk that the tests' harness mounts for the cases of a nearly full volume.
std::optional<fs::path> SmallDisk() {
  const char* path = std::getenv("REDEVID_SMALL_DISK");
  // Unset or empty means no small disk, and the test skips.
  if (!path || !*path) return std::nullopt;
  return fs::path(e2e::BuildMachinePath(path));
}

// On a full disk the profile functions take every write without an error while nothing reaches
// the file. So the program first asks for room for STATUS.INI, PARAGON.INI and 64 KiB more;
// with less it prints nothing and leaves STATUS.INI as it was, to the byte.
TEST(Program, RoomOnTheDiskBeforeTheReceipt) {
  const std::optional<fs::path> disk = SmallDisk();
  if (!disk) GTEST_SKIP() << "no small disk (REDEVID_SMALL_DISK): run the tests through ctest";
  // The previous section plus a caller's [KASA], which the sound run keeps.
  const std::string earlier = FileText(std::string(kPreviousStatus) + "[KASA]\nNR=3\n");
  // The run's need and `spare` bytes more (fewer when negative) left free on the disk, to the
  // page, by a filler file in the working folder. The caller writes PARAGON.INI first.
  const auto leave = [&earlier](int64_t spare, bool status_file) {
    // need is STATUS.INI's and PARAGON.INI's sizes plus 65536, and target adds spare; the filler
    // rounds up to whole 4096-byte pages, so at most one page less than target stays free. A spare
    // of 8 KiB either way is beyond that page, so room falls below need exactly when spare is
    // negative.
    return [=](const fs::path& p) {
      fs::remove(p / "STATUS.INI");
      if (status_file) std::ofstream(p / "STATUS.INI", std::ios::binary) << earlier;
      const uint64_t need = (status_file ? fs::file_size(p / "STATUS.INI") : 0) +
                            fs::file_size(p / "PARAGON.INI") + 64 * 1024;
      const uint64_t target = need + spare;
      // (The current folder; the runtime's own measure misses drive Z: under Wine.)
      ASSERT_TRUE(fs::equivalent(fs::current_path(), p));
      const uint64_t free = platform::FreeRoom().value_or(0);
      ASSERT_GT(free, target) << "the small disk is too small";
      const uint64_t page = 4096;
      // With free 1000000 and target 80000 the filler is 225 pages, 921600 bytes, leaving 78400.
      const uint64_t filler = (free - target + page - 1) / page * page;
      std::ofstream(p / "FILLER.BIN", std::ios::binary) << std::string(filler, 'x');
      const uint64_t room = platform::FreeRoom().value_or(0);
      // Checks the premise: the room left is short of need exactly in the negative cases.
      ASSERT_EQ(room < need, spare < 0) << room << " free, " << need << " needed";
      // A filler that did not fit whole would leave more room than planned.
      ASSERT_EQ(fs::file_size(p / "FILLER.BIN"), filler) << "the filler did not fit";
    };
  };
  const e2e::Box no_room = {"information", "Information",
                            "Error opening a file INI. DOS ERROR: **"};
  const Lines untouched = Join(kUntouched, {"[KASA]", "NR=3"});
  // The second case's spare, minus 65536 and the receipt's size with no STATUS.INI, sets target to
  // 0: the filler takes the disk to its last page.
  const struct {
    bool status_file;  // STATUS.INI there before the run
    Case c;
  } cases[] = {
      {true,
       {.name = "8 KiB short: nothing printed, STATUS.INI as it was",
        .prepare = leave(-8 * 1024, true),
        .boxes = {no_room},
        .status = untouched,
        .journal_lacks = {"OPEN call", "OPENRECEIPT"}}},
      {false,
       {.name = "full to the last page, no STATUS.INI: nothing printed, nothing written",
        .prepare = leave(-(64 * 1024 + static_cast<int64_t>(FileText(FourLines()).size())), false),
        .boxes = {no_room},
        .status = {},
        .journal_lacks = {"OPEN call", "OPENRECEIPT"}}},
      {true,
       {.name = "8 KiB more: printed, the outcome whole, the caller's sections kept",
        .prepare = leave(8 * 1024, true),
        .status = Join({"[KASA]", "NR=3"}, kSound),
        .log = kFourClosed,
        .printout = Join(kFourPrinted, kClosed)}},
  };
  for (const auto& [status_file, c] : cases) {
    // A fresh folder on the small disk for each case; SIM stays off it.
    Folder folder(OnDisk{*disk});
    folder.Check(c);
    // Where a box was shown and STATUS.INI existed, its bytes must be exactly the earlier text.
    if (status_file && !c.boxes.empty()) {
      EXPECT_EQ(ReadBytes(folder.path() / "STATUS.INI"), earlier) << c.name;
    }
  }
}

}  // namespace
