/*
 * Shows the sound switch as one of two buttons and stores its state through GameEnums. OnCreate
 * must record the home positions before OnEnable slides the elements in.
 */
#include "game/menus/settings_page.h"

#include "engine/engine.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/menus/slide_in.h"

namespace game {

void SettingsPage::OnCreate() { homes_ = HomePositions(objToTween); }

void SettingsPage::OnEnable() {
  SlideAllIn(objToTween, homes_, engine::Ease::EaseOutBack);
  // Handles just the off state; with music on, both buttons keep the state they already have.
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
  ApplySoundSettings();
}

void SettingsPage::SoundOffBtnClicked() {
  PlayButtonSound();
  if (soundOn) soundOn->SetActive(true);
  if (soundOFF) soundOFF->SetActive(false);
  GameEnums::SetSound(1);
  ApplySoundSettings();
  if (auto* sm = Sound_Manager::_instance) {
    // Picks the track for the place the panel was opened from, and stays silent if that source is
    // unset.
    engine::AudioSource* music = inPlay ? sm->Sound_playarea : sm->Sound_menu;
    if (music) music->Play();
  }
}

}  // namespace game
