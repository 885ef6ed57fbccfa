// Runs the real truckgame binary the way a user or CI would.
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "support/local_http_server.h"
#include "support/required_tool.h"

namespace {

struct Result {
  int status;
  std::string output;  // stdout and stderr together
};

Result RunShell(const std::string& command) {
  std::string cmd = command + " 2>&1";
  Result r{-1, ""};
  std::FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char buf[4096];
  for (size_t n; (n = std::fread(buf, 1, sizeof buf, p)) > 0;) r.output.append(buf, n);
  int st = pclose(p);
  r.status = WIFEXITED(st) ? WEXITSTATUS(st) : -1;
  return r;
}

Result RunGame(const std::string& args, const std::string& env = "") {
  return RunShell(env + " " + TRUCKGAME_BIN + " " + args);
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
  EXPECT_EQ(demo.output.rfind("No display found; running the headless demo instead: the demonstration scene's short "
                              "tour, offline.\n",
                              0),
            0u)
      << demo.output;

  Result timed = RunGame("--headless --scene Demo --store :memory: --max-seconds 0.5 --log-time");
  EXPECT_EQ(timed.status, 0) << timed.output;
  EXPECT_NE(timed.output.find("] ----- Demo scene ready"), std::string::npos) << timed.output;
}

// `./dev run` on a machine without a display: the demo must not play on the player's own progress or
// wait on the publisher's host, and says what it plays.
TEST(Program, TheDemoWithoutADisplayLeavesTheProgressAndTheNetworkAlone) {
  auto home = std::filesystem::temp_directory_path() / ("demo_home_" + std::to_string(::getpid()));
  std::filesystem::create_directories(home);
  Result demo = RunGame("", "env -u DISPLAY -u WAYLAND_DISPLAY XDG_DATA_HOME=" + home.string());
  bool stored = std::filesystem::exists(home / "truckgame");
  std::filesystem::remove_all(home);
  EXPECT_EQ(demo.status, 0) << demo.output;
  EXPECT_EQ(demo.output.rfind("No display found; running the headless demo instead: the journey from the start-up "
                              "through the menu, level selection and garage into a level, driven by the autopilot, on "
                              "a throwaway progress store, offline.\n",
                              0),
            0u)
      << demo.output;
  EXPECT_NE(demo.output.find("No Internet Connection to get XML data"), std::string::npos) << demo.output;
  EXPECT_NE(demo.output.find("Journey done: 1 of 1 levels completed"), std::string::npos) << demo.output;
  EXPECT_FALSE(stored) << "the demo wrote the player's progress store";
}

// A recording's header gives the command that replays it, from the progress the session started with:
// a returning player's session (no welcome gift, the menu opens by itself) replays only on that player's
// store, never on a fresh one.
TEST(Program, ARecordingsHeaderReplaysItFromTheStoreItStartedWith) {
  auto dir = std::filesystem::temp_directory_path() / ("record_store_" + std::to_string(::getpid()));
  std::filesystem::create_directories(dir);
  std::string store = (dir / "progress.db").string(), rec = (dir / "session.script").string();
  std::string env = "env XDG_DATA_HOME=" + dir.string();
  std::ofstream(dir / "claim.script") << "frames 1\npress WelcomeGiftPage.claimBtnClick\nwait 1\n";
  std::ofstream(dir / "menu.script") << "wait 9.5\nexpect scene 0_MenuScene\n";
  Result gift = RunGame("--headless --offline --store " + store + " --script " + (dir / "claim.script").string(), env);
  ASSERT_EQ(gift.status, 0) << gift.output;
  Result session = RunGame(
      "--headless --offline --store " + store + " --record " + rec + " --script " + (dir / "menu.script").string(), env);
  ASSERT_EQ(session.status, 0) << session.output;

  std::ifstream f(rec);
  std::string first, command;
  std::getline(f, first);
  std::getline(f, command);
  EXPECT_EQ(first, "# Recorded by truckgame --record from the progress store copied to " + rec +
                       ".store.db. Replay it (on a copy, as a replay changes its store) with:");
  ASSERT_EQ(command.rfind("#   cp ", 0), 0u) << command;
  size_t game = command.find(" && truckgame ");
  ASSERT_NE(game, std::string::npos) << command;
  command = command.substr(4, game - 4) + " && " + env + " " + TRUCKGAME_BIN + command.substr(game + 13);
  for (int run = 0; run < 2; ++run) {  // the copy it replays from stays as the session found it
    Result replay = RunShell(command);
    EXPECT_EQ(replay.status, 0) << command << "\n" << replay.output;
  }
  // The same session on a fresh store is a first run, held at the welcome gift.
  Result fresh = RunGame("--headless --offline --store :memory: --script " + rec);
  EXPECT_EQ(fresh.status, 1) << fresh.output;

  Result memory = RunGame("--headless --scene Demo --store :memory: --record " + rec + " --script " + kSample);
  ASSERT_EQ(memory.status, 0) << memory.output;
  std::ifstream g(rec);
  std::getline(g, first);
  std::getline(g, command);
  // The session's seed came from the clock: the replay names it.
  const std::string head = "#   truckgame --headless --offline --store :memory: --script " + rec + " --scene Demo --seed ";
  EXPECT_EQ(command.rfind(head, 0), 0u) << command;
  EXPECT_NE(command.size(), head.size());
  EXPECT_EQ(command.find_first_not_of("0123456789", head.size()), std::string::npos) << command;
  std::filesystem::remove_all(dir);
}

// Each report line printed once, at the end of the run, headless as in a window.
TEST(Program, FpsReportPrintsEachLineOnceHeadlessAndInAWindow) {
  auto count = [](const std::string& out, const std::string& what) {
    int n = 0;
    for (size_t at = out.find(what); at != std::string::npos; at = out.find(what, at + 1)) ++n;
    return n;
  };
  Result headless = RunGame("--headless --scene Demo --store :memory: --max-seconds 0.5 --fps-report");
  EXPECT_EQ(headless.status, 0) << headless.output;
  EXPECT_EQ(count(headless.output, "fps-report: "), 1) << headless.output;
  EXPECT_EQ(count(headless.output, " frames, "), 1) << headless.output;
  EXPECT_NE(headless.output.find("(headless: nothing is drawn)"), std::string::npos) << headless.output;

  TRUCK_REQUIRE(std::getenv("DISPLAY"), testsupport::kDisplay);
  Result window = RunGame("--scene Demo --store :memory: --max-seconds 0.5 --fps-report", "SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(window.status, 0) << window.output;
  EXPECT_EQ(count(window.output, "fps-report: "), 2) << window.output;  // the frame and the rendering's split
  EXPECT_EQ(count(window.output, " frames, "), 1) << window.output;
}

// --autopilot --level N --screenshot is how a level is shot: a run that ends at its screenshot has
// done what was asked, though the level is not driven to its end.
TEST(Program, AnAutopilotRunEndsAtItsScreenshotWithoutFailing) {
  TRUCK_REQUIRE(std::getenv("DISPLAY"), testsupport::kDisplay);
  auto png = std::filesystem::temp_directory_path() / ("level_shot_" + std::to_string(::getpid()) + ".png");
  Result shot = RunGame("--autopilot --level 1 --store :memory: --offline --seed 1 --window 320x180 --screenshot " +
                            png.string() + " --at 1",
                        "SDL_AUDIODRIVER=dummy");
  EXPECT_EQ(shot.status, 0) << shot.output;
  EXPECT_GT(std::filesystem::exists(png) ? std::filesystem::file_size(png) : 0, 0u) << shot.output;
  EXPECT_EQ(shot.output.find("error: "), std::string::npos) << shot.output;
  std::filesystem::remove(png);
}

// The frames and game time at the end of a summary line: "... in 127 frames, 2.117 s of game time".
std::string EndOfRun(const std::string& output) {
  size_t at = output.rfind(" in ");
  return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

TEST(Program, ScriptInTheWindowRecordsASessionThatReplaysHeadless) {
  TRUCK_REQUIRE(std::getenv("DISPLAY"), testsupport::kDisplay);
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

namespace {

std::string SeedLine(const std::string& output) {
  auto at = output.find("Random seed ");
  return at == std::string::npos ? "" : output.substr(at, output.find('\n', at) - at);
}

// Without --seed each launch takes its seed from the clock and logs it, so any run can be repeated.
TEST(Program, EachLaunchSeedsFromTheClockAndLogsTheSeed) {
  const std::string args = "--headless --scene Demo --store :memory: --max-seconds 0.05";
  const std::string first = SeedLine(RunGame(args).output), second = SeedLine(RunGame(args).output);
  ASSERT_NE(first.find("(from the clock; --seed "), std::string::npos) << first;
  EXPECT_NE(first, second) << "two launches, two seeds";
  const std::string seed = first.substr(12, first.find(' ', 12) - 12);
  EXPECT_EQ(SeedLine(RunGame(args + " --seed " + seed).output), "Random seed " + seed);
}

}  // namespace

namespace {

// --real-time: headless frames keep to the wall clock, so a real server's answer that takes 1 s comes
// at about 1 s of game time, as in a window; without it the run's game time outruns the network.
TEST(Program, RealTimePacesHeadlessFramesToTheWallClock) {
  testsupport::LocalHttpServer server;
  std::ifstream doc(std::string(TRUCK_TEST_DATA) + "/config/allcomman.xml");
  std::string body((std::istreambuf_iterator<char>(doc)), std::istreambuf_iterator<char>());
  testsupport::LocalHttpServer::Route slow;
  slow.body = body;
  slow.delayMs = 1000;
  server.Set("/allcomman.xml", slow);
  const std::string args = "--headless --store :memory: --log-time --max-seconds 2.5 --config-base " + server.Url("/");
  auto loadedAt = [](const std::string& out) {
    auto at = out.find("] ------------------------ loaded");
    if (at == std::string::npos) return -1.0;
    return std::atof(out.c_str() + out.rfind('[', at) + 1);
  };
  const auto start = std::chrono::steady_clock::now();
  Result paced = RunGame(args + " --real-time");
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  EXPECT_GE(wall, 2.4) << "2.5 s of game time took 2.5 s";
  const double t = loadedAt(paced.output);
  EXPECT_GT(t, 0.9) << paced.output;
  EXPECT_LT(t, 2.0) << paced.output;
  EXPECT_EQ(loadedAt(RunGame(args).output), -1) << "unpaced, 2.5 s of game time pass before the answer";
}

}  // namespace

// `--autopilot --level N` on a new progress opens the level with the first start's gift over the
// road; the autopilot drove on under it, so a window showed the gift page over the whole level.
TEST(Program, ALevelStartedOnANewProgressTakesTheGiftBeforeDriving) {
  Result r = RunGame("--headless --offline --store :memory: --seed 1 --autopilot --level 1 --max-seconds 4",
                     "timeout 120");
  const auto gift = r.output.find("autopilot: welcome gift claimed");
  ASSERT_NE(gift, std::string::npos) << r.output;
  EXPECT_LT(gift, r.output.find("autopilot: start engine")) << r.output;
}
