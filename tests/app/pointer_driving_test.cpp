// Level 1 played to the finish with pointer input alone, as on a touch screen: fingers hold the
// on-screen pedals and handbrake and drag the steering wheel, and every button is tapped where it is
// drawn. The autopilot decides what to do; its hands are pointers and nothing else reaches the game.
#include <gtest/gtest.h>

#include "app/autopilot.h"
#include "app/gallery.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/menus/level_selection.h"
#include "scenes/scenes.h"

namespace {

using engine::Vec2;

// One finger on one on-screen control.
struct Finger {
  int id;
  const char* control;  // the DriveButton's object
  bool down = false;
};

class Hands {
 public:
  explicit Hands(engine::Engine& e) : e_(e) {}

  // Presses a button as a tap does: down and up where it is drawn, by whatever is on top there.
  bool Tap(engine::Button& b) {
    Vec2 at = b.CanvasPosition();
    engine::UIElement* hit = engine::ui::HitTest(e_, at);
    if (!hit || hit->gameObject()->GetComponentInParent<engine::Button>() != &b) return false;
    engine::ui::PointerDown(e_, at, 9);
    engine::ui::PointerUp(e_, at, 9);
    ++taps;
    return true;
  }

  // The driving the pilot asked for, done with the fingers alone.
  void Drive(const engine::Controls& wanted) {
    Pedal(throttle_, wanted.throttle);
    Pedal(brake_, wanted.brake);
    Pedal(handbrake_, wanted.handbrake ? 1.f : 0.f);
    auto* wheel = Control(wheel_);
    if (!wheel) return;
    Vec2 centre = wheel->CanvasPosition();
    if (!wheel->held()) {
      engine::ui::PointerDown(e_, centre, wheel_.id);
      wheel_.down = true;
    }
    engine::ui::PointerMove(e_, centre + Vec2(wanted.steer * wheel->wheelReach, 0), wheel_.id);
    if (wanted.steer != 0) ++wheelTurns;
  }

  int taps = 0, pedalPresses = 0, wheelTurns = 0;

 private:
  engine::DriveButton* Control(const Finger& f) {
    auto* o = e_.FindObject(f.control);
    auto* d = o && o->activeInHierarchy() ? o->GetComponent<engine::DriveButton>() : nullptr;
    return d;
  }
  // A pedal is on or off: a finger holds it for anything above a light touch, as a player does.
  void Pedal(Finger& f, float amount) {
    bool hold = amount > 0.25f;
    auto* pedal = Control(f);
    if (f.down && (!hold || !pedal || !pedal->held())) {
      engine::ui::PointerUp(e_, pedal ? pedal->CanvasPosition() : Vec2(0), f.id);
      f.down = false;
    }
    if (hold && pedal && !f.down) {
      engine::ui::PointerDown(e_, pedal->CanvasPosition(), f.id);
      f.down = true;
      ++pedalPresses;
    }
  }
  engine::Engine& e_;
  Finger throttle_{1, "TouchThrottle"}, brake_{2, "TouchBrake"}, handbrake_{3, "TouchHandbrake"}, wheel_{4, "TouchWheel"};
};

TEST(PointerDriving, LevelOneToTheFinishWithPointersAlone) {
  engine::Engine e;
  app::gallery::PrepareEngine(e);
  e.store().SetInt(game::keys::kOnScreenControls, 1);
  e.store().SetInt(game::keys::kHelp, 1);
  game::LevelSelection::levelToLoad = 1;
  e.LoadScene(scenes::kPlaySceneName);
  e.ApplyPendingLoad();

  app::Autopilot pilot(e, 1);
  Hands hands(e);
  pilot.tap = [&](engine::Button& b) { return hands.Tap(b); };
  e.SetInputHook([&] {
    pilot.Step();
    engine::Controls wanted = e.controls();
    // Only the pointers drive: what the pilot wrote is taken back before the frame reads it.
    e.controls() = engine::Controls{};
    hands.Drive(wanted);

  });
  while (!pilot.Done() && e.time().time < 400) e.Frame(1.0 / 60);
  e.SetInputHook({});
  EXPECT_TRUE(pilot.result().levelComplete) << pilot.Summary();
  EXPECT_TRUE(pilot.result().trailerCoupled);
  EXPECT_GT(hands.taps, 0) << "the engine start and the pages were tapped";
  EXPECT_GT(hands.pedalPresses, 10);
  EXPECT_GT(hands.wheelTurns, 100);
}

}  // namespace
