/*
 * Plays scripts against the demonstration scene without a window and checks the exit status, the
 * messages and the state left behind. DemoGame builds a loaded scene, and its Play parses a text,
 * hands a ScriptRunner to RunHeadless as the driver, and returns 0 for a pass or 1 for a failure.
 * Failure details go to err, while the closing summary and the dump go to out. Two tests set up
 * the runner themselves, one to step it from an input hook and one to create it before the scene
 * loads.
 */
#include "app/script_runner.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "app/demo_scene.h"
#include "app/game_app.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace {

// The demonstration scene in a fresh engine, and a way to play a script on it headless.
struct DemoGame {
  engine::Engine engine;
  std::ostringstream out, err;
  int status = -1;

  // LoadScene only asks for the scene; ApplyPendingLoad carries it out, so objects can be found as
  // soon as the constructor returns.
  DemoGame() {
    app::RegisterDemoScene(engine);
    engine.LoadScene(0);
    engine.ApplyPendingLoad();
  }
  // Each call makes a new runner but keeps the same engine, so changes made to the scene before
  // the call are what the script sees. maxSeconds limits the run in game time.
  int Play(const std::string& text, double maxSeconds = 60) {
    auto script = app::ParseScript(text);
    EXPECT_TRUE(script.ok()) << script.errors[0].line << ": " << script.errors[0].message;
    // "s" is the script's name and appears in the output, as in "s:2: ..." and "Script s passed".
    app::ScriptRunner runner(engine, std::move(script), "s", out, err);
    app::HeadlessRun run;
    run.maxSeconds = maxSeconds;
    // The run holds only a pointer; the runner is a local that outlives the RunHeadless call
    // below.
    run.driver = &runner;
    return status = app::RunHeadless(engine, run, out);
  }
};

TEST(ScriptRunner, PassingScripts) {
  // The volume starts at 0.5 and one press moves it by 0.1, so "down" gives 0.4. Matching 0.4004
  // as well shows that values are compared with a tolerance. For the speed, one second of full
  // throttle gives 22 km/h, 30 frames of 1/60 s give half of that, 11, and at half time scale
  // those frames cover a quarter second, shown as 5.
  const char* scripts[] = {
      // Buttons by handler, with and without an argument; texts and slider values.
      "press Demo.PressBtnClicked\nexpect text Counter \"Presses: 1\"\n"
      "press Demo.VolumeBtnClicked down\nexpect value Volume 0.4\nexpect value Canvas/Volume 0.4004",
      // Panels and the back key; a path from the scene root and a unique name both find objects.
      "expect inactive InfoPanel\npress Demo.InfoBtnClicked\nexpect active Canvas/InfoPanel\n"
      "expect active CloseBtn\nkey Back\nexpect inactive InfoPanel\nexpect inactive CloseBtn",
      // The controls are held across frames until changed; waits count game seconds.
      "drive throttle=1\nwait 1\nexpect text Speed \"22 km/h\"",
      "drive throttle=1\nframes 30\nexpect text Speed \"11 km/h\"",
      // Half the time scale, from the next frame on: thirty frames make half the speed.
      "timescale 0.5\nframes 1\ndrive throttle=1\nframes 30\nexpect text Speed \"5 km/h\"",
      // Log lines since the previous expect log.
      "press Demo.PressBtnClicked\nexpect log \"Demo press 1\"\npress Demo.PressBtnClicked\n"
      "expect log \"press 2\"",
      // Store values by type: unquoted numbers are integers, quoted values strings.
      "set store Coins 250\nexpect store Coins 250\nset store Flag \"true\"\nexpect store Flag true\n"
      "set store Word hello\nexpect store Word \"hello\"\nset store Digits \"42\"\nexpect store Digits \"42\"",
      "expect scene Demo\nwait 0\nframes 0",
  };
  for (const char* text : scripts) {
    // A new scene for each script, so presses, volume and held controls from one cannot reach the
    // next.
    DemoGame g;
    EXPECT_EQ(g.Play(text), 0) << text << "\n" << g.err.str();
    EXPECT_NE(g.out.str().find("Script s passed"), std::string::npos) << g.out.str();
  }
}

