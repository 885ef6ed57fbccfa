// Level 1 played from the menu to the level-complete page and back to the level selection by a
// player with only a keyboard, then by one with only a gamepad: the player's hands make SDL events for
// the desktop input (keys, a virtual game controller), the player's eyes read the screen (which button
// is highlighted, where the truck stands on the road, the page that is open). Nothing presses a button
// or writes the driving record except through those events.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "frontend/desktop_input.h"
#include "game/core/game_enums.h"
#include "game/garage/car_selection_handler.h"
#include "game/level/damage_controller.h"
#include "game/level/fuel_manager.h"
#include "game/level/game_manager.h"
#include "game/level/trailer_trigger.h"
#include "game/level/truck_collision_manager.h"
#include "game/menus/level_selection.h"
#include "game/road/create_a_iplayers.h"
#include "game/road/moving_ai_car.h"
#include "kit/drive_controller.h"
#include "scenes/levels/level_data.h"
#include "scenes/scenes.h"

namespace {
using engine::Vec2;
using engine::Vec3;

constexpr double kDt = 1.0 / 60;
constexpr int kLevel = 1;

bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }

// What the player means to do this frame.
struct Intent {
  float throttle = 0, brake = 0, steer = 0;  // 0..1, 0..1, -1..1
  bool handbrake = false;
  bool startEngine = false;
  std::string press, arg;  // the button to press ("" for none), by its handler and argument
};

// The player's eyes and judgement: from the scene, the open page and the truck on the road, what to
// do next. Drives carefully: slows for bends, the pump and the finish, gives way to traffic.
class Player {
 public:
  explicit Player(engine::Engine& e) : e_(e) {}

  Intent Decide() {
    Intent in;
    const std::string& scene = e_.activeSceneName();
    if (scene != scene_) {
      scene_ = scene;
      enteredAt_ = Now();
      scenesSeen.push_back(scene);
    }
    double inScene = Now() - enteredAt_;
    if (scene == "0_MenuScene" && inScene > 0.5) {
      if (Shown(e_.FindObject("Canvas/TutorialPage"))) return Want(in, "Tutorialpage.continuebtn");
      return Want(in, "menuPage.PlaybtnClicked");
    }
    if (scene == "0_LevelSelection" && inScene > 1.2 && !completed) return Want(in, "LevelSelection.LevelIconClicked", "1");
    if (scene == "0_Upgrade" && inScene > 1.2)
      return Want(in, game::CarSelectionHandler::Instance ? "CarSelectionHandler.SelectBtnClicked"
                                                          : "UpgradeHandler.SelectBtnClicked");
    if (scene == "0_LevelComplete") {
      completed = true;
      if (inScene > 7.6) return Want(in, "LevelComplete.NextBtnClicked");  // the coins are in by then
    }
    if (scene == scenes::kPlaySceneName) Drive(in);
    return in;
  }

  std::vector<std::string> scenesSeen;
  bool completed = false;
  bool coupled = false;
  bool finished = false;
  float maxSpeedKmh = 0;

 private:
  double Now() const { return e_.time().time; }
  static Intent& Want(Intent& in, std::string handler, std::string arg = {}) {
    in.press = std::move(handler);
    in.arg = std::move(arg);
    return in;
  }

