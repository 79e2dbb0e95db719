/*
 * Checks the program's usage text: it must be exactly 23 lines joined by CR LF with no bare line
 * feed, no empty line and no trailing blank. The option lines must keep their dashes at fixed
 * columns, and a few lines must read exactly as given in Windows-1250.
 */
#include <gtest/gtest.h>

#include <sstream>

#include "base/text.h"
#include "redevid/usage.h"

namespace {

TEST(UsageText, TwentyThreeLinesJoinedByCrLf) {
  const std::string& t = redevid::UsageText();
  std::vector<std::string> lines;
  size_t start = 0;
  // Splits at each CR LF, and the text after the last one becomes the final line, so a trailing CR
  // LF would add an empty line that fails the checks below.
  for (size_t pos; (pos = t.find("\r\n", start)) != std::string::npos; start = pos + 2)
    lines.push_back(t.substr(start, pos - start));
  lines.push_back(t.substr(start));
  ASSERT_EQ(lines.size(), 23u);
  // The first LF must sit one byte after the first CR LF begins, so the first line break cannot be
  // a bare LF.
  EXPECT_EQ(t.find('\n'), t.find("\r\n") + 1);  // no bare LF
  for (const auto& l : lines) {
    EXPECT_FALSE(l.empty());
    EXPECT_NE(l.back(), ' ') << l;
    EXPECT_EQ(l.find('\r'), std::string::npos) << l;
  }
  // Leading blanks and the blanks between an option and its dash.
  EXPECT_EQ(lines[14].find_first_not_of(' '), 13u);
  EXPECT_EQ(lines[18].find_first_not_of(' '), 12u);
  EXPECT_EQ(lines[22].find_first_not_of(' '), 13u);
  const struct {
    int line;
    const char* option;
    size_t blanks;
  } gaps[] = {{8, "/p<Port>", 4},  {9, "/s<V>", 7},        {10, "/b<B>", 7},
              {11, "/t<BSt>", 5},  {13, "/m<TimeOut>", 2}, {16, "/a<TCP-IP>", 2},
              {17, "/p<Port>", 4}, {20, "h", 3},           {21, "/d<Dir>", 5},
              {22, "/n<?>", 7}};
  for (const auto& g : gaps) {
    // The line numbers in the table count from 1.
    const std::string& l = lines[g.line - 1];
    ASSERT_EQ(l.rfind(g.option, 0), 0u) << l;
    // For example "/p<Port>" is 8 bytes, so substr(8, 5) must be four blanks followed by the dash.
    EXPECT_EQ(l.substr(strlen(g.option), g.blanks + 1), std::string(g.blanks, ' ') + "-") << l;
  }
  EXPECT_EQ(lines[0], base::W1250("Wywołanie programu:"));
  EXPECT_EQ(lines[7], base::W1250("/p<Port>    -TYLKO numer portu szeregowego, domyślnie 1"));
  EXPECT_EQ(lines[5], "WQUORVEL.EXE [h][,/a<TCP/IP>][,/p<Port>][,/n<T|N|?>]");
  EXPECT_EQ(lines[22], "             cokolwiek <>T-bez NIP");
  // Windows-1250 bytes: "ł" of the first line is B3.
  EXPECT_EQ(static_cast<unsigned char>(lines[0][4]), 0xB3);
}

}  // namespace
