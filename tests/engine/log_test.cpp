// Outside text on its way into the log and onto the screen: UTF-8 checked, repaired and cut, and
// every control character shown rather than obeyed.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/utf8.h"

namespace {

TEST(Escaped, ControlCharactersAndBrokenBytesBecomeVisible) {
  struct Case {
    std::string in, out;
  } cases[] = {
      {"https://example.com/\x1b[31m\nerror: forged", "https://example.com/\\x1B[31m\\nerror: forged"},
      {"a\r\tb\x7f", "a\\r\\tb\\x7F"},
      {std::string("nul\0here", 8), "nul\\x00here"},
      {"\xc2\x9b" "2J", "\\u009B2J"},                 // C1 control sequence introducer
      {"caf\xe9 \xff\xfe", "caf\\xE9 \\xFF\\xFE"},     // Latin-1 and stray bytes
      {"\xe2\x82", "\\xE2\\x82"},                       // a cut-off sequence
      {"\xed\xa0\x80", "\\xED\\xA0\\x80"},               // a surrogate is no character
      {"caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x9a\x9a", "caf\xc3\xa9 \xe2\x80\xa6 \xf0\x9f\x9a\x9a"},  // real UTF-8 stays
  };
  for (auto& c : cases) EXPECT_EQ(engine::Escaped(c.in), c.out) << c.out;
}

// A configured address holding ESC and a newline was refused, and written to the log as it was: a
// forged "error:" line and a terminal colour.
TEST(Escaped, ARefusedAddressIsLoggedOnOneInertLine) {
  engine::Engine e;
  engine::LogCapture log;
  EXPECT_FALSE(e.app().OpenURL("ftp://example.com/\x1b[31m\nerror: forged"));
  ASSERT_EQ(log.lines().size(), 1u);
  EXPECT_NE(log.lines()[0].find("ftp://example.com/\\x1B[31m\\nerror: forged"), std::string::npos) << log.lines()[0];
  for (unsigned char c : log.lines()[0]) EXPECT_GE(c, 0x20);
}

TEST(Utf8, RepairReplacesEachBadByteWithOneCharacter) {
  const std::string r = "\xef\xbf\xbd";  // U+FFFD
  struct Case {
    std::string in, out;
    size_t replaced, first;
  } cases[] = {
      {"plain", "plain", 0, 0},
      {"a\xff" "b", "a" + r + "b", 1, 1},
      {"\xc3\xa9\xe2\x82x", "\xc3\xa9" + r + r + "x", 2, 2},
      {"\xc0\xaf", r + r, 2, 0},                    // an overlong "/"
      {"\xf4\x90\x80\x80", r + r + r + r, 4, 0},      // past U+10FFFF
  };
  for (auto& c : cases) {
    std::string s = c.in;
    size_t first = 99;
    EXPECT_EQ(engine::RepairUtf8(s, &first), c.replaced) << c.in;
    EXPECT_EQ(s, c.out);
    EXPECT_EQ(first, c.replaced ? c.first : 99u);
  }
  EXPECT_EQ(engine::Utf8Prefix("ab\xc3\xa9", 3), "ab");  // never half a character
  EXPECT_EQ(engine::Utf8Prefix("ab\xc3\xa9", 4), "ab\xc3\xa9");
}

}  // namespace
