// The windows themselves, read back from the screen: the main window's class, style and
// geometry, and the label's size against the text extent of its font.
#include <string>

#include "base/text.h"
#include "fixture.h"
#include "toolkit/dispatch.h"

using namespace toolkit;

namespace toolkittest {
namespace {

using Windows = Toolkit;

TEST_F(Windows, TheMainWindowIsAHiddenPopUpOfItsOwnClass) {
  DefineMainWindow();
  const platform::WindowFacts f = platform::DescribeWindow(GETFORMHANDLE("Win_1"));
  ASSERT_TRUE(f.exists);
  EXPECT_EQ(f.class_name, "Win_1");
  EXPECT_EQ(f.text, "Sterownik REDEVID 1.0");
  const struct {
    const char* name;
    uint32_t bit;
  } styles[] = {{"WS_POPUP", 0x80000000u},       {"WS_CAPTION", 0x00C00000u},
                {"WS_SYSMENU", 0x00080000u},     {"WS_MINIMIZEBOX", 0x00020000u},
                {"WS_MAXIMIZEBOX", 0x00010000u}, {"WS_THICKFRAME", 0x00040000u}};
  // Each listed style bit must be set; the name is printed when one is missing.
  for (const auto& s : styles) EXPECT_EQ(f.style & s.bit, s.bit) << s.name;
  EXPECT_EQ(f.style & 0x40000000u, 0u) << "WS_CHILD";
  EXPECT_EQ(f.style & 0x10000000u, 0u) << "WS_VISIBLE";
  EXPECT_EQ(f.ex_style & 0x00000008u, 0u) << "WS_EX_TOPMOST";
  // DEFINEWINDOW leaves the main window hidden; ACTIVATEWINDOW shows it.
  EXPECT_FALSE(f.visible);
  EXPECT_EQ(f.x, 0);
  EXPECT_EQ(f.y, 0);
  EXPECT_EQ(f.width, 400);
  EXPECT_EQ(f.height, 150);
  EXPECT_EQ(f.class_style & 0x0020u, 0x0020u) << "CS_OWNDC";
  EXPECT_TRUE(f.arrow_cursor);
  EXPECT_TRUE(f.button_face_background);
  EXPECT_TRUE(f.application_icon);
}

TEST_F(Windows, ActivationShowsTheMainWindow) {
  DefineMainWindow();
  ACTIVATEWINDOW({"Win_1"}, true);
  const platform::WindowFacts f = platform::DescribeWindow(GETFORMHANDLE("Win_1"));
  EXPECT_TRUE(f.visible);
  EXPECT_EQ(f.style & 0x10000000u, 0x10000000u);
}

// What the label's width must be for a text: its extent in Arial 9, and one blank more when
// visual styles are on.
int Expected(const std::string& text) {
  // The width is the text's extent in Arial 9, plus one blank's extent while visual styles are
  // active.
  return platform::MeasureText("Arial", 9, text) +
         (platform::IsThemeActive() ? platform::MeasureText("Arial", 9, " ") : 0);
}

TEST_F(Windows, TheLabelFollowsItsTextWithItsSize) {
  DefineMainWindow();
  const Handle label = GETCONTROLHANDLE("l1", "Win_1");
  platform::WindowFacts f = platform::DescribeWindow(label);
  EXPECT_EQ(f.parent, GETFORMHANDLE("Win_1"));
  EXPECT_EQ(f.x, 20);
  EXPECT_EQ(f.y, 40);
  EXPECT_EQ(f.width, Expected(""));
  // Right after definition the empty label is 21 high; after a value is set and refreshed it is
  // 25.
  EXPECT_EQ(f.height, 21);
  EXPECT_TRUE(f.visible);
  EXPECT_EQ(f.style & 0x40000000u, 0x40000000u) << "WS_CHILD";
  EXPECT_EQ(f.style & 0x00800000u, 0u) << "WS_BORDER";

  const std::string texts[] = {"Chleb", base::W1250("Zażółć gęślą jaźń"),
                               "Mleko 3,2% 1L WWWWWWWWWWWWWWWWWWWWWWWWW", ""};
  // The texts run from short through a long one, and end with empty again, so the width must
  // shrink as well as grow.
  for (const std::string& text : texts) {
    SETPROPERTY("Win_1", "l1", "Value", text);
    DOMETHOD("Win_1", "l1", "Refresh");
    f = platform::DescribeWindow(label);
    EXPECT_EQ(f.text, text);
    EXPECT_EQ(f.width, Expected(text)) << text;
    EXPECT_EQ(f.height, 25);
    EXPECT_EQ(f.x, 20);
    EXPECT_EQ(f.y, 40);
    const Control& c = *ControlAt(GETCONTROLINDEX("l1", "Win_1"));
    // The control record keeps the size the window was given, so both must agree.
    EXPECT_EQ(c.width, f.width);
    EXPECT_EQ(c.height, 25);
  }
  // Without this check the width assertions could pass with a measure that ignores the text.
  EXPECT_GT(Expected("WW"), Expected("W"));
}

TEST_F(Windows, ALabelWithoutAutosizeKeepsItsFirstSize) {
  DEFINEWINDOW("Win_1", "", 0, 0, 400, 150, true);
  DEFINELABEL("l1", "", 5, 6, "Tekst");
  ENDWINDOW();
  SETPROPERTY("Win_1", "l1", "Value", base::W1250("Tekst dłuższy"));
  const platform::WindowFacts f = platform::DescribeWindow(GETCONTROLHANDLE("l1", "Win_1"));
  // Without autosize the label keeps the size given at definition when its value changes.
  EXPECT_EQ(f.width, 120);
  EXPECT_EQ(f.height, 24);
}

}  // namespace
}  // namespace toolkittest