  void Drive(Intent& in) {
    auto* gm = game::GameManager::instance;
    if (!gm || !gm->myTruck || !gm->myTruckController) return;
    kit::DriveController* dc = gm->myTruckController;
    if (route_.points.empty()) route_ = scenes::BuildRoute(scenes::Level(kLevel).map1, scenes::MapOrigin(1));
    maxSpeedKmh = std::max(maxSpeedKmh, dc->forwardSpeed());

    if (auto* tcm = gm->myTruck->GetComponent<game::TruckCollisionManager>();
        tcm && tcm->ObjTriggeredToTruck && tcm->ObjTriggeredToTruck->tag == "FinishTrigger")
      finished = true;
    auto hold = [&] { in.brake = std::abs(dc->forwardSpeed()) > 2.5f && dc->direction > 0 ? 1.f : 0.f; };
    if (finished) return hold();

    // Pages over the road first.
    if (Shown(gm->helpObj)) {
      Want(in, "GameManager.Help_ContinueBtnClicked");
      return hold();
    }
    if (auto* dmg = game::DamageController::instance; dmg && Shown(dmg->damageObj)) {
      if (Shown(dmg->damage_PromptObj)) Want(in, "DamageController.Damage_ContinueBtnclicked");
      else if (Shown(dmg->OkayBtn) && !dmg->repairVehicleNow) Want(in, "DamageController.Damage_OkaybtnClicked");
      return hold();
    }
    if (Shown(gm->NoFuelObj)) {
      auto* fm = game::FuelManager::instance;
      if (fm && Shown(fm->fuelPromptObj)) Want(in, "FuelManager.FillFuel_yesBtnClicked");
      else if (fm && Shown(fm->closeBtn) && !fm->increasefuel) Want(in, "FuelManager.FillFuel_CloseBtnClicked");
      return hold();
    }
    if (auto* rb = gm->myTruck->GetComponent<engine::Rigidbody>(); rb && rb->isKinematic) return hold();
    if (!dc->engineRunning) {
      hold();
      in.startEngine = !dc->engineStarting;
      return;
    }
    auto* tt = game::TrailerTrigger::_instance;
    coupled = tt && tt->trailerAttached;
    if (!coupled) return Reverse(in, gm->myTruck, dc, tt);
    Follow(in, gm->myTruck, dc);
  }

  // Backs onto the trailer's kingpin: backing up, steering right swings the back to the right.
  void Reverse(Intent& in, engine::GameObject* truck, kit::DriveController* dc, game::TrailerTrigger* tt) {
    if (!tt || !tt->truckTrailer) return;
    Vec3 local = truck->InverseTransformPoint(tt->gameObject()->TransformPoint(Vec3(0, 1, 3)));
    in.steer = std::clamp(2.5f * std::atan2(local.x, std::max(0.5f, -local.z)), -1.f, 1.f);
    if (tt->truckTrailer->parent() == truck) {  // touched: stand still while it couples
      in.handbrake = true;
      in.steer = 0;
      return;
    }
    // The automatic gearbox: the brake at a standstill selects reverse, then drives back.
    in.brake = -dc->forwardSpeed() < 3.5f ? 0.5f : 0.f;
  }

  void Follow(Intent& in, engine::GameObject* truck, kit::DriveController* dc) {
    Vec3 pos = truck->position();
    float best = 1e9f;
    for (size_t i = 0; i < route_.points.size(); ++i) {
      float s = route_.distance[i];
      if (s < progress_ - 30 || s > progress_ + 120) continue;
      Vec3 d = route_.points[i] - pos;
      if (float dd = d.x * d.x + d.z * d.z; dd < best) best = dd, bestS_ = s;
    }
    progress_ = bestS_;
    float speed = std::max(0.f, dc->forwardSpeed()) / 3.6f;
    // Aim at a point down the road, further ahead the faster the truck goes.
    float look = std::clamp(6.f + speed * 1.1f, 8.f, 24.f);
    Vec3 local = truck->InverseTransformPoint(route_.PointAt(progress_ + look));
    float alpha = std::atan2(local.x, std::max(0.1f, local.z));
    float delta = glm::degrees(std::atan2(2 * 5.f * std::sin(alpha), std::max(1.f, glm::length(Vec2(local.x, local.z)))));
    float range = engine::Lerp(dc->maxSteerAngle, dc->highSpeedSteerAngle, std::clamp(dc->speed() / 100.f, 0.f, 1.f));
    in.steer = std::clamp(delta / std::max(1.f, range), -1.f, 1.f);

    // The speed the bends, the pump, the finish and the traffic ahead allow.
    float vmax = std::min(50.f, dc->maxSpeed - 6) / 3.6f;
    for (float d = 0; d <= 90; d += 5) {
      float turn = std::acos(std::clamp(glm::dot(route_.HeadingAt(progress_ + d), route_.HeadingAt(progress_ + d + 8)), -1.f, 1.f));
      float vCurve = turn > 1e-3f ? std::sqrt(1.6f * 8 / turn) : 1e9f;
      vmax = std::min(vmax, std::sqrt(vCurve * vCurve + 2 * 2.f * d));
    }
    auto slowFor = [&](float at) {
      float d = at - progress_;
      if (d < -2 || d > 200) return;
      vmax = std::min(vmax, std::sqrt(36.f + 2 * 2.f * std::max(0.f, d - 8)));  // 6 m/s at the zone
    };
    for (auto& z : scenes::Level(kLevel).map1.zones) slowFor(z.at);
    slowFor(route_.length() - 15);
    if (auto* spawner = game::CreateAIplayers::Obj) {
      float nearest = 1e9f;
      for (auto* car : spawner->Allmovingvehilces) {
        if (!car || !car->gameObject()->activeInHierarchy()) continue;
        Vec3 l = truck->InverseTransformPoint(car->gameObject()->position());
        if (l.z > 3 && l.z < 28 + speed * 2 && std::abs(l.x) < 13) nearest = std::min(nearest, l.z);
      }
      if (nearest < 1e8f) vmax = std::min(vmax, std::sqrt(2 * 2.f * std::max(0.f, nearest - 16)));
    }
    float err = (vmax - speed) * 3.6f;
    if (err > 0) in.throttle = std::clamp(0.25f + 0.08f * err, 0.f, 1.f);
    else if (err < -3 && dc->forwardSpeed() > 3) in.brake = std::clamp(-0.06f * err, 0.f, 1.f);
  }

