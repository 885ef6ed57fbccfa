#include "game/menus/settings_page.h"

#include "engine/engine.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/menus/slide_in.h"

namespace game {

void SettingsPage::OnCreate() { homes_ = HomePositions(objToTween); }

void SettingsPage::OnEnable() {
  SlideAllIn(objToTween, homes_, engine::Ease::EaseOutBack);
  if (GameEnums::Sound() == 0) {
    if (soundOFF) soundOFF->SetActive(true);
    if (soundOn) soundOn->SetActive(false);
  }
}

void SettingsPage::SoundOnBtnClicked() {
  PlayButtonSound();
  if (soundOn) soundOn->SetActive(false);
  if (soundOFF) soundOFF->SetActive(true);
  if (Sound_Manager::_instance) Sound_Manager::_instance->Stop_AllSounds();
  GameEnums::SetSound(0);
}

void SettingsPage::SoundOffBtnClicked() {
  PlayButtonSound();
  if (soundOn) soundOn->SetActive(true);
  if (soundOFF) soundOFF->SetActive(false);
  if (auto* sm = Sound_Manager::_instance; sm && sm->Sound_menu) sm->Sound_menu->Play();
  GameEnums::SetSound(1);
}

}  // namespace game
