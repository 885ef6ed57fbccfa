/*
 * Checks how command-line arguments fill an AppOptions and how log lines reach the two streams of
 * a LogPrinter. The option tests send argument lists through Parse, then look at the filled fields
 * or at the returned string, which is empty on success and gives the reason on refusal. The
 * printer tests run a few log calls while a printer writes to temporary files, and compare the
 * files' contents once that printer has been destroyed.
 */
#include "app/options.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "app/log_printer.h"
#include "engine/log.h"

namespace {

// The list holds options only, with no program name in front, so the first element is already read
// as an option. An empty list passes a count of 0, and its data() may be null.
std::string Parse(std::vector<const char*> args, app::AppOptions& o) {
  return app::ParseOptions(int(args.size()), args.data(), o);
}

TEST(Options, ReadsEveryOption) {
  app::AppOptions o;
  ASSERT_EQ(Parse({"--headless", "--frame-time", "0.02", "--log-time", "--seed", "42", "--max-seconds", "90",
                   "--store", "/tmp/p.db", "--script", "a.script", "--scene", "Demo", "--offline", "--config-base",
                   "https://cfg.example/", "--level", "3", "--levels", "2", "--record", "r.script", "--fps-report"},
                  o),
            "");
  EXPECT_TRUE(o.headless);
  EXPECT_DOUBLE_EQ(o.frameTime, 0.02);
  EXPECT_TRUE(o.logTime);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_DOUBLE_EQ(o.maxSeconds, 90);
  EXPECT_EQ(o.storePath, "/tmp/p.db");
  EXPECT_EQ(o.scriptPath, "a.script");
  EXPECT_EQ(o.startScene, "Demo");
  EXPECT_TRUE(o.offline);
  EXPECT_EQ(o.configBase, "https://cfg.example/");
  EXPECT_EQ(o.level, 3);
  EXPECT_EQ(o.levels, 2);
  EXPECT_EQ(o.recordPath, "r.script");
  EXPECT_TRUE(o.fpsReport);

  // With no arguments the frame time stays at 1/60 s, and the seed stays an empty optional, which
  // keeps "not given" apart from every number, 0 included.
  app::AppOptions d;
  ASSERT_EQ(Parse({}, d), "");
  EXPECT_DOUBLE_EQ(d.frameTime, 1.0 / 60);
  EXPECT_FALSE(d.seed.has_value());

  // These options need a parse of their own: --screenshot is refused beside --headless, and
  // --autopilot beside --script, both of which the first list uses.
  app::AppOptions s;
  ASSERT_EQ(Parse({"--screenshot", "menu.png", "--at", "2.5", "--autopilot"}, s), "");
  EXPECT_EQ(s.screenshotPath, "menu.png");
  EXPECT_DOUBLE_EQ(s.screenshotAt, 2.5);
  EXPECT_TRUE(s.autopilot);
}

TEST(Options, WindowAndGalleryOptions) {
  app::AppOptions o;
  ASSERT_EQ(Parse({"--window", "2560x1080", "--fullscreen"}, o), "");
  EXPECT_EQ(o.windowWidth, 2560);
  EXPECT_EQ(o.windowHeight, 1080);
  EXPECT_TRUE(o.fullScreen);
  app::AppOptions g;
  // --only may be repeated; its values collect in the order given instead of the last one winning.
  ASSERT_EQ(Parse({"--gallery", "/tmp/g", "--only", "menu", "--only", "play-"}, g), "");
  EXPECT_EQ(g.galleryDir, "/tmp/g");
  EXPECT_EQ(g.galleryOnly, (std::vector<std::string>{"menu", "play-"}));
}

TEST(Options, RejectsBadArgumentsWithAReason) {
  struct Case {
    std::vector<const char*> args;
    // A fragment looked for anywhere in the message, so the wording around it is free to change.
    // Some cases fail only in combination: --level 14 and --levels 3 are each in range, but the
    // last level would be 14 + 3 - 1 = 16, past 15.
    const char* reason;
  } cases[] = {
      {{"--fast"}, "unknown option --fast"},
      {{"--frame-time"}, "--frame-time needs"},
      {{"--frame-time", "0"}, "--frame-time needs"},
      {{"--frame-time", "1/60"}, "--frame-time needs"},
      {{"--frame-time", "1e-300"}, "from 0.0001 to 1"},
      {{"--seed", "-1"}, "--seed needs"},
      {{"--max-seconds", "inf"}, "--max-seconds needs"},
      {{"--level", "16"}, "from 1 to 15"},
      {{"--levels", "0"}, "from 1 to 15"},
      {{"--level", "14", "--levels", "3"}, "--levels 3 from level 14 goes past level 15"},
      {{"--store", ""}, "--store needs"},
      {{"--screenshot", "a.png"}, "--screenshot needs --at"},
      {{"--at", "3"}, "--at needs --screenshot"},
      {{"--headless", "--screenshot", "a.png", "--at", "1"}, "cannot be used with --headless"},
      {{"--script", "a", "--autopilot"}, "give one of them"},
      {{"--window", "1920"}, "--window needs a size WIDTHxHEIGHT"},
      {{"--window", "100x100"}, "--window needs a size WIDTHxHEIGHT"},
      {{"--window", "x1080"}, "--window needs a size WIDTHxHEIGHT"},
      {{"--window"}, "--window needs"},
      {{"--only", "menu"}, "--only needs --gallery DIR"},
      {{"--gallery", "g", "--headless"}, "give it alone"},
  };
  for (auto& c : cases) {
    app::AppOptions o;
    std::string r = Parse(c.args, o);
    EXPECT_NE(r.find(c.reason), std::string::npos) << c.args[0] << " -> '" << r << "'";
  }
}

// Reads back what a printer wrote to two temporary files.
struct Printed {
  std::string out, err;
};
template <class F>
Printed PrintWith(std::function<double()> clock, F&& logLines) {
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  {
    // The inner block ends the printer's life before the files are read and closed, so it cannot
    // write to a closed file.
    app::LogPrinter p(out, err, clock);
    logLines();
  }
  // Rewinds first, because the position stands after the last byte written. The character is held
  // in an int so that byte 0xFF is not mistaken for EOF. Closing a tmpfile deletes it, so each
  // file can be read only once.
  auto read = [](std::FILE* f) {
    std::string s;
    std::rewind(f);
    for (int c; (c = std::fgetc(f)) != EOF;) s += char(c);
    std::fclose(f);
    return s;
  };
  return {read(out), read(err)};
}

TEST(LogPrinter, PlainMessagesPrintExactlyAsLogged) {
  auto p = PrintWith({}, [] {
    engine::Log("----- RunActions pageType=Menu");
    engine::LogWarning("slow");
    engine::LogError("broken");
  });
  EXPECT_EQ(p.out, "----- RunActions pageType=Menu\n");
  EXPECT_EQ(p.err, "warning: slow\nerror: broken\n");

  // The clock's 12.3456 is rounded to three decimals, giving [12.346], and the time comes before
  // the "error: " label.
  auto timed = PrintWith([] { return 12.3456; }, [] {
    engine::Log("a");
    engine::LogError("b");
  });
  EXPECT_EQ(timed.out, "[12.346] a\n");
  EXPECT_EQ(timed.err, "[12.346] error: b\n");
  engine::Log("after the printer is gone");  // no sink left behind to write to a closed file
}

// Whatever reaches the printer unescaped, no byte of it drives the terminal.
TEST(LogPrinter, ControlBytesArePrintedAsEscapes) {
  // Escape, carriage return and bell come out as \x1B, \x0D and \x07, while tab and newline pass
  // through unchanged.
  auto p = PrintWith({}, [] { engine::LogWarning("refused \x1b[2J\rnow\a\tok\nsecond line"); });
  EXPECT_EQ(p.err, "warning: refused \\x1B[2J\\x0Dnow\\x07\tok\nsecond line\n");
}

}  // namespace
