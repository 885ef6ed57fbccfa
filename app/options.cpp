/*
 * Turns the command line into an AppOptions and holds the one instance that the run shares.
 * ParseOptions walks the arguments once, storing each value as soon as it passes its own check,
 * and afterwards tests the combinations that no single argument can decide. The first problem ends
 * the parse with a one-line reason, and fields set before it keep their new values, so a caller
 * has to see an empty result before using the options.
 */
#include "app/options.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <string_view>

namespace app {
namespace {

// Bounds --level, --levels and the last level of the two combined. The messages and the help text
// spell out 15 themselves and have to change with it.
constexpr int kLevelCount = 15;
constexpr double kMinFrameTime = 0.0001;

// The whole text must be a number: "1.5" parses, while "1.5s", " 1.5" and "+1.5" do not.
// from_chars also reads "inf" and "nan", which isfinite turns away; a NaN would slip past range
// tests such as d <= 0, because comparing with it gives false. out changes only on success.
bool ParseDouble(std::string_view s, double& out) {
  double v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v)) return false;
  out = v;
  return true;
}

// The type of out sets the range: a number too large for it is an error and does not wrap. "-1" is
// refused for the unsigned seed, but parses as an int and is left to the caller's range check.
template <class Int>
bool ParseInteger(std::string_view s, Int& out) {
  Int v = 0;
  auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty()) return false;
  out = v;
  return true;
}

}  // namespace

AppOptions& Options() {
  static AppOptions options;
  return options;
}

// argv[0] is parsed as an option, so the program name must already be skipped. A repeated option
// replaces its earlier value, except --only, which collects them.
std::string ParseOptions(int argc, const char* const* argv, AppOptions& o) {
  bool atGiven = false;
  for (int i = 0; i < argc; ++i) {
    std::string_view a = argv[i];
    // Every valued option takes the next argument; a missing one is named in the reason.
    auto value = [&](std::string_view& v) -> bool {
      if (i + 1 >= argc) return false;
      // Moving i on keeps the loop from reading the value as an option. The value may start with a
      // dash, so "--truck -1" gets as far as the range check and its message.
      v = argv[++i];
      return true;
    };
    std::string_view v;
    // a still names the option after value() has moved i on.
    auto needs = [&](const char* what) { return std::string(a) + " needs " + what; };

    if (a == "--headless") o.headless = true;
    else if (a == "--log-time") o.logTime = true;
    else if (a == "--offline") o.offline = true;
    else if (a == "--autopilot") o.autopilot = true;
    else if (a == "--fps-report") o.fpsReport = true;
    else if (a == "--real-time") o.realTime = true;
    else if (a == "--fullscreen") o.fullScreen = true;
    else if (a == "--soak") o.soak = true;
    else if (a == "--help" || a == "-h") o.help = true;
    else if (a == "--frame-time") {
      // The || chain stops at the first failure, so d is compared only once ParseDouble has
      // written it. The numeric options below depend on the same order.
      double d;
      // Below a tenth of a millisecond a frame no longer moves a long run's clock (1e-300 added to
      // any game time leaves it where it was) and --max-seconds is never reached.
      if (!value(v) || !ParseDouble(v, d) || d < kMinFrameTime || d > 1)
        return needs("a frame time in seconds, from 0.0001 to 1");
      o.frameTime = d;
    } else if (a == "--seed") {
      uint64_t s;
      if (!value(v) || !ParseInteger(v, s)) return needs("a whole number of 0 or more");
      o.seed = s;
    } else if (a == "--max-seconds") {
      double d;
      // 0 is refused because maxSeconds uses it for no limit; leaving the option out gives that.
      if (!value(v) || !ParseDouble(v, d) || d <= 0) return needs("a number of game seconds above 0");
      o.maxSeconds = d;
    } else if (a == "--store") {
      // An empty argument, such as an unset shell variable in quotes, would look the same as no
      // --store at all once stored.
      if (!value(v) || v.empty()) return needs("a file path");
      o.storePath = v;
    } else if (a == "--script") {
      if (!value(v) || v.empty()) return needs("a script file");
      o.scriptPath = v;
    } else if (a == "--scene") {
      if (!value(v) || v.empty()) return needs("a scene name");
      o.startScene = v;
    } else if (a == "--config-base") {
      if (!value(v) || v.empty()) return needs("a web address");
      o.configBase = v;
    } else if (a == "--level") {
      int n;
      if (!value(v) || !ParseInteger(v, n) || n < 1 || n > kLevelCount) return needs("a level number from 1 to 15");
      o.level = n;
    } else if (a == "--truck") {
      int n;
      // Trucks count from 0, unlike levels, and -1 stays reserved for no choice.
      if (!value(v) || !ParseInteger(v, n) || n < 0 || n > 14) return needs("a truck index from 0 to 14");
      o.truck = n;
    } else if (a == "--levels") {
      int n;
      if (!value(v) || !ParseInteger(v, n) || n < 1 || n > kLevelCount) return needs("a count from 1 to 15");
      o.levels = n;
    } else if (a == "--record") {
      if (!value(v) || v.empty()) return needs("a file to write");
      o.recordPath = v;
    } else if (a == "--screenshot") {
      if (!value(v) || v.empty()) return needs("a .png file to write");
      o.screenshotPath = v;
    } else if (a == "--at") {
      double d;
      if (!value(v) || !ParseDouble(v, d) || d < 0) return needs("a game time in seconds");
      o.screenshotAt = d;
      atGiven = true;
    } else if (a == "--window") {
      // WIDTHxHEIGHT, each a whole number of window pixels within what a display can show.
      std::string_view size;
      int w = 0, h = 0;
      size_t x = 0;
      if (value(size)) x = size.find('x');
      // "1920x1080" gives x = 4, then w = 1920 and h = 1080. The empty test covers a missing
      // value, where x is still 0, and the npos test must precede substr(x + 1), which would wrap
      // round to 0. A second "x" fails as trailing text of the height.
      if (size.empty() || x == std::string_view::npos || !ParseInteger(size.substr(0, x), w) ||
          !ParseInteger(size.substr(x + 1), h) || w < 320 || h < 180 || w > 16384 || h > 16384)
        return needs("a size WIDTHxHEIGHT from 320x180 to 16384x16384, e.g. 1920x1080");
      o.windowWidth = w;
      o.windowHeight = h;
    } else if (a == "--gallery") {
      if (!value(v) || v.empty()) return needs("a folder for the pictures");
      o.galleryDir = v;
    } else if (a == "--only") {
      if (!value(v) || v.empty()) return needs("a part of a gallery state's name");
      o.galleryOnly.emplace_back(v);
    } else {
      // "--seed=5" ends here too, since values are taken only from the next argument.
      return "unknown option " + std::string(a);
    }
  }
  // The first level counts as one of the run, hence the - 1: 3 levels from 13 end on 15 and pass,
  // 4 would end on 16. Testing after the loop lets the options come in either order.
  if (o.level > 0 && o.level + o.levels - 1 > kLevelCount)
    return "--levels " + std::to_string(o.levels) + " from level " + std::to_string(o.level) + " goes past level 15";
  if (!o.screenshotPath.empty() && !atGiven) return "--screenshot needs --at SECONDS";
  if (atGiven && o.screenshotPath.empty()) return "--at needs --screenshot FILE.png";
  if (!o.screenshotPath.empty() && o.headless) return "--screenshot renders in a window; it cannot be used with --headless";
  if (!o.galleryOnly.empty() && o.galleryDir.empty()) return "--only needs --gallery DIR";
  if (!o.galleryDir.empty() && (o.headless || !o.scriptPath.empty() || o.autopilot || o.soak || !o.screenshotPath.empty()))
    return "--gallery renders its own states in a window; give it alone (with --only)";
  if (!o.scriptPath.empty() && o.autopilot) return "--script and --autopilot both drive the game; give one of them";
  // With the test above, this rules out each pair of --script, --autopilot and --soak.
  if (o.soak && (!o.scriptPath.empty() || o.autopilot)) return "--soak drives the game itself; give it without --script or --autopilot";
  // --help does not cut the parse short, so a bad option beside it is still reported.
  return "";
}

