#include "app/input_recorder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "app/demo_scene.h"
#include "app/game_app.h"
#include "app/script_runner.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace {

struct EndState {
  engine::Vec3 truck;
  std::string counter, speed, scene;
  bool infoOpen;
  float volume;
};

EndState StateOf(engine::Engine& e) {
  return {e.FindObject("Truck")->position(), e.FindObject("Counter")->GetComponent<engine::Text>()->text,
          e.FindObject("Speed")->GetComponent<engine::Text>()->text, e.activeSceneName(),
          e.FindObject("InfoPanel")->activeSelf(), e.FindObject("Volume")->GetComponent<engine::Slider>()->value()};
}

// Plays text on a fresh demo game, recording to recordPath when given.
EndState Play(const std::string& text, const std::string& recordPath, std::string* err = nullptr) {
  engine::Engine e;
  app::RegisterDemoScene(e);
  e.LoadScene(0);
  e.ApplyPendingLoad();
  std::ostringstream out, errs;
  app::ScriptRunner runner(e, app::ParseScript(text), "s", out, errs);
  std::unique_ptr<app::InputRecorder> rec;
  if (!recordPath.empty()) rec = std::make_unique<app::InputRecorder>(e, recordPath);
  app::HeadlessRun run;
  run.driver = &runner;
  if (rec) run.afterStep = [&] { rec->Sample(); };
  EXPECT_EQ(app::RunHeadless(e, run, out), 0) << errs.str();
  if (rec) rec->Finish();
  if (err) *err = errs.str();
  return StateOf(e);
}

TEST(InputRecorder, ReplayOfARecordedDriveEndsInTheSameState) {
  auto path = std::filesystem::temp_directory_path() / ("truck_record_" + std::to_string(::getpid()) + ".script");
  // Clicks come from pointer taps in the window; here the session clicks through Button::Press
  // directly, the way the window's pointer handling ends up clicking.
  EndState recorded = Play(
      "drive throttle=1\nframes 40\ndrive steer=0.5\nframes 25\npress Demo.PressBtnClicked\n"
      "press Demo.VolumeBtnClicked down\ndrive throttle=0 brake=0.5 steer=0\nframes 10\n"
      "press Demo.InfoBtnClicked\nframes 3\nkey Back\nframes 7\ndrive handbrake=1\nframes 5",
      path.string());

  std::ifstream f(path);
  std::stringstream text;
  text << f.rdbuf();
  std::filesystem::remove(path);
  ASSERT_NE(text.str().find("press Demo.VolumeBtnClicked down\n"), std::string::npos) << text.str();
  ASSERT_NE(text.str().find("key Back\n"), std::string::npos) << text.str();
  ASSERT_NE(text.str().find("expect scene Demo\n"), std::string::npos) << text.str();

  std::string err;
  EndState replayed = Play(text.str(), "", &err);
  EXPECT_EQ(err, "") << text.str();
  EXPECT_LT(glm::distance(recorded.truck, replayed.truck), 0.05f) << text.str();
  EXPECT_GT(glm::length(recorded.truck), 5.0f);  // the drive went somewhere
  EXPECT_EQ(recorded.counter, replayed.counter);
  EXPECT_EQ(recorded.speed, replayed.speed);
  EXPECT_EQ(recorded.infoOpen, replayed.infoOpen);
  EXPECT_FLOAT_EQ(recorded.volume, replayed.volume);
}

TEST(InputRecorder, UnwritablePathIsReported) {
  engine::Engine e;
  app::InputRecorder rec(e, "/nonexistent-dir/x/rec.script");
  EXPECT_FALSE(rec.ok());
  EXPECT_FALSE(rec.error().empty());
  rec.Sample();  // harmless
}

}  // namespace
