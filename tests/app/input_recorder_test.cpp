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
  bool cameraEdge;  // nothing consumes it in the demo scene, so it stays set
};

EndState StateOf(engine::Engine& e) {
  return {e.FindObject("Truck")->position(), e.FindObject("Counter")->GetComponent<engine::Text>()->text,
          e.FindObject("Speed")->GetComponent<engine::Text>()->text, e.activeSceneName(),
          e.FindObject("InfoPanel")->activeSelf(), e.FindObject("Volume")->GetComponent<engine::Slider>()->value(), e.controls().changeCamera};
}

// Where the recorder and the script are called: inside step 1 of the frame (headless), or just
// before the frame (the window's loop).
enum class Order { InsideFrame, BeforeFrame };

// Plays text on a fresh demo game, recording to recordPath when given.
EndState Play(const std::string& text, const std::string& recordPath, Order order = Order::InsideFrame,
              std::string* err = nullptr) {
  engine::Engine e;
  app::RegisterDemoScene(e);
  e.LoadScene(0);
  e.ApplyPendingLoad();
  std::ostringstream out, errs;
  app::ScriptRunner runner(e, app::ParseScript(text), "s", out, errs);
  std::unique_ptr<app::InputRecorder> rec;
  if (!recordPath.empty()) rec = std::make_unique<app::InputRecorder>(e, recordPath);
  if (order == Order::InsideFrame) {
    app::HeadlessRun run;
    run.driver = &runner;
    if (rec) run.afterStep = [&] { rec->Sample(); };
    EXPECT_EQ(app::RunHeadless(e, run, out), 0) << errs.str();
  } else {
    // As the program's window hook does it: the script steps, a finished script quits after the frame.
    for (bool done = false; !done;) {
      runner.Step();
      done = runner.Done();
      if (rec) rec->Sample();
      e.Frame(1.0 / 60);
    }
    EXPECT_EQ(runner.ExitStatus(), 0) << errs.str();
  }
  if (rec) rec->Finish();
  if (err) *err = errs.str();
  return StateOf(e);
}

void RecordAndReplay(Order order) {
  auto path = std::filesystem::temp_directory_path() / ("truck_record_" + std::to_string(::getpid()) + ".script");
  // Clicks come from pointer taps in the window; here the session clicks through Button::Press
  // directly, the way the window's pointer handling ends up clicking.
  EndState recorded = Play(
      "frames 5\ndrive throttle=1\nframes 40\ndrive steer=0.5\nframes 25\npress Demo.PressBtnClicked\n"
      "press Demo.VolumeBtnClicked down\ndrive throttle=0 brake=0.5 steer=0\nframes 10\n"
      "press Demo.InfoBtnClicked\nframes 3\ncontrol changeCamera\nkey Back\nframes 7\ndrive handbrake=1\nframes 5",
      path.string(), order);

  std::ifstream f(path);
  std::stringstream text;
  text << f.rdbuf();
  std::filesystem::remove(path);
  ASSERT_NE(text.str().find("press Demo.VolumeBtnClicked down\n"), std::string::npos) << text.str();
  ASSERT_NE(text.str().find("control changeCamera\nkey Back\n"), std::string::npos) << text.str();
  ASSERT_NE(text.str().find("expect scene Demo\n"), std::string::npos) << text.str();

  std::string err;
  EndState replayed = Play(text.str(), "", Order::InsideFrame, &err);
  EXPECT_EQ(err, "") << text.str();
  EXPECT_LT(glm::distance(recorded.truck, replayed.truck), 0.05f) << text.str();
  EXPECT_GT(glm::length(recorded.truck), 5.0f);  // the drive went somewhere
  EXPECT_EQ(recorded.counter, replayed.counter);
  EXPECT_EQ(recorded.speed, replayed.speed);
  EXPECT_EQ(recorded.infoOpen, replayed.infoOpen);
  EXPECT_FLOAT_EQ(recorded.volume, replayed.volume);
  EXPECT_TRUE(recorded.cameraEdge);
  EXPECT_TRUE(replayed.cameraEdge);
}

TEST(InputRecorder, ReplayOfARecordedDriveEndsInTheSameState) {
  for (Order order : {Order::InsideFrame, Order::BeforeFrame}) {
    SCOPED_TRACE(order == Order::InsideFrame ? "recorded inside the frame" : "recorded before the frame");
    RecordAndReplay(order);
  }
}

TEST(InputRecorder, UnwritablePathIsReported) {
  engine::Engine e;
  app::InputRecorder rec(e, "/nonexistent-dir/x/rec.script");
  EXPECT_FALSE(rec.ok());
  EXPECT_FALSE(rec.error().empty());
  rec.Sample();  // harmless
}

}  // namespace
