// Message boxes, the fatal-error routine, the default fault handler and the error log; the
// real exit code in a child process.
#include <memory>
#include <string>

#include "base/fault.h"
#include "base/text.h"
#include "fixture.h"
#include "support/box_watcher.h"
#include "toolkit/dispatch.h"
#include "toolkit/fatal.h"
#include "toolkit/msgbox.h"

using base::Value;
using namespace toolkit;

namespace toolkittest {
namespace {

using Fatal = Toolkit;

// Each search starts one past the previous hit, so overlapping matches count: Count("aaa", "aa")
// is 2.
size_t Count(const std::string& haystack, const std::string& needle) {
  size_t n = 0;
  for (size_t at = haystack.find(needle); at != std::string::npos;
       at = haystack.find(needle, at + 1)) {
    ++n;
  }
  return n;
}

// Runs code that must end the process through the "Program Error" box; gives the box's text.
std::string ProgramError(const std::function<void()>& code) {
  // The watcher must exist before the code runs, to press the box that would otherwise block.
  testsupport::BoxWatcher watcher;
  std::optional<int> ended;
  try {
    code();
  } catch (const platform::ProcessEnded& e) {
    ended = e.exit_code;
  }
  // The fatal routine ends the process with code 0, not a failure code.
  EXPECT_EQ(ended, 0);
  watcher.WaitFor(1);
  const auto seen = watcher.Seen();
  if (seen.size() != 1) {
    ADD_FAILURE() << seen.size() << " boxes";
    return "";
  }
  EXPECT_EQ(seen[0].title, "Program Error");
  // ShownBoxes records the style of the box the toolkit asked for; the watcher sees only title and
  // text.
  EXPECT_EQ(platform::ShownBoxes().back().style.icon, platform::BoxIcon::Stop);
  return seen[0].text;
}

std::string Head(const std::string& text) {
  // Every fatal box text starts with this head: the toolkit version, a blank line, the message, a
  // blank line. The call list follows the head.
  return std::string(kToolkitVersion) + "\r\n\r\n" + text + "\r\n\r\n";
}

TEST_F(Fatal, UndefinedFormsAndControlsEndTheProgramWithTheirTexts) {
  DefineMainWindow();
  const std::string window = "Window: Win_9 is not defined. Program terminated.";
  const std::string control = "Control: nope Of Win_1 Not defined. Program terminated.";
  const struct {
    std::function<void()> code;
    std::string text;
  } cases[] = {
      {[] { GETPROPERTY("Win_9", "Value"); }, window},
      {[] { SETPROPERTY("Win_9", "Value", "x"); }, window},
      {[] { DOMETHOD("Win_9", "Release"); }, window},
      {[] { ACTIVATEWINDOW({"Win_9"}, true); }, window},
      {[] { GETFORMHANDLE("Win_9"); }, window},
      {[] { DEFINELABEL("l9", "Win_9", 0, 0); }, window},
      {[] { GETPROPERTY("Win_1", "nope", "Value"); }, control},
      {[] { SETPROPERTY("Win_1", "nope", "Value", "x"); }, control},
      {[] { DOMETHOD("Win_1", "nope", "Refresh"); }, control},
      {[] { DEFINELABEL("L1", "Win_1", 0, 0); },
       "Control: L1 Of Win_1 Already defined. Program terminated."},
      {[] { DEFINEWINDOW("WIN_1", "", 0, 0, 10, 10, false); },
       "Window: WIN_1 already defined. Program terminated."},
      {[] { MSGMINIGUIERROR("Window: X is not defined. Program terminated"); },
       "Window: X is not defined. Program terminated"},
      {[] { MSGMINIGUIERROR("Tekst", true); }, "Tekst Program terminated."},
  };
  for (const auto& c : cases) {
    const std::string text = ProgramError(c.code);
    // Only the head is compared, because the list of calling procedures follows it.
    EXPECT_EQ(text.substr(0, Head(c.text).size()), Head(c.text));
    // Each ending also appends its text to the error log in the fixture's folder.
    EXPECT_NE(dir_.Read("ErrorLog.htm").find(c.text), std::string::npos) << c.text;
  }
  // The log holds one "<hr>" per entry, so every case added exactly one entry.
  EXPECT_EQ(Count(dir_.Read("ErrorLog.htm"), "<hr>"), std::size(cases));
}

TEST_F(Fatal, TheBoxListsTheCallingProceduresInnermostFirst) {
  DefineMainWindow();
  const std::string text = ProgramError([] {
    // CallFrame names a procedure for as long as it lives. Frames the toolkit opens itself are
    // listed inside it, innermost first.
    CallFrame frame("MAIN");
    GETPROPERTY("Win_1", "nope", "Value");
  });
  const std::string tail =
      "Called from MSGMINIGUIERROR\r\nCalled from GETPROPERTY\r\nCalled from MAIN";
  EXPECT_EQ(text, Head("Control: nope Of Win_1 Not defined. Program terminated.") + tail);
}

TEST_F(Fatal, TheErrorLogKeepsEarlierEntriesAndEscapesTheText) {
  // Two endings in a row: the second must add to the log, not start it anew.
  ProgramError([] { MSGMINIGUIERROR("<b> & \"x\""); });
  ProgramError([] { MSGMINIGUIERROR("<b> & \"x\""); });
  const std::string log = dir_.Read("ErrorLog.htm");
  EXPECT_EQ(Count(log, "&lt;b&gt; &amp; &quot;x&quot;"), 2u);
  EXPECT_EQ(Count(log, "<b>"), 0u);
  // The HTML header is written only once, when the log is created.
  EXPECT_EQ(Count(log, "<html>"), 1u);
  EXPECT_EQ(Count(log, "Called from MSGMINIGUIERROR"), 2u);
}

TEST_F(Fatal, TheDefaultHandlerReportsTheFaultWhereItCameFrom) {
  const struct {
    base::Fault fault;
    std::string text;
  } cases[] = {
      {base::Fault::Argument(-2147352567),
       base::W1250("Nieprawidłowy argument") + " (Hrb err=1 OS err=-2147352567)"},
      {base::Fault::NoSuchVariable(),
       base::W1250("Zmienna nie istnieje") + " (Hrb err=14 OS err=0)"},
      {base::Fault(7, 0, std::nullopt), base::W1250("Błąd programowy") + " (Hrb err=7 OS err=0)"},
      {base::Fault(13, 5, ""), " (Hrb err=13 OS err=5)"},
  };
  for (const auto& c : cases) {
    const std::string text = ProgramError([&] {
      RunWithDefaultFaultHandler([&] {
        CallFrame main("MAIN");
        CallFrame run("DEPRIPRGN");
        throw c.fault;
      });
    });
    // Only the two frames opened inside the code are listed; no frame from the fatal routine
    // appears here.
    EXPECT_EQ(text, Head(c.text) + "Called from DEPRIPRGN\r\nCalled from MAIN");
    EXPECT_NE(dir_.Read("ErrorLog.htm").find(c.text), std::string::npos);
  }
}

TEST_F(Fatal, AnExceptionThatIsNotAFaultIsReportedAsOneWithoutDescription) {
  const std::string text =
      ProgramError([] { RunWithDefaultFaultHandler([] { throw std::runtime_error("x"); }); });
  // A non-Fault exception gets the generic description and both codes 0, the same text as Fault(7,
  // 0, nullopt) but with code 0.
  EXPECT_NE(text.find(base::W1250("Błąd programowy") + " (Hrb err=0 OS err=0)"), std::string::npos)
      << text;
}

TEST_F(Fatal, MessageBoxesKeepTheirTextsTitlesAndStyles) {
  // No language changes the toolkit's own titles.
  S().language_override = "FI";
  INITMESSAGES();
  using platform::BoxIcon;
  const std::string usage = base::W1250("Wywołanie programu:");
  const std::string missing = base::W1250("Brak zainstalowanej biblioteki OICFISCALPRINTERLIB.");
  const struct {
    std::function<void()> show;
    std::string text, title;
    BoxIcon icon;
    bool system_modal, owned;
  } cases[] = {
      {[&] { MSGINFO(usage); }, usage, "Information", BoxIcon::Information, true, false},
      {[] { MSGINFO("a", "Tytul"); }, "a", "Tytul", BoxIcon::Information, true, false},
      {[&] { MSGSTOP(missing, base::W1250("Błąd"), false); }, missing, base::W1250("Błąd"),
       BoxIcon::Stop, false, false},
      {[] { MSGSTOP("s"); }, "s", "Stop", BoxIcon::Stop, true, false},
      {[] { MSGEXCLAMATION("This Property is Read Only!", "Warning", {}, false); },
       "This Property is Read Only!", "Warning", BoxIcon::Exclamation, false, true},
      {[] { MSGEXCLAMATION("e"); }, "e", "Warning", BoxIcon::Exclamation, true, true},
  };
  for (const auto& c : cases) {
    // A fresh watcher for each case, so exactly one box is expected in its record.
    testsupport::BoxWatcher watcher;
    c.show();
    watcher.WaitFor(1);
    ASSERT_EQ(watcher.Seen().size(), 1u) << c.text;
    EXPECT_EQ(watcher.Seen()[0].text, c.text);
    EXPECT_EQ(watcher.Seen()[0].title, c.title);
    const platform::BoxStyle& style = platform::ShownBoxes().back().style;
    EXPECT_EQ(style.icon, c.icon);
    EXPECT_EQ(style.system_modal, c.system_modal);
    // Every box is topmost, whatever else its style says.
    EXPECT_TRUE(style.topmost);
    EXPECT_EQ(style.owned_by_active_window, c.owned);
  }
}

// The real ending, in a child process.
TEST_F(Fatal, EveryEndingLeavesWithExitCodeZero) {
  const std::function<void()> endings[] = {
      [] { MSGMINIGUIERROR("x", true); },
      [] { RunWithDefaultFaultHandler([] { throw base::Fault::Argument(); }); },
      [] { RunWithDefaultFaultHandler([] { throw std::runtime_error("not a fault"); }); },
      [this] {
        DefineMainWindow();
        DOMETHOD("Win_1", "Release");
      },
      [this] {
        // Release runs inside the start event, during activation.
        DefineMainWindow([] { DOMETHOD("Win_1", "Release"); });
        ACTIVATEWINDOW({"Win_1"});
      },
      [this] {
        DefineMainWindow();
        // The close request is posted before activation and handled by ACTIVATEWINDOW's message
        // loop.
        platform::PostCloseRequest(GETFORMHANDLE("Win_1"));
        ACTIVATEWINDOW({"Win_1"});
      },
  };
  for (const auto& ending : endings) {
    // Each ending runs in a child process with the hook cleared, so the real ending happens.
    // Reaching std::exit(3) means the ending returned, and the test fails on the exit code.
    EXPECT_EXIT(
        {
          platform::SetEndProcessHook({});
          testsupport::BoxWatcher watcher;
          ending();
          std::exit(3);
        },
        ::testing::ExitedWithCode(0), "");
  }
}

}  // namespace
}  // namespace toolkittest
