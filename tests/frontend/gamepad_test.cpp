// A game controller plugged in while the game runs, through SDL's virtual joystick: picked up,
// driving with triggers and stick, buttons as keys, and let go when unplugged.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include "engine/engine.h"
#include "frontend/desktop_input.h"

namespace {

class GamepadTest : public ::testing::Test {
 protected:
  engine::Engine e;
  frontend::ControlBindings bindings;
  frontend::PointerRouter pointer{e};
  frontend::DesktopInput input{e, bindings, pointer};
  frontend::Letterbox box = frontend::Letterbox::Fit(1920, 1080);
  void SetUp() override {
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_EVENTS) != 0) GTEST_SKIP() << SDL_GetError();
    e.RegisterScene("GamePlay", 0, [](engine::Engine&) {});
    e.LoadScene(0);
    e.ApplyPendingLoad();
  }
  void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
  void Pump() {
    SDL_Event ev;
    SDL_PumpEvents();
    while (SDL_PollEvent(&ev)) input.HandleEvent(ev, box);
    input.UpdateControls(1.0 / 60);
  }
};

TEST_F(GamepadTest, HotPluggedPadDrivesAndIsLetGo) {
  int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                        SDL_CONTROLLER_BUTTON_MAX, 0);
  ASSERT_GE(index, 0) << SDL_GetError();
  SDL_Joystick* pad = SDL_JoystickOpen(index);
  ASSERT_NE(pad, nullptr);
  Pump();
  EXPECT_EQ(input.controllers(), 1);

  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, -32768);
  SDL_JoystickSetVirtualButton(pad, SDL_CONTROLLER_BUTTON_X, 1);
  Pump();
  EXPECT_GT(e.controls().throttle, 0.9f);
  EXPECT_LT(e.controls().steer, -0.9f);
  EXPECT_TRUE(e.input().GetKeyDown(engine::Key::E));  // X starts the engine as E does

  SDL_JoystickSetVirtualAxis(pad, SDL_CONTROLLER_AXIS_LEFTX, 1500);  // inside the dead zone
  Pump();
  EXPECT_EQ(e.controls().steer, 0);

  SDL_JoystickClose(pad);
  SDL_JoystickDetachVirtual(index);
  Pump();
  EXPECT_EQ(input.controllers(), 0);
  EXPECT_EQ(e.controls().throttle, 0);
}

}  // namespace
