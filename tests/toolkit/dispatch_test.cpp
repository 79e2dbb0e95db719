// Handler lists and the dispatch of properties and methods.
#include <string>
#include <vector>

#include "base/fault.h"
#include "fixture.h"
#include "toolkit/dispatch.h"

using base::Value;
using namespace toolkit;

namespace toolkittest {
namespace {

// One recorded handler call, compared whole against the arguments a case expects.
struct Call {
  std::string function;
  std::vector<std::string> args;  // texts; a non-text argument as "?"
};

// Toolkit fixture that records every registered handler call in calls_, in order.
class Dispatch : public Toolkit {
 protected:
  // Registers a function that records its call, sets the handled flag as told and returns
  // its own name.
  void Handler(const std::string& name, bool takes) {
    RegisterFunction(name, [this, name, takes](const base::Array& args) {
      Call c{name, {}};
      for (const Value& a : args) c.args.push_back(a.IsText() ? a.AsText() : "?");
      calls_.push_back(c);
      // The flag tells the dispatcher whether this handler took the call or declined it.
      S().handled = takes;
      return Value(name);
    });
  }
  std::vector<std::string> Called() const {
    std::vector<std::string> names;
    for (const Call& c : calls_) names.push_back(c.function);
    return names;
  }
  std::vector<Call> calls_;
};

using Names = std::vector<std::string>;

TEST_F(Dispatch, GettersRunInInstallationOrderUntilOneTakesTheCall) {
  struct Case {
    bool first_takes, second_takes;
    Names called;
    const char* result;
  } cases[] = {
      {false, false, {"GA", "GB"}, "GB"},  // no built-in "OBJECT": the last getter's result
      {true, false, {"GA"}, "GA"},
      {false, true, {"GA", "GB"}, "GB"},
  };
  for (const Case& c : cases) {
    // Each case needs a fresh toolkit, so the fixture's SetUp and TearDown are run by hand. calls_
    // lives outside that state and is cleared separately.
    SetUp();
    DefineMainWindow();
    Handler("GA", c.first_takes);
    Handler("GB", c.second_takes);
    Handler("GOTHER", true);
    INSTALLPROPERTYHANDLER("Object", "SA", "GA");
    // The entry for another property is never called: only entries whose property matches are
    // tried.
    INSTALLPROPERTYHANDLER("Caption", "SO", "GOTHER");
    INSTALLPROPERTYHANDLER("OBJECT", "SB", "GB");
    // "Object", "OBJECT" and "oBjEcT" all match without regard to case. Both getters registered
    // for OBJECT are tried in the order they were installed.
    const Value r = GETPROPERTY("Win_1", "l1", "oBjEcT");
    EXPECT_EQ(Called(), c.called);
    EXPECT_EQ(r.AsText(), c.result);
    // The property name reaches the handler upper-cased, whatever case the caller used.
    EXPECT_EQ(calls_[0].args, (Names{"Win_1", "l1", "OBJECT"}));
    // The flag a getter sets does not outlast the dispatch, even when that getter took the call.
    EXPECT_FALSE(S().handled);
    TearDown();
    calls_.clear();
  }
}

TEST_F(Dispatch, PlainFormsPassTheUpperCasedNameWhereAControlWouldStand) {
  DefineMainWindow();
  Handler("G", false);
  Handler("S", false);
  Handler("M", false);
  INSTALLPROPERTYHANDLER("Value", "S", "G");
  INSTALLMETHODHANDLER("Refresh", "M");
  struct Case {
    std::function<void()> call;
    Names args;
  } cases[] = {
      {[] { GETPROPERTY("Win_1", "value"); }, {"Win_1", "VALUE"}},
      {[] { SETPROPERTY("Win_1", "Value", "x"); }, {"Win_1", "VALUE", "x"}},
      {[] { DOMETHOD("Win_1", "refresh"); }, {"Win_1", "REFRESH"}},
      {[] { GETPROPERTY("Win_1", "l1", "Value"); }, {"Win_1", "l1", "VALUE"}},
      {[] { SETPROPERTY("Win_1", "l1", "VALUE", "y"); }, {"Win_1", "l1", "VALUE", "y"}},
      {[] { DOMETHOD("Win_1", "l1", "REFRESH"); }, {"Win_1", "l1", "REFRESH"}},
  };
  // Each case expects exactly one handler call. The argument lists show where the upper-cased name
  // goes: right after the form name in plain forms, and after the control name otherwise.
  for (const Case& c : cases) {
    calls_.clear();
    c.call();
    ASSERT_EQ(calls_.size(), 1u);
    EXPECT_EQ(calls_[0].args, c.args);
  }
}

TEST_F(Dispatch, DeclinedCallsReachTheBuiltInTableTakenOnesDoNot) {
  DefineMainWindow();
  Handler("SETVAL", false);
  Handler("GETVAL", false);
  INSTALLPROPERTYHANDLER("VALUE", "SetVal", "GetVal");
  // Both handlers decline, so the built-in setter stores "Chleb" and the built-in getter reads it
  // back.
  SETPROPERTY("Win_1", "l1", "Value", "Chleb");
  EXPECT_EQ(GETPROPERTY("Win_1", "l1", "VALUE").AsText(), "Chleb");
  // Registering the same names again makes them take the call from now on.
  Handler("SETVAL", true);
  Handler("GETVAL", true);
  SETPROPERTY("Win_1", "l1", "Value", "Mleko");
  // The getter now answers with its own name, and the built-in table is not consulted.
  EXPECT_EQ(GETPROPERTY("Win_1", "l1", "VALUE").AsText(), "GETVAL");
  // The built-in Value setter keeps the text in caption. "Mleko" never arrived, because the taking
  // setter stopped the call.
  EXPECT_EQ(ControlAt(GETCONTROLINDEX("l1", "Win_1"))->caption, "Chleb");
}

TEST_F(Dispatch, AStaleFlagDoesNotTakeTheNextCall) {
  DefineMainWindow();
  RegisterFunction("QUIET", [](const base::Array&) { return Value(); });  // never sets it
  INSTALLMETHODHANDLER("Release", "Quiet");
  // A flag left true from before must not count. The dispatcher resets it before the handler runs,
  // so the built-in Release still erases the control.
  S().handled = true;
  DOMETHOD("Win_1", "l1", "Release");
  EXPECT_FALSE(ISCONTROLDEFINED("l1", "Win_1"));
}

TEST_F(Dispatch, HandlerNamesAreStoredUpperCasedAndTrimmed) {
  // Surrounding blanks are stripped and every name is upper-cased, in the handler tables as well
  // as the looked-up names.
  INSTALLMETHODHANDLER("  Release ", " releaseActiveX  ");
  INSTALLPROPERTYHANDLER(" Object", "SetActiveXObject ", " getactivexobject");
  ASSERT_EQ(S().method_handlers.size(), 1u);
  EXPECT_EQ(S().method_handlers[0].method, "RELEASE");
  EXPECT_EQ(S().method_handlers[0].function, "RELEASEACTIVEX");
  ASSERT_EQ(S().property_handlers.size(), 1u);
  EXPECT_EQ(S().property_handlers[0].property, "OBJECT");
  EXPECT_EQ(S().property_handlers[0].setter, "SETACTIVEXOBJECT");
  EXPECT_EQ(S().property_handlers[0].getter, "GETACTIVEXOBJECT");
}

TEST_F(Dispatch, AnEntryNamingNoFunctionIsARuntimeFault) {
  DefineMainWindow();
  // "Nowhere" is never registered. Dispatch finds the entry but no function, and raises a fault
  // with the codes checked below.
  INSTALLMETHODHANDLER("Refresh", "Nowhere");
  try {
    DOMETHOD("Win_1", "l1", "Refresh");
    FAIL() << "no fault";
  } catch (const base::Fault& f) {
    EXPECT_EQ(f.GenCode(), 12);
    EXPECT_EQ(f.OsCode(), 0);
  }
}

TEST_F(Dispatch, ReleaseOfAControlErasesItAndAFormReleasesItsControls) {
  DefineMainWindow();
  DEFINEWINDOW("Win_2", "", 10, 10, 200, 100, false);
  DEFINELABEL("l2", "", 0, 0, "a");
  ENDWINDOW();
  const Handle l1 = GETCONTROLHANDLE("l1", "Win_1");
  // Control and method names match without regard to case.
  DOMETHOD("Win_1", "L1", "release");
  EXPECT_FALSE(ISCONTROLDEFINED("l1", "Win_1"));
  // A released control's variable holds 0, so its index reads 0 and raises no fault.
  EXPECT_EQ(GETCONTROLINDEX("l1", "Win_1"), 0);
  EXPECT_FALSE(platform::DescribeWindow(l1).exists);

  const Handle win2 = GETFORMHANDLE("Win_2");
  // Releasing a form also releases its controls and destroys its window; other forms stay defined.
  DOMETHOD("win_2", "Release");
  EXPECT_FALSE(ISWINDOWDEFINED("Win_2"));
  EXPECT_FALSE(ISCONTROLDEFINED("l2", "Win_2"));
  EXPECT_FALSE(platform::DescribeWindow(win2).exists);
  EXPECT_TRUE(ISWINDOWDEFINED("Win_1"));
}

TEST_F(Dispatch, ReleaseOfTheMainWindowReleasesEveryWindowAndEndsTheProcess) {
  DefineMainWindow();
  DEFINEWINDOW("Win_2", "", 10, 10, 200, 100, false);
  ENDWINDOW();
  Handler("DECLINE", false);
  INSTALLMETHODHANDLER("Release", "Decline");
  const Handle win1 = GETFORMHANDLE("Win_1"), win2 = GETFORMHANDLE("Win_2");
  // The handler declines, so the built-in Release runs on the main window. It tears down every
  // form and ends the process with code 0, which the fixture's hook turns into ProcessEnded.
  EXPECT_EQ(EndCode([] { DOMETHOD("Win_1", "Release"); }), 0);
  EXPECT_EQ(calls_[0].args, (Names{"Win_1", "RELEASE"}));
  EXPECT_FALSE(ISWINDOWDEFINED("Win_1"));
  EXPECT_FALSE(ISWINDOWDEFINED("Win_2"));
  EXPECT_FALSE(ISCONTROLDEFINED("l1", "Win_1"));
  EXPECT_FALSE(platform::DescribeWindow(win1).exists);
  EXPECT_FALSE(platform::DescribeWindow(win2).exists);
}

TEST_F(Dispatch, AFormLevelCallTakenByAHandlerLeavesTheFormAlone) {
  DefineMainWindow();
  Handler("TAKE", true);
  INSTALLMETHODHANDLER("Release", "Take");
  // A taken form-level Release skips the built-in one, so the process does not end and the window
  // stays defined.
  EXPECT_EQ(EndCode([] { DOMETHOD("Win_1", "Release"); }), std::nullopt);
  EXPECT_TRUE(ISWINDOWDEFINED("Win_1"));
}

}  // namespace
}  // namespace toolkittest
