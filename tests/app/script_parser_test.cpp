/*
 * Checks that script text becomes a list of commands with typed fields, or a list of errors with
 * line numbers. ParseScript is called directly on strings and no engine runs, so only reading is
 * tested, not what a command does. Good input is checked field by field, bad input by line number
 * and message fragment, and a last group feeds it quoted, random and truncated text.
 */
#include "app/script_parser.h"

#include <gtest/gtest.h>

using app::CommandKind;
using app::ParseScript;

TEST(ScriptParser, ReadsEveryCommandWithItsFields) {
  auto s = ParseScript(
      "# a comment line\n"
      "\n"
      "press Demo.VolumeBtnClicked up   # trailing comment\n"
      "press Menu.PlaybtnClicked\n"
      "key Back Space\n"
      "drive throttle=0.5 steer=-1\n"
      "wait 2.5\n"
      "frames 30\n"
      "expect text Canvas/Title \"say \\\"hi\\\"\\nnext # not a comment\"\n"
      "expect store Coins 250\n"
      "expect store Flag \"true\"\n"
      "expect value Volume -0.25\n"
      "set store Big 99999999999\n"
      "place Truck at Start/Spawn\n"
      "timescale 0\n"
      "dump\r\n"
      "control startEngine changeCamera\n");
  ASSERT_TRUE(s.ok()) << s.errors[0].line << ": " << s.errors[0].message;
  ASSERT_EQ(s.commands.size(), 15u);
  const auto& c = s.commands;

  EXPECT_EQ(c[0].kind, CommandKind::Press);
  EXPECT_EQ(c[0].line, 3);
  EXPECT_EQ(c[0].target, "Demo.VolumeBtnClicked");
  EXPECT_TRUE(c[0].hasArgument);
  EXPECT_EQ(c[0].argument, "up");
  // The source text kept for messages has lost the trailing comment and the spaces before it.
  EXPECT_EQ(c[0].source, "press Demo.VolumeBtnClicked up");
  EXPECT_FALSE(c[1].hasArgument);

  EXPECT_EQ(c[2].keys, (std::vector<engine::Key>{engine::Key::Back, engine::Key::Space}));
  EXPECT_EQ(c[3].throttle, 0.5f);
  EXPECT_EQ(c[3].steer, -1.0f);
  EXPECT_FALSE(c[3].brake.has_value());  // untouched controls stay as they are
  EXPECT_DOUBLE_EQ(c[4].number, 2.5);
  EXPECT_EQ(c[5].count, 30);
  // Inside quotes \" and \n are decoded, and a # is ordinary text instead of the start of a
  // comment.
  EXPECT_EQ(c[6].argument, "say \"hi\"\nnext # not a comment");

  EXPECT_EQ(c[7].value.integer, 250);
  EXPECT_FALSE(c[8].value.integer.has_value());  // quoted: always a string
  EXPECT_EQ(c[8].value.text, "true");
  EXPECT_DOUBLE_EQ(c[9].number, -0.25);
  EXPECT_FALSE(c[10].value.integer.has_value());  // beyond 32 bits: kept as a string
  EXPECT_EQ(c[11].target, "Truck");
  EXPECT_EQ(c[11].argument, "Start/Spawn");
  EXPECT_EQ(c[12].kind, CommandKind::TimeScale);
  // This line ends in \r\n. The carriage return must not count as a word, since dump with anything
  // after it is an error.
  EXPECT_EQ(c[13].kind, CommandKind::Dump);
  EXPECT_TRUE(c[14].startEngine && c[14].changeCamera && !c[14].stopEngine);
}

TEST(ScriptParser, ReportsEveryBadLineWithItsNumber) {
  struct Case {
    const char* line;
    const char* error;
  } cases[] = {
      {"jump 3", "unknown command 'jump'"},
      {"press Play", "Class.Handler"},
      {"press .Play", "Class.Handler"},
      {"press A.B c d", "usage: press"},
      {"key Tab", "unknown key 'Tab'"},
      {"key", "usage: key"},
      {"drive", "usage: drive"},
      {"drive throttle=2", "throttle must be from 0 to 1"},
      {"drive steer=x", "name=number"},
      {"drive speed=1", "not 'speed'"},
      {"drive handbrake=0.5", "handbrake must be 0 or 1"},
      {"control", "usage: control"},
      {"control honk", "not 'honk'"},
      {"wait", "usage: wait"},
      {"wait -1", "usage: wait"},
      {"wait nan", "usage: wait"},
      {"wait 1e400", "usage: wait"},
      {"frames 1.5", "usage: frames"},
      {"timescale -1", "usage: timescale"},
      {"expect", "usage: expect"},
      {"expect colour X", "unknown expectation 'colour'"},
      {"expect text Title", "usage: expect text"},
      {"expect text Title \"open", "not closed"},
      {"expect text Title \"a\\q\"", "unknown escape \\q"},
      {"expect text Title \"a\"b", "followed by a space"},
      {"expect value Volume high", "usage: expect value"},
      {"expect log", "usage: expect log"},
      {"set store K", "usage: set store"},
      {"set prefs K 1", "usage: set store"},
      {"place A to B", "usage: place"},
      {"dump now", "dump takes nothing"},
      {"\"press\" A.B", "must start with a command"},
  };
  std::string text = "dump\n";  // a good first line: numbering must count it
  for (auto& c : cases) text += std::string(c.line) + "\n";
  auto s = ParseScript(text);
  // Only the leading dump survives: a bad line adds an error and no command, and parsing goes on
  // to the next line.
  EXPECT_EQ(s.commands.size(), 1u);
  ASSERT_EQ(s.errors.size(), std::size(cases));
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(s.errors[i].line, int(i) + 2) << cases[i].line;
    EXPECT_NE(s.errors[i].message.find(cases[i].error), std::string::npos)
        << cases[i].line << " -> " << s.errors[i].message;
  }
}

TEST(ScriptParser, QuoteRoundTripsThroughTheParser) {
  // Holds a tab, quotes, a backslash, a newline and a hash, each of which would change or end the
  // argument if Quote left it bare.
  std::string tricky = "tab\there \"quoted\" back\\slash\nline # hash";
  auto s = ParseScript("expect log " + app::Quote(tricky));
  ASSERT_TRUE(s.ok());
  EXPECT_EQ(s.commands[0].target, tricky);
}

TEST(ScriptParser, SurvivesHostileInput) {
  std::string junk;
  // 131 is odd, so any 256 consecutive steps produce each byte value once. The 4096 bytes
  // therefore hold every value 16 times, NUL, quote and newline among them, in the same order on
  // every run.
  for (int i = 0; i < 4096; ++i) junk += char((i * 131 + 7) % 256);
  auto s = ParseScript(junk);
  EXPECT_FALSE(s.ok());
  EXPECT_TRUE(ParseScript("").ok());
  // The explicit length 7 keeps the NUL in the string. Without it the text would end after
  // "dump\n", there would be no error, and at(0) would throw.
  EXPECT_EQ(ParseScript(std::string("dump\n\0\n", 7)).errors.at(0).line, 2);
  // The text ends right after a backslash inside an open quote, where reading the escaped
  // character would run past the end.
  EXPECT_FALSE(ParseScript("expect text A \"\\").ok());
}