  engine::Engine& e_;
  std::string scene_;
  double enteredAt_ = 0;
  scenes::Route route_;
  float progress_ = 0, bestS_ = 0;
};

// The hands: turn an intent into input events, with a human's pace on the buttons (one key or
// button tap at a time, a moment apart). Navigation on a page: towards the wanted button when it is
// in view, the focus key when the highlight is elsewhere, the press key when it is on it.
class Hands {
 public:
  Hands(engine::Engine& e, frontend::DesktopInput& input) : e_(e), input_(input) {}
  virtual ~Hands() = default;

  void Act(const Intent& in) {
    ++frame_;
    if (tapUp_ >= 0 && frame_ >= tapUp_) {
      Release(tapKey_);
      tapUp_ = -1;
    }
    Drive(in);
    if (in.startEngine && Now() - lastEngineTap_ > 2 && CanTap()) {
      lastEngineTap_ = Now();
      Tap(Key::Engine);
    }
    if (!in.press.empty() && CanTap()) Navigate(in.press, in.arg);
    Flush();
  }

  int moves = 0;  // focus moves
  std::map<std::string, int> pressedHandlers;  // press keys sent with the highlight on that button

 protected:
  enum class Key { Next, Up, Down, Left, Right, Press, Engine };
  virtual void Press(Key k) = 0;
  virtual void Release(Key k) = 0;
  virtual void Drive(const Intent& in) = 0;
  virtual void Flush() = 0;
  // In play the arrows (or d-pad up and down) drive: only the focus keys move the highlight there.
  bool InPlay() const { return e_.activeSceneName() == scenes::kPlaySceneName; }

  double Now() const { return e_.time().time; }
  bool CanTap() const { return tapUp_ < 0 && Now() - lastTap_ > 0.2; }
  void Tap(Key k) {
    Press(k);
    tapKey_ = k;
    tapUp_ = frame_ + 2;
    lastTap_ = Now();
  }

  void Navigate(const std::string& handler, const std::string& arg) {
    engine::Button* want = nullptr;
    for (auto* b : input_.focus().Reachable())
      if (b->handler == handler && b->argument == arg) want = b;
    if (!want) return;  // not in view yet (a page sliding in)
    engine::Button* at = input_.focusedButton();
    if (at == want) {
      ++pressedHandlers[handler];
      return Tap(Key::Press);
    }
    ++moves;
    // Off the play scene the player looks where the button is and steps towards it; after a few
    // steps that got nowhere, the focus key walks the page instead.
    if (want != wanted_) wanted_ = want, towards_ = 0;
    if (!InPlay() && at && towards_ < 6) {
      ++towards_;
      Vec2 d = want->CanvasPosition() - at->CanvasPosition();
      return Tap(std::abs(d.x) > std::abs(d.y) ? (d.x > 0 ? Key::Right : Key::Left) : (d.y > 0 ? Key::Up : Key::Down));
    }
    Tap(Key::Next);
  }

  engine::Engine& e_;
  frontend::DesktopInput& input_;
  int64_t frame_ = 0, tapUp_ = -1;
  Key tapKey_ = Key::Next;
  double lastTap_ = -1, lastEngineTap_ = -10;
  int towards_ = 0;
  engine::Button* wanted_ = nullptr;
};

