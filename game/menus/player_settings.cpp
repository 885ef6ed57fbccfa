/*
 * Connects the settings controls to the stored preferences and the application window. The button
 * handlers apply a change, store it where that is done here, and end in Refresh, which rewrites
 * the texts from the current state. The volume handlers store the value and reapply the sound
 * settings without a refresh.
 */
#include "game/menus/player_settings.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/store.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/level/on_screen_controls.h"

namespace game {

const std::vector<std::pair<int, int>>& PlayerSettings::WindowSizes() {
  static const std::vector<std::pair<int, int>> sizes = {{1280, 720}, {1600, 900},  {1920, 1080}, {2560, 1440},
                                                         {1680, 1050}, {1440, 1080}, {2560, 1080}};
  return sizes;
}

void PlayerSettings::OnEnable() { Refresh(); }

void PlayerSettings::Refresh() {
  // While this is set the volume handlers return at once, so putting stored values on the sliders
  // neither writes them back nor reapplies the sound.
  refreshing_ = true;
  if (musicVolume) musicVolume->SetValue(float(engine::Prefs::GetInt(keys::kMusicVolume, 100)));
  if (effectsVolume) effectsVolume->SetValue(float(engine::Prefs::GetInt(keys::kEffectsVolume, 100)));
  refreshing_ = false;
  if (onScreenControlsText) onScreenControlsText->text = OnScreenControls::Enabled() ? "ON" : "OFF";
  auto& app = engine().app();
  if (fullScreenText) fullScreenText->text = app.fullScreen() ? "ON" : "OFF";
  if (windowSizeText) windowSizeText->text = std::to_string(app.windowWidth()) + " x " + std::to_string(app.windowHeight());
}

void PlayerSettings::MusicVolumeChanged(float v) {
  if (refreshing_) return;
  // Rounds to the nearest whole number: 49.6 is stored as 50, where a plain cast would give 49.
  engine::Prefs::SetInt(keys::kMusicVolume, int(std::lround(v)));
  ApplySoundSettings();
}

void PlayerSettings::EffectsVolumeChanged(float v) {
  if (refreshing_) return;
  engine::Prefs::SetInt(keys::kEffectsVolume, int(std::lround(v)));
  ApplySoundSettings();
}

void PlayerSettings::OnScreenControlsBtnClicked() {
  PlayButtonSound();
  OnScreenControls::SetEnabled(!OnScreenControls::Enabled());
  Refresh();
}

void PlayerSettings::FullScreenBtnClicked() {
  PlayButtonSound();
  auto& app = engine().app();
  app.SetFullScreen(!app.fullScreen());
  // Reads the mode back after the switch, so the store holds what the application reports.
  engine::Prefs::SetInt(engine::kWindowFullScreenKey, app.fullScreen() ? 1 : 0);
  Refresh();
}

void PlayerSettings::WindowSizeBtnClicked() {
  PlayButtonSound();
  auto& app = engine().app();
  const auto& sizes = WindowSizes();
  // Stays 0 when the window has a size outside the list, so the button then goes to 1280 x 720.
  // From 1600 x 900 (i = 1) it goes to entry 2; from the last entry (6 + 1) % 7 wraps to 0.
  size_t next = 0;
  for (size_t i = 0; i < sizes.size(); ++i)
    if (sizes[i].first == app.windowWidth() && sizes[i].second == app.windowHeight()) next = (i + 1) % sizes.size();
  app.SetWindowSize(sizes[next].first, sizes[next].second);
  engine::Prefs::SetInt(engine::kWindowWidthKey, sizes[next].first);
  engine::Prefs::SetInt(engine::kWindowHeightKey, sizes[next].second);
  Refresh();
}

}  // namespace game
