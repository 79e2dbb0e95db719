// Forms and controls by name: name variables, slots, the definition context, activation and
// the close request.
#include <string>
#include <vector>

#include "base/fault.h"
#include "base/text.h"
#include "fixture.h"
#include "support/box_watcher.h"
#include "toolkit/dispatch.h"
#include "toolkit/msgbox.h"

using base::Value;
using namespace toolkit;

namespace toolkittest {
namespace {

using Forms = Toolkit;

TEST_F(Forms, NamesAreFoundWithoutRegardToCase) {
  DefineMainWindow();
  struct Case {
    Value control, form;
    bool window, control_defined;
  } cases[] = {
      {"l1", "Win_1", true, true},   {"L1", "WIN_1", true, true},
      {"l1", "win_1", true, true},   {"l2", "Win_1", true, false},
      {"l1", "Win_2", false, false}, {Value(1), "Win_1", true, false},
      {"l1", Value(), false, false},
  };
  for (const Case& c : cases) {
    // A non-text control name and a nil form name are never defined, and they raise no fault.
    EXPECT_EQ(ISWINDOWDEFINED(c.form), c.window);
    EXPECT_EQ(ISCONTROLDEFINED(c.control, c.form), c.control_defined);
  }
  EXPECT_EQ(GETCONTROLTYPE("L1", "wIn_1"), "LABEL");
  // Name variables are "_" + form, + "_" + control when there is one, all upper-cased.
  EXPECT_EQ(S().control_variables.count("_WIN_1_L1"), 1u);
  EXPECT_EQ(S().form_variables.count("_WIN_1"), 1u);
}

TEST_F(Forms, LookupsWithoutACheckFaultForANameThatHasNoVariable) {
  DefineMainWindow();
  DOMETHOD("Win_1", "l1", "Release");  // erased: its variable holds 0
  // A variable holding 0 gives the empty type, handle 0 and index 0, with no fault.
  EXPECT_EQ(GETCONTROLTYPE("l1", "Win_1"), "");
  EXPECT_EQ(GETCONTROLHANDLE("l1", "Win_1"), 0u);
  EXPECT_EQ(GETCONTROLINDEX("l1", "Win_1"), 0);
  const std::function<void()> lookups[] = {
      [] { GETCONTROLTYPE("DPLib", "Win_1"); },
      [] { GETCONTROLHANDLE("l1", "Win_2"); },
      [] { GETCONTROLINDEX("RELEASE", "Win_1"); },
  };
  // A name that has no variable at all (never defined, a wrong form, a method name) raises a fault
  // with codes 14 and 0 and a fixed description.
  for (const auto& lookup : lookups) {
    try {
      lookup();
      ADD_FAILURE() << "no fault";
    } catch (const base::Fault& f) {
      EXPECT_EQ(f.GenCode(), 14);
      EXPECT_EQ(f.OsCode(), 0);
      EXPECT_EQ(f.Description(), base::W1250("Zmienna nie istnieje"));
    }
  }
}

TEST_F(Forms, TheFirstFreeSlotIsReusedAndTheTablesGrowOnlyWhenNoneIsFree) {
  // Each call reserves a new slot for the caller, so two calls give 1 and 2. ResetState below
  // drops both before labels are defined.
  EXPECT_EQ(GETCONTROLFREE(), 1);  // reserved for the caller: not free until it is released
  EXPECT_EQ(GETCONTROLFREE(), 2);
  ResetState();
  DEFINEWINDOW("Win_1", "", 0, 0, 400, 150, true);
  // With the window still open, an empty parent name puts the labels on Win_1; they take slots 1,
  // 2 and 3.
  for (const char* name : {"a", "b", "c"}) DEFINELABEL(name, "", 0, 0);
  EXPECT_EQ(GETCONTROLINDEX("b", "Win_1"), 2);
  DOMETHOD("Win_1", "b", "Release");
  DOMETHOD("Win_1", "a", "Release");
  // Releasing frees slots without shrinking the table.
  EXPECT_EQ(S().controls.size(), 3u);
  DEFINELABEL("d", "", 0, 0);
  DEFINELABEL("e", "", 0, 0);
  DEFINELABEL("f", "", 0, 0);
  EXPECT_EQ(GETCONTROLINDEX("d", "Win_1"), 1);
  EXPECT_EQ(GETCONTROLINDEX("e", "Win_1"), 2);
  // d and e take the freed slots 1 and 2. No slot is free for f, so the table grows to 4.
  EXPECT_EQ(GETCONTROLINDEX("f", "Win_1"), 4);
  EXPECT_EQ(S().controls.size(), 4u);
  // A released name may be defined again and takes a free slot.
  DOMETHOD("Win_1", "c", "Release");
  DEFINELABEL("b", "", 0, 0);
  // Releasing c frees slot 3. The released name b is accepted again and takes that slot.
  EXPECT_EQ(GETCONTROLINDEX("b", "Win_1"), 3);
}

TEST_F(Forms, AReleasedFormGivesItsSlotAndNameBack) {
  DefineMainWindow();
  DEFINEWINDOW("Win_2", "", 0, 0, 100, 100, false);
  ENDWINDOW();
  DOMETHOD("Win_2", "Release");
  DEFINEWINDOW("Win_3", "", 0, 0, 100, 100, false);
  ENDWINDOW();
  // Win_1 has slot 1 and the released Win_2 gave back slot 2, so Win_3 takes 2. Win_2's variable
  // is left at 0.
  EXPECT_EQ(*FormVariable("Win_3"), 2);
  EXPECT_EQ(*FormVariable("Win_2"), 0);
  DEFINEWINDOW("Win_2", "", 0, 0, 100, 100, false);
  ENDWINDOW();
  // With slots 1 and 2 taken, the second Win_2 gets a new slot 3.
  EXPECT_EQ(*FormVariable("Win_2"), 3);
}

TEST_F(Forms, ControlsArePlacedByTheDefinitionContext) {
  DEFINEWINDOW("Win_1", "", 0, 0, 400, 150, true);
  ENDWINDOW();
  struct Case {
    DefinitionContext context;
    Placement expected;
  } cases[] = {
      {{}, {"Given", 40, 20, -1, -1}},
      {{"Win_1", true, {}, false, {}, "", false}, {"Win_1", 40, 20, -1, -1}},
      {{"Win_1", true, {}, false, {}, "Split", true}, {"Split", 40, 20, -1, -1}},
      {{"Win_1", true, {{"Tabs", 5, 7}}, true, {}, "", false}, {"Tabs", 45, 27, 5, 7}},
      {{"Win_1", true, {{"Outer", 1, 1}, {"Inner", 100, 200}}, true, {}, "", false},
       {"Inner", 140, 220, 100, 200}},
  };
  for (const Case& c : cases) {
    S().definition = c.context;
    // Without an open form the given parent stands. An open form replaces it, or the split box
    // when one is being defined. On tab levels the innermost level becomes the parent and its
    // offsets are added: row 40+5=45, col 20+7=27. Outer levels add nothing, so Inner gives 140
    // and 220.
    const Placement p = PlaceControl("Given", 40, 20);
    EXPECT_EQ(p.parent, c.expected.parent);
    EXPECT_EQ(p.row, c.expected.row);
    EXPECT_EQ(p.col, c.expected.col);
    EXPECT_EQ(p.container_row, c.expected.container_row);
    EXPECT_EQ(p.container_col, c.expected.container_col);
  }
}

TEST_F(Forms, ALabelOnATabPageJoinsThePageAndKeepsItsContainer) {
  DEFINEWINDOW("Win_1", "", 0, 0, 400, 150, true);
  S().definition.levels.push_back({"Win_1", 10, 30});
  S().definition.tab_defining = true;
  // The level adds its offsets: row 40+10=50 and col 20+30=50. The level's own offsets are kept as
  // the container position.
  DEFINELABEL("l1", "", 20, 40, "x");
  const Control& c = *ControlAt(GETCONTROLINDEX("l1", "Win_1"));
  EXPECT_EQ(c.row, 50);
  EXPECT_EQ(c.col, 50);
  EXPECT_EQ(c.container_row, 10);
  EXPECT_EQ(c.container_col, 30);
  // While a tab is being defined, each new control's handle joins the current page list.
  EXPECT_EQ(S().definition.tab_page, std::vector<Handle>{c.handle});
}

TEST_F(Forms, TheLabelRecord) {
  DefineMainWindow();
  const Control& c = *ControlAt(GETCONTROLINDEX("l1", "Win_1"));
  EXPECT_FALSE(c.free);
  EXPECT_EQ(c.type, "LABEL");
  EXPECT_EQ(c.name, "l1");
  EXPECT_NE(c.handle, 0u);
  EXPECT_EQ(c.parent_handle, GETFORMHANDLE("Win_1"));
  EXPECT_EQ(c.row, 40);
  EXPECT_EQ(c.col, 20);
  // -1 marks a control that sits in no container.
  EXPECT_EQ(c.container_row, -1);
  EXPECT_EQ(c.container_col, -1);
  EXPECT_EQ(c.font_name.AsText(), "Arial");
  EXPECT_EQ(c.font_size.AsInteger(), 9);
  EXPECT_TRUE(c.font_handle.has_value());
  EXPECT_TRUE(c.visible);
  EXPECT_TRUE(c.enabled);
  EXPECT_EQ(c.caption, "");
  EXPECT_TRUE(c.value.IsNil());
  EXPECT_TRUE(c.back_color.IsNil());
  EXPECT_TRUE(c.user_data.IsText());
  EXPECT_TRUE(c.data.IsNil());
  // ENDWINDOW closes the definition context and clears its form name.
  EXPECT_FALSE(S().definition.open);
  EXPECT_EQ(S().definition.form, "");
}

TEST_F(Forms, ActivationShowsTheWindowThenRunsTheStartEventWithinTheCall) {
  bool visible_at_start = false;
  int runs = 0;
  DefineMainWindow([&] {
    ++runs;
    visible_at_start = platform::DescribeWindow(GETFORMHANDLE("Win_1")).visible;
  });
  // A defined window stays hidden until it is activated.
  EXPECT_FALSE(platform::DescribeWindow(GETFORMHANDLE("Win_1")).visible);
  ACTIVATEWINDOW({"Win_1"}, true);
  EXPECT_EQ(runs, 1);
  // The start event ran during ACTIVATEWINDOW, after the window was shown.
  EXPECT_TRUE(visible_at_start);
}

TEST_F(Forms, ACloseRequestOfTheMainWindowReleasesEverythingAndEndsTheProcess) {
  int runs = 0;
  DefineMainWindow([&] { ++runs; });
  DEFINEWINDOW("Win_2", "", 0, 0, 100, 100, false);
  ENDWINDOW();
  const Handle win1 = GETFORMHANDLE("Win_1"), win2 = GETFORMHANDLE("Win_2");
  platform::PostCloseRequest(win1);
  // The close request posted before activation is handled first. The process ends with code 0
  // before the start event can run, and every form's window is destroyed.
  EXPECT_EQ(EndCode([] { ACTIVATEWINDOW({"Win_1"}, true); }), 0);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(ISWINDOWDEFINED("Win_1"));
  EXPECT_FALSE(platform::DescribeWindow(win1).exists);
  EXPECT_FALSE(platform::DescribeWindow(win2).exists);
}

TEST_F(Forms, ACloseRequestDispatchedWhileABoxIsOpenEndsTheProcess) {
  DefineMainWindow();
  ACTIVATEWINDOW({"Win_1"}, true);
  testsupport::BoxWatcher watcher;
  platform::PostCloseRequest(GETFORMHANDLE("Win_1"));
  // The box's own message loop dispatches the close request. The watcher presses the box, so
  // MSGINFO ends the process instead of blocking.
  EXPECT_EQ(EndCode([] { MSGINFO("x"); }), 0);
  EXPECT_FALSE(ISWINDOWDEFINED("Win_1"));
}

TEST_F(Forms, ACloseRequestOfAnotherFormReleasesOnlyThatForm) {
  DefineMainWindow();
  int runs = 0;
  DEFINEWINDOW("Win_2", "", 0, 0, 100, 100, false, [&] { ++runs; });
  ENDWINDOW();
  platform::PostCloseRequest(GETFORMHANDLE("Win_2"));
  // Closing a form other than the main one releases only that form. Activation returns normally,
  // and Win_2's start event never runs.
  EXPECT_EQ(EndCode([] { ACTIVATEWINDOW({"Win_1", "Win_2"}, true); }), std::nullopt);
  EXPECT_EQ(runs, 0);
  EXPECT_FALSE(ISWINDOWDEFINED("Win_2"));
  EXPECT_TRUE(ISWINDOWDEFINED("Win_1"));
}

}  // namespace
}  // namespace toolkittest
