// The receipt run in-process: Win_1 with DPLib holding the simulated printer and the label l1,
// in a fresh working folder; the run's ending is caught through the process-ending hook.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "activex/activex.h"
#include "base/text.h"
#include "platform/automation.h"
#include "platform/late_bound.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/window.h"
#include "redevid/options.h"
#include "redevid/run.h"
#include "redevid/version_strings.h"
#include "sim/printer.h"
#include "support/tempdir.h"
#include "toolkit/forms.h"
#include "toolkit/state.h"

using base::Value;

namespace {

// The printer, except that the n-th call of a member throws an exception that is no runtime
// fault, as a broken library might.
class ThrowingPrinter : public platform::AutoObject {
 public:
  ThrowingPrinter(std::shared_ptr<platform::AutoObject> inner, std::map<std::string, int> throw_at)
      : inner_(std::move(inner)), throw_at_(std::move(throw_at)) {}
  std::string ClassName() const override { return inner_->ClassName(); }
  Value Invoke(std::string_view member, std::vector<platform::Arg>& args) override {
    const std::string name = base::UpperNoCase(member);
    auto it = throw_at_.find(name);
    if (it != throw_at_.end() && ++calls_[name] == it->second) throw std::runtime_error(name);
    return inner_->Invoke(member, args);
  }
  void Put(std::string_view member, const Value& value) override { inner_->Put(member, value); }

 private:
  std::shared_ptr<platform::AutoObject> inner_;
  std::map<std::string, int> throw_at_;
  std::map<std::string, int> calls_;
};

// The printer, except that setting one property first runs the test's action: something that
// happens meanwhile to the caller's files.
class PrinterMeanwhile : public platform::AutoObject {
 public:
  PrinterMeanwhile(std::shared_ptr<platform::AutoObject> inner, std::string property,
                   std::function<void()> action)
      : inner_(std::move(inner)), property_(std::move(property)), action_(std::move(action)) {}
  std::string ClassName() const override { return inner_->ClassName(); }
  Value Invoke(std::string_view member, std::vector<platform::Arg>& args) override {
    return inner_->Invoke(member, args);
  }
  void Put(std::string_view member, const Value& value) override {
    if (base::UpperNoCase(member) == property_) action_();
    inner_->Put(member, value);
  }

 private:
  std::shared_ptr<platform::AutoObject> inner_;
  std::string property_;
  std::function<void()> action_;
};

const char kReceipt[] =
    "[POSITION1]\r\nDESCR=Chleb\r\nQUANT=1\r\nPRICE=3\r\nVAT=23\r\nVALUE=3\r\n"
    "[POSITION2]\r\nDESCR=Mleko\r\nQUANT=1\r\nPRICE=2\r\nVAT=23\r\nVALUE=2\r\n"
    "[POSITION3]\r\nDESCR=Ser\r\nQUANT=1\r\nPRICE=4\r\nVAT=23\r\nVALUE=4\r\n";

class ReceiptRun : public ::testing::Test {
 protected:
  void SetUp() override {
    // The old folder goes first, so that the current folder is restored before the next one.
    dir_.reset();
    dir_ = std::make_unique<testsupport::TempDir>();
    toolkit::ResetState();
    platform::ShownBoxes().clear();
    platform::SetEndProcessHook([](int code) { throw platform::ProcessEnded{code}; });
    toolkit::S().error_log_folder = dir_->path().string();
    redevid::VersionStrings() = {"Sterownik", "Zenlor", "Zenlor", "1.0.0.1", "1.0.0.1", "redevid"};
    activex::INITACTIVEX_MODULE();
    dir_->Write("PARAGON.INI", kReceipt);
  }
  void TearDown() override {
    for (const toolkit::Form& f : toolkit::S().forms) {
      if (!f.released) platform::DestroyWindow(f.handle);
    }
    platform::SetEndProcessHook({});
    toolkit::ResetState();
  }

  // A simulated printer whose journal goes to the working folder.
  std::shared_ptr<platform::AutoObject> Printer(const std::string& scenario) {
    sim::Settings settings;
    if (!scenario.empty()) {
      dir_->Write("scenario.ini", scenario);
      settings.scenario_path = (dir_->path() / "scenario.ini").string();
    }
    settings.journal_path = (dir_->path() / "journal.txt").string();
    auto printer = sim::NewPrinter(settings);
    EXPECT_TRUE(printer);
    return platform::WrapTarget(printer);
  }

  // Win_1 as the program makes it, its DPLib record holding the given object.
  void DefineMainWindow(std::shared_ptr<platform::AutoObject> object) {
    toolkit::DEFINEWINDOW("Win_1", "Sterownik REDEVID 1.0.0.1", 0, 0, 400, 150, true);
    const int slot = toolkit::GETCONTROLFREE();
    toolkit::SetControlVariable("Win_1", "DPLib", slot);
    toolkit::Control& rec = *toolkit::ControlAt(slot);
    rec = toolkit::Control{};
    rec.type = "ACTIVEX";
    rec.name = "DPLib";
    rec.parent_handle = toolkit::GETFORMHANDLE("Win_1");
    rec.data = Value(std::static_pointer_cast<base::Object>(object));
    toolkit::DEFINELABEL("l1", "", 20, 40, {}, true);
    toolkit::ENDWINDOW();
  }

  // The exit code the run ended the process with, or nothing when it returned.
  static std::optional<int> Run(const std::string& options) {
    try {
      redevid::DEPRIPRGN(redevid::DECODEPAR(Value(options)));
    } catch (const platform::ProcessEnded& e) {
      return e.exit_code;
    }
    return std::nullopt;
  }