TEST(ScriptRunner, FailuresNameTheLineWhatWasExpectedAndWhatWasFound) {
  struct Case {
    const char* script;
    const char* message;
  } cases[] = {
      {"press Demo.PressBtnClicked\nexpect text Counter \"Presses: 9\"",
       "s:2: expect text Counter \"Presses: 9\": found \"Presses: 1\""},
      {"press Demo.NoSuchBtn", "s:1: press Demo.NoSuchBtn: found no active, interactable button bound to Demo.NoSuchBtn"},
      {"press Demo.VolumeBtnClicked",
       "found 2 buttons bound to Demo.VolumeBtnClicked: Canvas/VolumeDownBtn \"down\", Canvas/VolumeUpBtn \"up\"; "
       "give the argument"},
      {"press Demo.VolumeBtnClicked sideways", "with argument \"sideways\""},
      {"press Demo.CloseInfoBtnClicked", "(1 inactive, 0 not interactable)"},
      {"expect active InfoPanel", "s:1: expect active InfoPanel: found it inactive"},
      {"expect active CloseBtn", "found it inactive (an ancestor is inactive)"},
      {"expect inactive Canvas", "found it active"},
      {"expect text Text \"Quit\"", "found several objects named \"Text\"; give its path from the scene root"},
      {"expect text Canvas/Nothing \"x\"", "found no object \"Canvas/Nothing\" in the open scenes"},
      {"expect text Canvas \"x\"", "found no text on Canvas"},
      {"expect value Counter 1", "found no slider or scroll bar on Canvas/Counter"},
      {"expect value Volume 0.51", "s:1: expect value Volume 0.51: found 0.500"},
      {"expect scene 0_MenuScene", "found scene \"Demo\""},
      {"expect store Missing 1", "found no key Missing in the store"},
      {"set store N 5\nexpect store N \"5\"", "s:2: expect store N \"5\": found the integer 5"},
      {"set store W five\nexpect store W 5", "found the string \"five\""},
      {"set store D \"5\"\nexpect store D 5", "found the string \"5\""},  // a type fault is a fault
      {"expect log \"Demo press\"", "found no such line among the"},
      {"press Demo.PressBtnClicked\nexpect log \"press 1\"\nexpect log \"press 1\"", "s:3:"},
      {"place Truck at Nowhere", "found no object \"Nowhere\""},
      {"press Demo.QuitBtnClicked\nwait 1\ndump", "s:2: wait 1: the game quit before the script ended"},
      {"wait 100", "s:1: wait 100: the run reached --max-seconds before the script ended"},
      {"timescale 0\nwait 1", "s:2: wait 1: game time stood still"},
  };
  for (auto& c : cases) {
    DemoGame g;
    // The limit of 5 game seconds is what stops "wait 100". With the time scale at 0 game time
    // never gets to a limit, so that case has to end through its own check.
    EXPECT_EQ(g.Play(c.script, 5), 1) << c.script;
    EXPECT_NE(g.err.str().find(c.message), std::string::npos) << c.script << "\n  got: " << g.err.str();
    EXPECT_NE(g.out.str().find("Script s failed at line"), std::string::npos) << g.out.str();
  }
}

TEST(ScriptRunner, StopsAtTheFirstFailure) {
  DemoGame g;
  EXPECT_EQ(g.Play("expect scene Nope\npress Demo.PressBtnClicked"), 1);
  // The press on the second line would have made this "Presses: 1".
  EXPECT_EQ(g.engine.FindObject("Counter")->GetComponent<engine::Text>()->text, "Presses: 0");
}

TEST(ScriptRunner, DriveHoldsWhileTheWindowRewritesTheControlsEveryFrame) {
  DemoGame g;
  app::ScriptRunner runner(g.engine, app::ParseScript("drive throttle=1\nwait 1\nexpect text Speed \"22 km/h\""), "s",
                           g.out, g.err);
  // The window's keyboard handling writes the whole record before the script steps.
  g.engine.SetInputHook([&] {
    // Wipes the throttle before every step. The speed reaches 22 km/h only if the runner writes
    // its held controls again on each Step, not just on the frame that reads the drive line.
    g.engine.controls() = engine::Controls{};
    runner.Step();
  });
  // 200 frames are about 3.3 s of game time, ample for the one-second wait, and they keep a runner
  // that never finishes from hanging the test.
  for (int i = 0; i < 200 && !runner.Done(); ++i) g.engine.Frame(1.0 / 60);
  EXPECT_TRUE(runner.Done());
  EXPECT_EQ(runner.ExitStatus(), 0) << g.err.str();
}

TEST(ScriptRunner, PlaceMovesAnObjectToAnothersPose) {
  DemoGame g;
  auto* marker = g.engine.FindObject("Marker");
  // Position and heading are both set, so that copying only one of them fails the checks below.
  marker->SetPosition({5, 0, 30});
  marker->SetEulerAngles({0, 90, 0});
  ASSERT_EQ(g.Play("place Truck at Marker"), 0) << g.err.str();
  auto* truck = g.engine.FindObject("Truck");
  EXPECT_LT(glm::distance(truck->position(), marker->position()), 1e-4f);
  EXPECT_NEAR(truck->eulerAngles().y, 90, 1e-3);
}

TEST(ScriptRunner, DumpShowsTheTreeWithStateAndHandlers) {
  DemoGame g;
  ASSERT_EQ(g.Play("press Demo.VolumeBtnClicked up\ndump"), 0) << g.err.str();
  const std::string out = g.out.str();
  // The newline and spaces in front fix each object's depth, two spaces per level: "Louder" at six
  // spaces is a child of an object inside Canvas. The slider reads 0.600 because the script
  // pressed "up" once from 0.5.
  for (const char* line : {"== scene \"Demo\" (build 0)\n", "\n  Canvas\n", "\n    Volume slider=0.600\n",
                           "\n    VolumeUpBtn button=Demo.VolumeBtnClicked \"up\"\n", "\n      Text text=\"Louder\"\n",
                           "\n    InfoPanel (inactive)\n", "\n  Main Camera [tag MainCamera]\n"})
    EXPECT_NE(out.find(line), std::string::npos) << line << "\nin:\n" << out;
}

TEST(ScriptRunner, SampleScenarioPasses) {
  std::ifstream f(std::string(TRUCK_TEST_DATA) + "/scripts/demo.script");
  std::stringstream text;
  text << f.rdbuf();
  // A file that could not be opened gives an empty text, which parses without errors, so it must
  // be caught here.
  ASSERT_FALSE(text.str().empty());
  // As the program does it: the runner listens before the first scene is built.
  engine::Engine e;
  app::RegisterDemoScene(e);
  std::ostringstream out, err;
  app::ScriptRunner runner(e, app::ParseScript(text.str()), "demo.script", out, err);
  // Loading comes after the runner is made, unlike in DemoGame, so lines logged while the scene is
  // built can be matched by the script.
  e.LoadScene(0);
  e.ApplyPendingLoad();
  app::HeadlessRun run;
  run.driver = &runner;
  EXPECT_EQ(app::RunHeadless(e, run, out), 0) << err.str();
}

}  // namespace
