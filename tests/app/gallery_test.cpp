// The gallery: its list names every state the game must be seen in, once each and as a file name;
// a state is reached and saved as a picture, and one that cannot be reached fails with its reason
// while the others are still saved.
#include "app/gallery.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <set>
#include <sstream>

#include "engine/engine.h"
#include "frontend/desktop.h"
#include "support/required_tool.h"

namespace {

namespace fs = std::filesystem;
using app::gallery::Stage;
using app::gallery::State;

TEST(Gallery, ListsEveryStateOnceWithAFileName) {
  std::set<std::string> names;
  const std::regex fileName("[a-z0-9]+(-[a-z0-9]+)*");
  const std::regex truck("truck-[0-9][0-9]-.+");
  for (const State& s : app::gallery::States()) {
    EXPECT_TRUE(names.insert(s.name).second) << "twice: " << s.name;
    EXPECT_TRUE(std::regex_match(s.name, fileName)) << s.name;
    if (s.name.rfind("truck", 0) == 0) {
      EXPECT_TRUE(std::regex_match(s.name, truck)) << s.name;
    }
    EXPECT_TRUE(s.reach) << s.name;
  }
  EXPECT_GE(names.size(), 30u);
  for (const char* must : {"first-run-welcome-gift", "menu", "menu-settings", "level-selection", "garage",
                           "level-complete", "level-fail", "play-hud-before-coupling", "play-hud-after-coupling",
                           "play-driver-view", "play-orbit-view", "play-mirrors-on", "play-minimap",
                           "play-cruise-panel", "play-rain", "play-pre-fail", "play-ad-over-play", "zone-petrol-pump",
                           "zone-restaurant", "zone-hotel", "zone-police-check"})
    EXPECT_TRUE(names.count(must)) << "missing: " << must;
}

TEST(Gallery, SavesEachStateAndNamesTheOneThatFails) {
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  fs::path dir = fs::temp_directory_path() / ("gallery-test-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::vector<State> states = {
      {"small-demo", [](Stage& s) { s.Window(480, 270).Scene("Demo").Wait(0.2); }},
      {"missing-button", [](Stage& s) { s.Scene("Demo").Press("Nobody.Clicked"); }},
      {"not-asked-for", [](Stage& s) { s.Scene("Demo"); }},
  };
  std::ostringstream out;
  EXPECT_EQ(app::gallery::RunGallery(states, dir.string(), {"small", "missing"}, out), 1) << out.str();
  EXPECT_TRUE(fs::exists(dir / "small-demo.png")) << out.str();
  EXPECT_FALSE(fs::exists(dir / "missing-button.png"));
  EXPECT_FALSE(fs::exists(dir / "not-asked-for.png"));
  EXPECT_NE(out.str().find("missing-button FAILED: no shown button bound to Nobody.Clicked"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("1 of 2 states saved"), std::string::npos) << out.str();
  fs::remove_all(dir);
}

// Under a full-screen advertisement the game's time and realTime stand still: the steps still end,
// on the wall clock, instead of running frames for ever.
TEST(Gallery, StepsEndUnderAnAdvertisementThatStopsTheGame) {
  engine::Engine e;
  e.RegisterScene("Still", 0, [](engine::Engine& en) { en.CreateObject("ground"); });
  Stage stage(e);
  stage.Scene("Still");
  auto* cover = e.CreateObject("Cover");
  e.AddCover(cover);
  const double gameTime = e.time().time, wall = e.time().wallTime;
  stage.Wait(0.5);
  EXPECT_DOUBLE_EQ(e.time().time, gameTime);
  EXPECT_NEAR(e.time().wallTime - wall, 0.5, 0.02);
  EXPECT_FALSE(stage.failed());
  stage.Until([] { return false; }, 1, "the advertisement's end");
  EXPECT_EQ(stage.failure(), "the advertisement's end did not come within 1 s");
}

// A frame that comes back with every clock where it was (the hang seen once under the advertisement
// over play): the steps still end, on the frames they ran, and Until says what did not come.
TEST(Gallery, StepsEndWhenNoClockAdvances) {
  engine::Engine e;
  e.RegisterScene("Still", 0, [](engine::Engine& en) { en.CreateObject("ground"); });
  Stage stage(e);
  stage.Scene("Still");
  e.SetInputHook([&e] { e.time().time = e.time().wallTime = e.time().realTime = 0; });
  const int64_t before = e.time().frameCount;
  stage.Wait(0.5);
  EXPECT_NEAR(double(e.time().frameCount - before), 0.5 * 60, 2);
  EXPECT_FALSE(stage.failed());
  stage.Until([] { return false; }, 1, "the advertisement's end");
  EXPECT_EQ(stage.failure(), "the advertisement's end did not come within 1 s");
  e.SetInputHook({});
}

}  // namespace
