/*
 * BlinkOff hides the image and schedules BlinkOn, which shows it and schedules BlinkOff, so one
 * full cycle lasts 0.7 s. Enabling starts this chain and the sound; disabling cancels both.
 */
#include "game/road/blink_indicators.h"

#include "engine/ui.h"
#include "game/core/sound_manager.h"

namespace game {

BlinkIndicators* BlinkIndicators::instance = nullptr;

void BlinkIndicators::OnCreate() { instance = this; }
void BlinkIndicators::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void BlinkIndicators::ShowImage(bool on) {
  // Toggles the Image component and not the object, since switching the object off would end the
  // blinking.
  if (auto* img = GetComponent<engine::Image>()) img->SetEnabled(on);
}

void BlinkIndicators::OnEnable() {
  BlinkOff();
  if (Sound_Manager::_instance && Sound_Manager::_instance->indicator_sound) Sound_Manager::_instance->indicator_sound->Play();
}

void BlinkIndicators::OnDisable() {
  // A fresh cycle (image hidden first) when the icon is shown again.
  CancelInvoke();
  if (Sound_Manager::_instance && Sound_Manager::_instance->indicator_sound) Sound_Manager::_instance->indicator_sound->Stop();
}

void BlinkIndicators::BlinkOff() {
  ShowImage(false);
  Invoke([this] { BlinkOn(); }, 0.35, "BlinkOn");
}

void BlinkIndicators::BlinkOn() {
  ShowImage(true);
  Invoke([this] { BlinkOff(); }, 0.35, "BlinkOff");
}

}  // namespace game