// Keys: WASD held for the pedals and the wheel (a key is all or nothing, so the player holds and lets
// go by feel), E for the engine, Space for the handbrake; the arrows, Tab and Enter on the pages.
class KeyboardHands : public Hands {
 public:
  using Hands::Hands;

 private:
  static SDL_Keycode Code(Key k) {
    switch (k) {
      case Key::Next: return SDLK_TAB;
      case Key::Up: return SDLK_UP;
      case Key::Down: return SDLK_DOWN;
      case Key::Left: return SDLK_LEFT;
      case Key::Right: return SDLK_RIGHT;
      case Key::Press: return SDLK_RETURN;
      case Key::Engine: return SDLK_e;
    }
    return SDLK_UNKNOWN;
  }
  void Send(SDL_Keycode k, bool down) {
    SDL_Event ev{};
    ev.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    ev.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    ev.key.keysym.sym = k;
    ev.key.keysym.scancode = SDL_GetScancodeFromKey(k);
    input_.HandleEvent(ev, box_);
  }
  void Hold(SDL_Keycode k, bool down) {
    if (held_[k] == down) return;
    held_[k] = down;
    Send(k, down);
  }
  void Press(Key k) override { Send(Code(k), true); }
  void Release(Key k) override { Send(Code(k), false); }
  void Drive(const Intent& in) override {
    // Driving keys are WASD, so the arrows stay the page keys off the road.
    Hold(SDLK_w, in.throttle > 0.35f);
    Hold(SDLK_s, in.brake > 0.2f);
    Hold(SDLK_SPACE, in.handbrake);
    // The wheel turns while a key is held and comes back when it is let go: hold towards where it
    // should be, by what the wheel on the screen shows.
    float wheel = e_.controls().steer;
    Hold(SDLK_d, in.steer > wheel + 0.06f);
    Hold(SDLK_a, in.steer < wheel - 0.06f);
  }
  void Flush() override {}
  std::map<SDL_Keycode, bool> held_;
  frontend::Letterbox box_ = frontend::Letterbox::Fit(1920, 1080);
};

// A game controller through SDL's virtual joystick: triggers and stick for the pedals and the wheel,
// the d-pad and A for the pages, X for the engine, d-pad up for the handbrake in play.
class PadHands : public Hands {
 public:
  PadHands(engine::Engine& e, frontend::DesktopInput& input, SDL_Joystick* pad) : Hands(e, input), pad_(pad) {}

 private:
  static int Button(Key k) {
    switch (k) {
      case Key::Next: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;  // in play the next button; elsewhere the one right
      case Key::Up: return SDL_CONTROLLER_BUTTON_DPAD_UP;
      case Key::Down: return SDL_CONTROLLER_BUTTON_DPAD_DOWN;
      case Key::Left: return SDL_CONTROLLER_BUTTON_DPAD_LEFT;
      case Key::Right: return SDL_CONTROLLER_BUTTON_DPAD_RIGHT;
      case Key::Press: return SDL_CONTROLLER_BUTTON_A;
      case Key::Engine: return SDL_CONTROLLER_BUTTON_X;
    }
    return SDL_CONTROLLER_BUTTON_INVALID;
  }
  void Press(Key k) override {
    tapButton_ = Button(k);
    SDL_JoystickSetVirtualButton(pad_, tapButton_, 1);
  }
  void Release(Key) override { SDL_JoystickSetVirtualButton(pad_, tapButton_, 0); }
  // The raw axis that reads as v once the dead zone is taken off.
  static Sint16 Raw(float v, float deadzone) {
    if (v == 0) return 0;
    float r = (deadzone + std::abs(v) * (1 - deadzone)) * (v < 0 ? -1.f : 1.f);
    return Sint16(std::clamp(r * 32767.f, -32768.f, 32767.f));
  }
  // A trigger's raw axis runs from -32768 (let go) to 32767 (pressed in).
  static Sint16 RawTrigger(float v, float deadzone) {
    float pressed = v > 0 ? (deadzone + v * (1 - deadzone)) * 32767.f : 0.f;
    return Sint16(std::clamp(2 * pressed - 32768.f, -32768.f, 32767.f));
  }
  void Drive(const Intent& in) override {
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, RawTrigger(in.throttle, 0.05f));
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_TRIGGERLEFT, RawTrigger(in.brake, 0.05f));
    SDL_JoystickSetVirtualAxis(pad_, SDL_CONTROLLER_AXIS_LEFTX, Raw(in.steer, 0.15f));
    if (InPlay() && in.handbrake != handbrake_) {
      handbrake_ = in.handbrake;
      SDL_JoystickSetVirtualButton(pad_, SDL_CONTROLLER_BUTTON_DPAD_UP, handbrake_ ? 1 : 0);
    }
  }
  void Flush() override {
    SDL_PumpEvents();
    SDL_Event ev;
    while (SDL_PollEvent(&ev)) input_.HandleEvent(ev, box_);
  }
  SDL_Joystick* pad_;
  int tapButton_ = 0;
  bool handbrake_ = false;
  frontend::Letterbox box_ = frontend::Letterbox::Fit(1920, 1080);
};

class PlayWithoutPointerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    game::GameEnums::ResetProcessState();
    game::LevelSelection::levelToLoad = 0;
    scenes::RegisterGameScenes(e);
    if (!e.HasScene(scenes::kPlaySceneName)) GTEST_SKIP() << "no play scene in this build";
    e.LoadScene(scenes::kMenuScene);
    e.ApplyPendingLoad();
  }

  // Plays until the level selection opens again after the level-complete page, or time runs out.
  void Play(Hands& hands) {
    Player player(e);
    const double limit = 400;
    while (e.time().time < limit) {
      hands.Act(player.Decide());
      input.UpdateControls(kDt);
      e.Frame(kDt);
      if (player.completed && e.activeSceneName() == "0_LevelSelection") break;
    }
    std::vector<std::string> seen = player.scenesSeen;
    if (seen.empty() || seen.back() != e.activeSceneName()) seen.push_back(e.activeSceneName());
    EXPECT_EQ(e.activeSceneName(), "0_LevelSelection") << "at " << e.time().time << " s";
    const std::vector<std::string> journey = {"0_MenuScene", "0_LevelSelection", "0_Upgrade", scenes::kPlaySceneName,
                                              "0_LevelComplete", "0_LevelSelection"};
    EXPECT_EQ(seen, journey);
    EXPECT_TRUE(player.coupled) << "the trailer came along";
    EXPECT_TRUE(player.finished);
    EXPECT_GT(player.maxSpeedKmh, 25) << "driven, not crept";
    EXPECT_EQ(game::GameEnums::LevelsUnlocked(), 2);
    EXPECT_EQ(game::GameEnums::TotalCoins(), 1500);
    for (const char* h : {"menuPage.PlaybtnClicked", "LevelSelection.LevelIconClicked", "GameManager.Help_ContinueBtnClicked",
                          "FuelManager.FillFuel_yesBtnClicked", "FuelManager.FillFuel_CloseBtnClicked",
                          "LevelComplete.NextBtnClicked"})
      EXPECT_EQ(hands.pressedHandlers[h], 1) << h;
    EXPECT_GT(hands.moves, 5);
    // The game's own account: the pump served, the trailer coupled, the coins credited once, and
    // not a single press of a hidden button.
    EXPECT_TRUE(log.Contains("triggered to petrol pump trigger"));
    EXPECT_TRUE(log.Contains("tank full"));
    EXPECT_EQ(log.Count("Level complete: credited 1500 coins, total 1500"), 1);
    EXPECT_FALSE(log.Contains("pressed while hidden"));
  }

  engine::Engine e;
  frontend::ControlBindings bindings;
  frontend::PointerRouter pointer{e};
  frontend::DesktopInput input{e, bindings, pointer};
  engine::LogCapture log;
};

TEST_F(PlayWithoutPointerTest, KeyboardAloneFromTheMenuThroughLevelOneAndBack) {
  KeyboardHands hands(e, input);
  Play(hands);
}

TEST_F(PlayWithoutPointerTest, GamepadAloneFromTheMenuThroughLevelOneAndBack) {
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  input.OpenControllers();
  ASSERT_EQ(input.controllers(), 1);
  {
    PadHands hands(e, input, pad);
    Play(hands);
  }
  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
