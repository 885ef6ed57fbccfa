/*
 * Turns the shared throttle, brake and steering values into a speed each frame, then moves the
 * truck by it and shows it in km/h. Button handlers change a press count, a slider and a panel.
 * Scene pointers may stay null, as each is tested before use.
 */
#include "app/demo_controller.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/sound_manager.h"

namespace app {

DemoController* DemoController::instance = nullptr;

void DemoController::OnCreate() {
  instance = this;
  engine::Log("----- Demo scene ready");
}

void DemoController::OnDestroy() {
  // A newer controller may already have taken the pointer, so only its current holder clears it.
  if (instance == this) instance = nullptr;
}

void DemoController::Update() {
  if (engine::Input::GetKeyDown(engine::Key::Back)) {
    if (infoPanel && infoPanel->activeSelf())
      CloseInfoBtnClicked();
    else
      engine::Log("----- Demo back key");
  }
  const auto& ctl = engine().controls();
  float dt = engine::Time::deltaTime();
  float brake = ctl.handbrake ? 1.0f : ctl.brake;
  // With the default rates, full throttle and full brake together give 6 - 12 = -6 m/s per second.
  // The clamp below ends at zero, so braking never turns into reversing.
  speed_ += (ctl.throttle * acceleration - brake * brakeRate) * dt;
  speed_ = std::clamp(speed_, 0.0f, topSpeed);
  if (truck && speed_ > 0) {
    // Steering fades below 5 m/s: at the default rate, full steer turns 60 degrees per second at 5
    // m/s but 30 at 2.5.
    float yaw = ctl.steer * turnRate * dt * std::min(1.0f, speed_ / 5);
    truck->SetRotation(truck->rotation() * engine::EulerDegrees(0, yaw, 0));
    truck->Translate(truck->forward() * speed_ * dt);
  }
  if (speedText) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d km/h", int(std::lround(speed_ * 3.6f)));
    speedText->text = buf;
  }
}

void DemoController::PressBtnClicked() {
  game::PlayButtonSound();
  ++presses_;
  if (counterText) counterText->text = "Presses: " + std::to_string(presses_);
  engine::Log("----- Demo press " + std::to_string(presses_));
}

void DemoController::VolumeBtnClicked(float step) {
  game::PlayButtonSound();
  if (!volumeSlider) return;
  volumeSlider->SetValue(volumeSlider->value() + step);
  char buf[48];
  std::snprintf(buf, sizeof buf, "----- Demo volume %.1f", volumeSlider->value());
  engine::Log(buf);
}

void DemoController::InfoBtnClicked() {
  game::PlayButtonSound();
  if (infoPanel) infoPanel->SetActive(true);
}

void DemoController::CloseInfoBtnClicked() {
  game::PlayButtonSound();
  if (infoPanel) infoPanel->SetActive(false);
}

void DemoController::QuitBtnClicked() {
  game::PlayButtonSound();
  engine::Log("----- Demo quit");
  engine().app().Quit();
}

}  // namespace app
