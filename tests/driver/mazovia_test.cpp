// The Mazovia conversion, byte by byte.
#include <gtest/gtest.h>

#include "driver_fixture.h"
#include "redevid/driver.h"

namespace drivertest {
namespace {

using redevid::TDePriDrvr;

// Each input goes through both conversions. Empty text and plain ASCII pass unchanged, and an
// embedded zero byte is kept rather than ending the text.
TEST(Mazovia, BothDirections) {
  struct Case {
    std::string in, maz_to_w1250, w1250_to_maz;
  };
  const Case cases[] = {
      {"", "", ""},
      {"Chleb 4,50 *ZW* ~", "Chleb 4,50 *ZW* ~", "Chleb 4,50 *ZW* ~"},
      {"\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7", "\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF",
       "\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7"},
      {"\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1", "\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF",
       "\xA0\x95\x90\x9E\x8F\x9C\x98\xA0\xA1"},
      {"\xB9\xE6\xEA\xB3\xF1\xF3\x9C\x9F\xBF", "\xB9\xE6\xEA\xB3\xF1\xF3\xA3\x9F\xBF",
       "\x86\x8D\x91\x92\xA4\xA2\x9E\xA6\xA7"},
      {"\xA5\xC6\xCA\xA3\xD1\xD3\x8C\x8F\xAF", "\xD1\xC6\xCA\xD3\xD1\xD3\x8C\xA5\xAF",
       "\x8F\x95\x90\x9C\xA5\xA3\x98\xA0\xA1"},
      {"\x91quoted\x92", "\xEAquoted\xB3", "\x91quoted\x92"},
      {std::string("a\0b", 3), std::string("a\0b", 3), std::string("a\0b", 3)},
  };
  // The conversions work on a const driver that was never given New.
  const TDePriDrvr d;
  for (const auto& c : cases) {
    EXPECT_EQ(d.MazToW1250(c.in), c.maz_to_w1250);
    EXPECT_EQ(d.W1250ToMaz(c.in), c.w1250_to_maz);
  }
}

TEST(Mazovia, EveryByteKeepsItsPlace) {
  std::string all;
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const TDePriDrvr d;
  const std::string there = d.MazToW1250(all);
  // The length stays 256, so the conversion maps byte to byte and neither adds nor drops any.
  ASSERT_EQ(there.size(), 256u);
  // Back again gives every byte but the fourteen Windows-1250 letters that are not Mazovia.
  const std::string back = d.W1250ToMaz(there);
  const std::string changed = "\x8C\x9F\xAF\xB3\xB9\xBF\xC6\xCA\xD1\xD3\xE6\xEA\xF1\xF3";
  int differ = 0;
  for (int b = 0; b < 256; ++b) {
    const bool letter = changed.find(static_cast<char>(b)) != std::string::npos;
    if (!letter) {
      EXPECT_EQ(back[b], all[b]) << b;
    }
    // This counts the bytes the forward conversion changes, whatever becomes of them on the way
    // back.
    differ += there[b] != all[b];
  }
  EXPECT_EQ(differ, 18);
  // A nil Value instead of text raises a Fault with general code 1 and OS code 0.
  EXPECT_EQ(FaultOf([&] { d.MazToW1250(Value()); }), "1/0");
}

}  // namespace
}  // namespace drivertest
