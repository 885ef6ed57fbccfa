// Truck health, the wreck page, repair and giving up.
#include <gtest/gtest.h>

#include "game/level/damage_controller.h"
#include "play_fixture.h"

using leveltest::PlayScene;

namespace {
// Runs the truck's health in a live play scene from full, through a wreck, to repair or giving up.
// Crashes take health down to zero, which stops the countdown, and the wreck page follows about a
// second later, so scene time has to be stepped before its buttons can be pressed. The controller
// is reached through a static instance, so a PlayScene has to exist before the helper is used.
game::DamageController* Damage() { return game::DamageController::instance; }
}  // namespace

TEST(TruckDamage, FourthCrashWrecksThenRepairRestoresFullHealth) {
  engine::LogCapture log;
  PlayScene s(1);
  auto* dc = Damage();
  auto* lm = s.lm();
  lm->startTimer = true;
  EXPECT_FLOAT_EQ(dc->damageSlider->maxValue, 10);
  for (int i = 0; i < 3; ++i) s.dc()->onCrash(1);  // the drive controller's crash call
  // Health counts down from the slider's 10 by 2.5 a crash: 10 - 3 * 2.5 = 2.5 here, so the fourth
  // crash reaches zero.
  EXPECT_FLOAT_EQ(dc->totalDamage, 2.5f);
  EXPECT_FLOAT_EQ(dc->damageSlider->value(), 2.5f);
  EXPECT_TRUE(lm->startTimer);
  s.dc()->onCrash(1);
  EXPECT_TRUE(log.Contains("truck is damaged..repair the truck immediately"));
  EXPECT_FALSE(lm->startTimer);
  float frozenAt = lm->levelTime;
  s.Seconds(0.9);
  EXPECT_FALSE(dc->damageObj->activeSelf());
  s.Seconds(0.2);
  EXPECT_TRUE(dc->damageObj->activeSelf());
  EXPECT_TRUE(s.TruckFrozen());
  ASSERT_TRUE(s.Press("DamageController.Damage_ContinueBtnclicked"));
  int frames = 0;
  // The 1000-frame cap ends the loop if the repair never completes, and the frame count check
  // below then fails.
  while (dc->repairVehicleNow && frames < 1000) {
    s.Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 400, 2);
  EXPECT_TRUE(dc->OkayBtn->activeSelf());
  EXPECT_FLOAT_EQ(lm->levelTime, frozenAt) << "no countdown while wrecked";
  ASSERT_TRUE(s.Press("DamageController.Damage_OkaybtnClicked"));
  EXPECT_FALSE(dc->damageObj->activeSelf());
  EXPECT_TRUE(dc->damage_PromptObj->activeSelf());
  EXPECT_TRUE(lm->startTimer);
  s.Seconds(0.6);
  EXPECT_FLOAT_EQ(dc->totalDamage, 10);
  EXPECT_FLOAT_EQ(dc->damageSlider->value(), 10);
  EXPECT_FLOAT_EQ(dc->repairSlider->value(), 0);
  EXPECT_FALSE(s.TruckFrozen());

  // The next wreck opens on the question, with the OK button already there.
  for (int i = 0; i < 4; ++i) dc->TruckDamage();
  s.Seconds(1.1);
  EXPECT_TRUE(dc->damage_PromptObj->activeSelf());
  ASSERT_TRUE(s.Press("DamageController.Damage_ContinueBtnclicked"));
  EXPECT_TRUE(dc->OkayBtn->activeSelf());
}

TEST(TruckDamage, GivingUpLoadsLevelFailDirectly) {
  PlayScene s(1);
  for (int i = 0; i < 4; ++i) Damage()->TruckDamage();
  s.Seconds(1.1);
  ASSERT_TRUE(s.Press("DamageController.CancelBtnClicked"));
  EXPECT_TRUE(s.TruckFrozen());
  s.Frames(1);
  EXPECT_EQ(s.e.activeSceneName(), "0_LevelFail");
}
