// Runs the real truckgame binary the way a user or CI would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

struct Result {
  int status;
  std::string output;  // stdout and stderr together
};

Result RunGame(const std::string& args, const std::string& env = "") {
  std::string cmd = env + " " + TRUCKGAME_BIN + " " + args + " 2>&1";
  Result r{-1, ""};
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

std::string TempScript(const std::string& name, const std::string& text) {
  auto path = std::filesystem::temp_directory_path() / (name + "_" + std::to_string(::getpid()) + ".script");
  std::ofstream(path) << text;
  return path.string();
}

const std::string kSample = std::string(TRUCK_TEST_DATA) + "/scripts/demo.script";

TEST(Program, HeadlessScriptPassesAndFails) {
  Result ok = RunGame("--headless --scene Demo --store :memory: --script " + kSample);
  EXPECT_EQ(ok.status, 0) << ok.output;
  EXPECT_NE(ok.output.find("----- Demo press 2\n"), std::string::npos) << ok.output;
  EXPECT_NE(ok.output.find("Script " + kSample + " passed: "), std::string::npos) << ok.output;

  std::string bad = TempScript("bad_expect", "press Demo.PressBtnClicked\n\nexpect text Counter \"Presses: 5\"\n");
  Result fail = RunGame("--headless --scene Demo --store :memory: --script " + bad);
  std::filesystem::remove(bad);
  EXPECT_EQ(fail.status, 1) << fail.output;
  EXPECT_NE(fail.output.find(bad + ":3: expect text Counter \"Presses: 5\": found \"Presses: 1\""), std::string::npos)
      << fail.output;
}

TEST(Program, ScriptErrorsAreReportedBeforeAnythingRuns) {
  std::string bad = TempScript("bad_parse", "press Demo.PressBtnClicked\nfly 3\nwait soon\n");
  Result r = RunGame("--headless --scene Demo --store :memory: --script " + bad);
  std::filesystem::remove(bad);
  EXPECT_EQ(r.status, 1);
  EXPECT_NE(r.output.find(bad + ":2: unknown command 'fly'"), std::string::npos) << r.output;
  EXPECT_NE(r.output.find(bad + ":3: usage: wait"), std::string::npos) << r.output;
  EXPECT_EQ(r.output.find("Demo scene ready"), std::string::npos) << r.output;

}

// Bad options and scripts that cannot be read end the program at once with one line and status 2:
// a frame too short to move the clock ran for ever, /dev/zero and /dev/urandom were read until memory
// ran out, and a directory was an empty script that "passed". Each run is given a minute at most.
TEST(Program, BadFrameTimesAndUnreadableScriptsAreRefused) {
  const std::string dir = std::filesystem::temp_directory_path().string();
  struct Case {
    std::string args, says;
  } cases[] = {
      {"--frame-time 1e-300 --max-seconds 1", "--frame-time needs a frame time in seconds, from 0.0001 to 1"},
      {"--script /nonexistent/x.script", "cannot read script /nonexistent/x.script: No such file or directory"},
      {"--script /dev/zero", "cannot read script /dev/zero: is a device, not a file"},
      {"--script /dev/urandom", "cannot read script /dev/urandom: is a device, not a file"},
      {"--script " + dir, "cannot read script " + dir + ": is a directory"},
  };
  for (auto& c : cases) {
    Result r = RunGame("--headless --scene Demo --store :memory: " + c.args, "timeout 60");
    EXPECT_EQ(r.status, 2) << c.args << "\n" << r.output;
    EXPECT_NE(r.output.find(c.says), std::string::npos) << r.output;
  }
  Result shortest = RunGame("--headless --scene Demo --store :memory: --frame-time 0.0001 --max-seconds 0.05", "timeout 60");
  EXPECT_EQ(shortest.status, 0) << shortest.output;
}

// A recording that cannot be written is an error, not an empty file and status 0.
TEST(Program, RecordingToAFullDiskFails) {
  Result r = RunGame("--headless --scene Demo --store :memory: --max-seconds 1 --record /dev/full", "timeout 60");
  EXPECT_EQ(r.status, 1) << r.output;
  EXPECT_NE(r.output.find("error: Recording: cannot write /dev/full (No space left on device)"), std::string::npos)
      << r.output;
}

TEST(Program, OptionsAndTheNoDisplayFallback) {
  Result bad = RunGame("--frame-time fast");
  EXPECT_EQ(bad.status, 2);
  EXPECT_NE(bad.output.find("--frame-time needs"), std::string::npos) << bad.output;

  Result noScene = RunGame("--headless --store :memory: --scene Nowhere");
  EXPECT_EQ(noScene.status, 2);
  EXPECT_NE(noScene.output.find("no scene named Nowhere"), std::string::npos) << noScene.output;

  Result help = RunGame("--help");
  EXPECT_EQ(help.status, 0);
  EXPECT_NE(help.output.find("--headless"), std::string::npos);

  Result demo = RunGame("--scene Demo --store :memory:", "env -u DISPLAY -u WAYLAND_DISPLAY");
  EXPECT_EQ(demo.status, 0) << demo.output;
  EXPECT_EQ(demo.output.rfind("No display found; running the headless demo journey instead.\n", 0), 0u) << demo.output;

  Result timed = RunGame("--headless --scene Demo --store :memory: --max-seconds 0.5 --log-time");
  EXPECT_EQ(timed.status, 0) << timed.output;
  EXPECT_NE(timed.output.find("] ----- Demo scene ready"), std::string::npos) << timed.output;
}

// The frames and game time at the end of a summary line: "... in 127 frames, 2.117 s of game time".
std::string EndOfRun(const std::string& output) {
  size_t at = output.rfind(" in ");
  return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

TEST(Program, ScriptInTheWindowRecordsASessionThatReplaysHeadless) {
  if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (./dev test provides one through xvfb-run)";
  auto rec = std::filesystem::temp_directory_path() / ("window_" + std::to_string(::getpid()) + ".script");
  Result window = RunGame("--scene Demo --store :memory: --script " + kSample + " --record " + rec.string());
  EXPECT_EQ(window.status, 0) << window.output;
  EXPECT_EQ(window.output.find("No display found"), std::string::npos) << window.output;
  EXPECT_NE(window.output.find("Script " + kSample + " passed"), std::string::npos) << window.output;

  Result replay = RunGame("--headless --scene Demo --store :memory: --script " + rec.string());
  std::filesystem::remove(rec);
  EXPECT_EQ(replay.status, 0) << replay.output;
  EXPECT_NE(replay.output.find("----- Demo volume 0.7\n"), std::string::npos) << replay.output;
  EXPECT_EQ(EndOfRun(replay.output), EndOfRun(window.output));
}

}  // namespace