  // The journal's calls, each as "MEMBER kind", in order.
  std::vector<std::string> Calls() const {
    std::vector<std::string> calls;
    std::istringstream lines(dir_->Exists("journal.txt") ? dir_->Read("journal.txt") : "");
    std::string object, kind;
    for (std::string line; std::getline(lines, line);) {
      std::istringstream words(line);
      words >> object >> kind;
      if (kind == "call") calls.push_back(object.substr(object.find('.') + 1));
    }
    return calls;
  }

  // The lines of STATUS.INI.
  std::vector<std::string> Status() const {
    std::vector<std::string> lines;
    std::istringstream text(dir_->Exists("STATUS.INI") ? dir_->Read("STATUS.INI") : "");
    for (std::string line; std::getline(text, line);) {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      if (!line.empty()) lines.push_back(line);
    }
    return lines;
  }

  std::unique_ptr<testsupport::TempDir> dir_;
};

size_t Count(const std::vector<std::string>& calls, const std::string& member) {
  size_t n = 0;
  for (const auto& c : calls) n += c == member;
  return n;
}

// A fault in the guarded part is recorded and the open receipt aborted; a fault in that abort
// is recorded in its turn and ends the process at once, without releasing the main window.
TEST_F(ReceiptRun, FaultsOfEveryKindAreRecordedAndTheRecoveryEndsTheRun) {
  const std::string kFailLine2 = "[fail line]\nmember=RECEIPTITEM\ncall=2\ncode=0x80020009\n";
  const std::string kFailAbort = "[fail abort]\nmember=ABORTRECEIPT\ncode=0x80004005\n";
  const struct Case {
    const char* what;
    std::string scenario;
    std::map<std::string, int> throw_at;  // member -> the call that throws a non-fault
    std::string description;
    std::string error;
    size_t aborts;  // ABORTRECEIPT calls the printer saw
    bool released;  // the run ended by releasing Win_1
  } cases[] = {
      {"runtime fault in line 2",
       kFailLine2,
       {},
       "Nieprawidłowy argument",
       "Hrb err=1 OS err=-2147352567",
       1,
       true},
      {"non-fault exception in line 2",
       "",
       {{"RECEIPTITEM", 2}},
       "Błąd programowy",
       "Hrb err=0 OS err=0",
       1,
       true},
      {"runtime fault, then a runtime fault in the abort",
       kFailLine2 + kFailAbort,
       {},
       "Nieprawidłowy argument",
       "Hrb err=1 OS err=-2147467259",
       1,
       false},
      {"non-fault exception, then one in the abort",
       "",
       {{"RECEIPTITEM", 2}, {"ABORTRECEIPT", 1}},
       "Błąd programowy",
       "Hrb err=0 OS err=0",
       0,
       false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    TearDown();
    SetUp();
    auto printer = Printer(c.scenario);
    DefineMainWindow(c.throw_at.empty() ? printer
                                        : std::make_shared<ThrowingPrinter>(printer, c.throw_at));
    EXPECT_EQ(Run("/p1,/s9600"), 0);
    const std::vector<std::string> expected = {"[DRIVER STATUS]", "VERSION=1.0.0.1 redevid",
                                               "ERROR DESCRIPTION=" + base::W1250(c.description),
                                               "ERROR=" + c.error};
    EXPECT_EQ(Status(), expected);
    const auto calls = Calls();
    EXPECT_EQ(Count(calls, "RECEIPTITEM"), c.scenario.empty() ? 1u : 2u);
    EXPECT_EQ(Count(calls, "ABORTRECEIPT"), c.aborts);
    EXPECT_EQ(Count(calls, "CLOSERECEIPTEX2"), 0u);
    EXPECT_EQ(Count(calls, "CLOSE"), 0u);  // the port stays open on the fault path
    EXPECT_EQ(!toolkit::ISWINDOWDEFINED("Win_1"), c.released);
  }
}

// The receipt file is there when the run looks for it and gone when the driver object reads it:
// nothing is printed from values never read, STATUS.INI holds this run's VERSION alone beside
// its other sections, and the run ends as usual.
TEST_F(ReceiptRun, NoReceiptFromAReceiptFileThatWasNotRead) {
  std::filesystem::create_directory(dir_->path() / "LOGI");
  dir_->Write("STATUS.INI", "[KASA]\r\nNR=3\r\n[DRIVER STATUS]\r\nERROR=7#7\r\n");
  DefineMainWindow(std::make_shared<PrinterMeanwhile>(Printer(""), "LOGFOLDERNAME", [this] {
    std::filesystem::remove(dir_->path() / "PARAGON.INI");
  }));
  EXPECT_EQ(Run("/p1,/dLOGI"), 0);
  EXPECT_FALSE(dir_->Exists("PARAGON.INI"));
  const std::vector<std::string> expected = {"[KASA]", "NR=3", "[DRIVER STATUS]",
                                             "VERSION=1.0.0.1 redevid"};
  EXPECT_EQ(Status(), expected);
  const auto calls = Calls();
  for (const char* member : {"OPEN", "OPENRECEIPT", "RECEIPTITEM", "CLOSERECEIPTEX2"}) {
    EXPECT_EQ(Count(calls, member), 0u) << member;
  }
  EXPECT_TRUE(platform::ShownBoxes().empty());
  EXPECT_FALSE(toolkit::ISWINDOWDEFINED("Win_1"));
}

}  // namespace