std::string UsageText() {
  // A raw string prints its line breaks and columns as they stand here. Limits and defaults are
  // typed in by hand, so a change in the parser or in AppOptions has to be repeated here.
  return R"(Usage: truckgame [options]

Opens the game in a window when a display is available; otherwise runs the headless demo (on a
throwaway progress store and offline, unless --store or --config-base say otherwise).

  --headless            run without a window on a fixed frame time, as fast as possible, printing the log
  --frame-time S        seconds per headless frame (default 0.016667 = 1/60)
  --real-time           headless: pace the frames to the wall clock (the frame time stays fixed), so a
                        script meets a real server's answer when a window would
  --log-time            prefix each log line with the game time
  --seed N              seed the game's random source, so a run repeats exactly (without it: from the
                        clock; the seed is logged)
  --max-seconds S       end the run after S seconds of game time
  --store PATH          progress database file (default $XDG_DATA_HOME/truckgame/progress.db)
  --script FILE         play a scenario of commands (see README.md); exit 0 when it passes, 1 when not
  --scene NAME          start in the named scene instead of the first one, with the first scene's
                        persistent objects ("Demo", the demonstration scene, starts on its own)
  --offline             make no network requests at all
  --config-base URL     fetch the configuration documents from URL instead of the publisher's host
  --autopilot           drive levels from their route data; without --level, play the whole journey
                        from the first scene through the menu, level selection and garage
  --level N             the first level the autopilot plays (1 to 15)
  --levels N            how many levels the autopilot plays in a row, from --level N or in the journey
                        (default 1)
  --truck N             the truck the autopilot drives with --level (0 to 14; default the garage's choice)
  --record FILE         write this session's inputs as a script; its header gives the command that
                        replays it (with a copy of the progress store the session started from)
  --screenshot FILE.png save the frame at game time --at SECONDS to FILE.png and exit (needs a display)
  --at SECONDS          with --screenshot (while the game is paused, frames count their real length)
  --fps-report          at the end of the run, log frames per second and the share of each frame in
                        logic, physics and rendering (in a window; headless: logic and physics)
  --window WxH          open a window of this size (e.g. 1920x1080) for this run
  --fullscreen          open full screen for this run (F11 and the settings keep the player's choice)
  --gallery DIR         render the gallery (a fixed set of the game's states) into DIR, one PNG a state
  --only TEXT           with --gallery: only the states whose names contain TEXT (may be repeated)
  --soak                a seeded random player (--seed) presses, drives and backs out until --max-seconds,
                        logging the resident memory each game minute; exit 1 on a quit or bad progress
  --help, -h            show this text
)";
}

}  // namespace app
