/*
 * Checks how ACTIVEX controls are defined, hosted, read and released through the toolkit's window
 * functions, with the printer simulator answering as the hosted control. Before each test the
 * ActiveX fixture resets the toolkit, makes the simulator creatable under kProgId and initialises
 * the ActiveX module. DefineMainWindow then builds Win_1 with DPLib and the label l1, and Record
 * reads a control's stored record by form and control name. Definition errors end the program
 * through EndCode; BoxWatcher captures them as message boxes, and the tests also look for them in
 * ErrorLog.htm. Window facts are checked only when the tests run on Windows.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "activex/activex.h"
#include "activex/control.h"
#include "base/fault.h"
#include "platform/automation.h"
#include "platform/msgbox.h"
#include "platform/process.h"
#include "platform/window.h"
#include "redevid/program.h"
#include "support/box_watcher.h"
#include "support/host.h"
#include "support/tempdir.h"
#include "toolkit/dispatch.h"
#include "toolkit/fatal.h"
#include "toolkit/fixture.h"
#include "toolkit/forms.h"
#include "toolkit/state.h"

using base::Value;

namespace {

// ProgID that DEFINEACTIVEX asks for. SetUp makes the simulator creatable under it, and the
// hosting window carries it as its text.
const char kProgId[] = "OICFiscalPrinterLib.OICFiscalPrinter";

class ActiveX : public toolkittest::Toolkit {
 protected:
  void SetUp() override {
    // The base fixture's reset runs first, then the simulator is made creatable, then the module
    // is initialised, all before any test defines a control.
    Toolkit::SetUp();
    activextest::MakeControlAvailable();
    activex::INITACTIVEX_MODULE();
  }

  // Win_1 as the program defines it: DPLib, then the label l1.
  void DefineMainWindow() {
    toolkit::DEFINEWINDOW("Win_1", "Sterownik REDEVID ", 0, 0, 400, 150, true);
    // An empty parent inside the open definition of Win_1 attaches DPLib to Win_1, at row and
    // column 0 with zero width and height.
    activex::DEFINEACTIVEX("DPLib", "", 0, 0, 0, 0, kProgId);
    toolkit::DEFINELABEL("l1", "", 20, 40, {}, true);
    toolkit::ENDWINDOW();
  }

  static const toolkit::Control& Record(const char* form, const char* control) {
    // Both names must belong to a defined control, because the pointer from ControlAt is
    // dereferenced without a check.
    return *toolkit::ControlAt(toolkit::GETCONTROLINDEX(control, form));
  }
};

TEST_F(ActiveX, DPLibIsAZeroSizedControlWhoseObjectAnswersTheSimulator) {
  DefineMainWindow();
  ASSERT_TRUE(toolkit::ISCONTROLDEFINED("DPLib", "Win_1"));
  // Names match without regard to case: the variable for the form and control, spelled in capitals
  // and lower case, holds the index that GETCONTROLINDEX returns.
  EXPECT_EQ(toolkit::ControlVariable("WIN_1", "dplib"), toolkit::GETCONTROLINDEX("DPLib", "Win_1"));
  const toolkit::Control& r = Record("Win_1", "DPLib");
  EXPECT_FALSE(r.free);
  EXPECT_EQ(r.type, "ACTIVEX");
  EXPECT_EQ(r.name, "DPLib");
  EXPECT_EQ(r.row, 0);
  EXPECT_EQ(r.col, 0);
  EXPECT_EQ(r.width, 0);
  EXPECT_EQ(r.height, 0);
  // Both container coordinates are -1 for a control outside any tab container; in the tabbed test
  // they hold the container's offsets instead.
  EXPECT_EQ(r.container_row, -1);
  EXPECT_EQ(r.container_col, -1);
  EXPECT_TRUE(r.visible);
  EXPECT_TRUE(r.enabled);
  EXPECT_EQ(r.id, 0);
  EXPECT_TRUE(r.value.IsNil());
  EXPECT_EQ(r.container_handle, 0u);
  EXPECT_NE(r.handle, 0u);
  EXPECT_NE(r.help_context, 0u);  // the container library
  EXPECT_EQ(r.parent_handle, toolkit::GETFORMHANDLE("Win_1"));
  ASSERT_TRUE(r.data.IsObject());
  // An untabbed definition adds nothing to the tab-page list.
  EXPECT_TRUE(toolkit::S().definition.tab_page.empty());

  if (testsupport::OnWindows()) {
    const auto facts = platform::DescribeWindow(r.handle);
    EXPECT_TRUE(facts.exists);
    EXPECT_EQ(facts.class_name, "AtlAxWin");
    EXPECT_EQ(facts.text, kProgId);
    // The mask drops the low word, where class-specific styles sit, and keeps the general style
    // bits that are compared with the two flags.
    EXPECT_EQ(facts.style & 0xFFFF0000u, 0x50000000u);  // WS_CHILD | WS_VISIBLE
    EXPECT_EQ(facts.width, 0);
    EXPECT_EQ(facts.height, 0);
    EXPECT_EQ(facts.parent, toolkit::GETFORMHANDLE("Win_1"));
  }

  // Property names are matched without case, so all three spellings return one object, the same
  // one kept in the record's data.
  const Value a = toolkit::GETPROPERTY("Win_1", "DPLib", "Object");
  const Value b = toolkit::GETPROPERTY("Win_1", "DPLib", "object");
  const Value c = toolkit::GETPROPERTY("Win_1", "DPLib", "OBJECT");
  ASSERT_TRUE(a.IsObject());
  EXPECT_TRUE(a.SameAs(b));
  EXPECT_TRUE(a.SameAs(c));
  EXPECT_TRUE(a.SameAs(r.data));
  // A member of the simulator answers through the returned object, so it is the live control.
  EXPECT_TRUE(platform::Call(a, "PortName").IsText());
}

TEST_F(ActiveX, DefinitionErrorsEndTheProgramWithTheirTexts) {
  struct Case {
    const char* what;
    std::function<void()> define;
    std::string text;
  } cases[] = {
      {"no such form outside a definition",
       [] { activex::DEFINEACTIVEX("X", "NoForm", 0, 0, 0, 0, kProgId); },
       "Window: NoForm is not defined. Program terminated"},
      {"already defined", [] { activex::DEFINEACTIVEX("DPLib", "Win_1", 0, 0, 0, 0, kProgId); },
       "Control: DPLib Of Win_1 Already defined. Program Terminated"},
      {"ProgID a number", [] { activex::DEFINEACTIVEX("X", "Win_1", 0, 0, 0, 0, 5); },
       "Control: X Of Win_1 PROGID Property Invalid Type. Program Terminated"},
      {"ProgID missing", [] { activex::DEFINEACTIVEX("X", "Win_1", 0, 0, 0, 0, Value()); },
       "Control: X Of Win_1 PROGID Property Invalid Type. Program Terminated"},
      {"ProgID blank", [] { activex::DEFINEACTIVEX("X", "Win_1", 0, 0, 0, 0, " \t\r\n"); },
       "Control: X Of Win_1 PROGID Can't be empty. Program Terminated"},
  };
  DefineMainWindow();
  // DefineMainWindow runs once before the loop, so the duplicate case collides with DPLib, and the
  // missing-form case runs after ENDWINDOW with no definition open.
  for (const auto& c : cases) {
    // A fresh watcher for each case, so each case must show exactly one box.
    testsupport::BoxWatcher watcher;
    // EndCode runs the definition and reports the exit code; each of these errors is expected to
    // end the process with 0.
    EXPECT_EQ(EndCode(c.define), 0) << c.what;
    watcher.WaitFor(1);
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u) << c.what;
    EXPECT_EQ(seen[0].title, "Program Error") << c.what;
    EXPECT_NE(seen[0].text.find(c.text), std::string::npos) << c.what << ": " << seen[0].text;
    // The texts appear as given, with no further termination suffix added after them.
    EXPECT_EQ(seen[0].text.find(" Program terminated."), std::string::npos) << c.what;
    // The box ends with the chain of callers, innermost first, from the error routine to
    // DEFINEACTIVEX, joined by CR LF.
    EXPECT_TRUE(seen[0].text.ends_with("Called from MSGMINIGUIERROR\r\nCalled from DEFINEACTIVEX"))
        << c.what << ": " << seen[0].text;
    EXPECT_NE(dir_.Read("ErrorLog.htm").find("Called from DEFINEACTIVEX"), std::string::npos);
    // A failed definition leaves no record for X, so later cases in the loop never meet X in the
    // duplicate check.
    EXPECT_FALSE(toolkit::ISCONTROLDEFINED("X", "Win_1")) << c.what;
  }
}

// A definition error in the entry procedure (here its main window, already there) names MAIN
// among the calling procedures.
TEST_F(ActiveX, AnErrorInTheEntryProcedureListsIt) {
  DefineMainWindow();
  testsupport::BoxWatcher watcher;
  // MAIN defines Win_1 again, so the error arises in DEFINEWINDOW, and the default fault handler
  // turns it into the box and the exit.
  EXPECT_EQ(EndCode([] { toolkit::RunWithDefaultFaultHandler([] { redevid::MAIN("/p1"); }); }), 0);
  watcher.WaitFor(1);
  const auto seen = watcher.Seen();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_TRUE(seen[0].text.ends_with(
      "Called from MSGMINIGUIERROR\r\nCalled from DEFINEWINDOW\r\nCalled from MAIN"))
      << seen[0].text;
  EXPECT_NE(dir_.Read("ErrorLog.htm").find("Called from MAIN"), std::string::npos);
}

TEST_F(ActiveX, InsideATabContainerTheOffsetsAndThePageListApply) {
  toolkit::DEFINEWINDOW("Win_1", "t", 0, 0, 400, 150, true);
  auto& ctx = toolkit::S().definition;
  // A container level is pushed by hand, with Win_1 as form and offsets 10 and 20, and
  // tab_defining is set, as a tab definition would leave them.
  ctx.levels.push_back({"Win_1", 10, 20});
  ctx.tab_defining = true;
  // The parent argument is replaced by the level's form, and the position is added to the offsets:
  // row 3+10=13, column 4+20=24.
  activex::DEFINEACTIVEX("Tabbed", "ignored", 3, 4, 0, 0, kProgId);
  // Reset at once, so that ENDWINDOW and later code see no open container.
  ctx.levels.clear();
  ctx.tab_defining = false;
  toolkit::ENDWINDOW();
  const toolkit::Control& r = Record("Win_1", "Tabbed");
  EXPECT_EQ(r.row, 13);
  EXPECT_EQ(r.col, 24);
  EXPECT_EQ(r.container_row, 10);
  EXPECT_EQ(r.container_col, 20);
  ASSERT_EQ(ctx.tab_page.size(), 1u);
  // The hosting window's handle is appended to the current page list, which then holds only this
  // control.
  EXPECT_EQ(ctx.tab_page[0], r.handle);
}

TEST_F(ActiveX, OutsideADefinitionTheParentIsUsedAsPassed) {
  toolkit::DEFINEWINDOW("Other", "o", 0, 0, 200, 100, false);
  toolkit::ENDWINDOW();
  // Other is already closed, so the named form is used as passed and the position stays unshifted.
  activex::DEFINEACTIVEX("Ctl", "Other", 1, 2, 0, 0, kProgId);
  EXPECT_TRUE(toolkit::ISCONTROLDEFINED("Ctl", "Other"));
  EXPECT_EQ(Record("Other", "Ctl").row, 1);
  EXPECT_EQ(Record("Other", "Ctl").col, 2);
}

TEST_F(ActiveX, SettingTheObjectIsRefusedWithAWarningOnlyForActiveXControls) {
  DefineMainWindow();
  const Value before = toolkit::GETPROPERTY("Win_1", "DPLib", "Object");
  {
    testsupport::BoxWatcher watcher;
    // Any value is refused for an ACTIVEX control: a warning box appears and the object stays the
    // same.
    toolkit::SETPROPERTY("Win_1", "DPLib", "Object", Value("anything"));
    watcher.WaitFor(1);
    const auto seen = watcher.Seen();
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].title, "Warning");
    EXPECT_EQ(seen[0].text, "This Property is Read Only!");
  }
  EXPECT_TRUE(toolkit::GETPROPERTY("Win_1", "DPLib", "Object").SameAs(before));
  ASSERT_FALSE(platform::ShownBoxes().empty());
  // The warning uses the exclamation icon and is not system-modal.
  EXPECT_EQ(platform::ShownBoxes().back().style.icon, platform::BoxIcon::Exclamation);
  EXPECT_FALSE(platform::ShownBoxes().back().style.system_modal);

  testsupport::BoxWatcher quiet;
  // For a label the same set is ignored without any box, and its Object stays nil.
  toolkit::SETPROPERTY("Win_1", "l1", "Object", Value(1));
  EXPECT_TRUE(quiet.Seen().empty());
  EXPECT_TRUE(toolkit::GETPROPERTY("Win_1", "l1", "Object").IsNil());
}

TEST_F(ActiveX, ReleaseDestroysTheContainerButKeepsTheRecordAndObject) {
  DefineMainWindow();
  const Value object = toolkit::GETPROPERTY("Win_1", "DPLib", "Object");
  const toolkit::Handle window = Record("Win_1", "DPLib").handle;
  // Only the hosting window goes away: type lookups and the Object property keep working from the
  // kept record.
  toolkit::DOMETHOD("Win_1", "DPLib", "Release");
  if (testsupport::OnWindows()) {
    EXPECT_FALSE(platform::DescribeWindow(window).exists);
  }
  EXPECT_TRUE(toolkit::ISCONTROLDEFINED("DPLib", "Win_1"));
  EXPECT_EQ(toolkit::GETCONTROLTYPE("DPLib", "Win_1"), "ACTIVEX");
  EXPECT_TRUE(toolkit::GETPROPERTY("Win_1", "DPLib", "Object").SameAs(object));
  EXPECT_TRUE(platform::Call(object, "PortName").IsText());  // the object outlives its window

  // A label's "Release" is declined by the handler and done by the toolkit.
  toolkit::DOMETHOD("Win_1", "l1", "Release");
  // For the label, the toolkit's own Release erases the record.
  EXPECT_FALSE(toolkit::ISCONTROLDEFINED("l1", "Win_1"));
}

TEST_F(ActiveX, FormLevelNamesReachAControlOfThatName) {
  toolkit::DEFINEWINDOW("Win_1", "t", 0, 0, 400, 150, true);
  // Controls named after the form-level property and method check that two-argument calls reach a
  // control of that name.
  activex::DEFINEACTIVEX("Object", "", 0, 0, 0, 0, kProgId);
  activex::DEFINEACTIVEX("Release", "", 0, 0, 0, 0, kProgId);
  toolkit::ENDWINDOW();
  EXPECT_TRUE(toolkit::GETPROPERTY("Win_1", "Object").SameAs(Record("Win_1", "Object").data));
  toolkit::DOMETHOD("Win_1", "Release");  // releases the control, not the window
  // The window survives, so the form-level Release was not applied to Win_1.
  EXPECT_TRUE(toolkit::ISWINDOWDEFINED("Win_1"));
  EXPECT_TRUE(toolkit::ISCONTROLDEFINED("Release", "Win_1"));
}

TEST_F(ActiveX, MainWindowReleaseIsDeclinedAndEndsTheProcess) {
  DefineMainWindow();
  // Win_1 has no control named Release, so the form-level call concerns the main window itself,
  // and the process is expected to end with code 0.
  EXPECT_EQ(EndCode([] { toolkit::DOMETHOD("Win_1", "Release"); }), 0);
}

TEST_F(ActiveX, LookupsOfNamesWithoutControls) {
  DefineMainWindow();
  // A name that never had a control: the type lookup's fault, not a crash.
  try {
    toolkit::GETPROPERTY("Win_1", "Nothing", "Object");
    FAIL() << "no fault";
  } catch (const base::Fault& f) {
    // The fault carries general code 14; catching base::Fault keeps the test running.
    EXPECT_EQ(f.GenCode(), 14);
  }
  // A name variable that holds 0 (the control erased): the object lookup gives the empty text.
  toolkit::DOMETHOD("Win_1", "l1", "Release");
  // After the label's Release the lookup returns empty text, not nil or a fault, so callers have
  // to test for text.
  const Value gone = activex::GETCONTROLOBJECT("l1", "Win_1");
  ASSERT_TRUE(gone.IsText());
  EXPECT_EQ(gone.AsText(), "");
}

}  // namespace

namespace {

TEST_F(ActiveX, AContainerThatHostsNothingLeavesNoObject) {
  toolkit::DEFINEWINDOW("Win_1", "t", 0, 0, 400, 150, true);
  // No class is registered under this ProgID, so the container hosts nothing, yet a record is
  // still added.
  activex::DEFINEACTIVEX("Bad", "", 0, 0, 0, 0, "No.Such.ProgId");
  toolkit::ENDWINDOW();
  ASSERT_TRUE(toolkit::ISCONTROLDEFINED("Bad", "Win_1"));
  const toolkit::Control& r = Record("Win_1", "Bad");
  EXPECT_EQ(r.type, "ACTIVEX");
  // With data nil and handle and help_context both 0, Object also reads back nil.
  EXPECT_TRUE(r.data.IsNil());
  EXPECT_EQ(r.handle, 0u);
  EXPECT_EQ(r.help_context, 0u);
  EXPECT_TRUE(toolkit::GETPROPERTY("Win_1", "Bad", "Object").IsNil());
}

}  // namespace
