/*
 * Registers the sound manager for global use, keeps it across scene loads and copies the stored
 * sound settings into the engine's levels. Creation lists one entry per child object, and
 * Stop_AllSounds walks that list, skipping nulls.
 */
#include "game/core/sound_manager.h"

#include <algorithm>

#include "engine/engine.h"
#include "engine/store.h"
#include "game/core/game_enums.h"

namespace game {

Sound_Manager* Sound_Manager::_instance = nullptr;

void Sound_Manager::OnCreate() {
  _instance = this;
  ApplySoundSettings();
  gameObject()->DontDestroyOnLoad();
  auto* self = gameObject();
  for (int i = 0; i < self->childCount(); ++i)
    mlist_Sounds.push_back(self->GetChild(i)->GetComponent<engine::AudioSource>());
}

void Sound_Manager::OnDestroy() {
  // Clears the pointer only if it still refers to this object, so a newer manager stays
  // registered.
  if (_instance == this) _instance = nullptr;
}

void Sound_Manager::Stop_AllSounds() {
  for (auto* s : mlist_Sounds)
    if (s) s->Stop();
}

void PlayButtonSound() {
  if (Sound_Manager::_instance && Sound_Manager::_instance->Sound_Button) Sound_Manager::_instance->Sound_Button->Play();
}

void ApplySoundSettings() {
  if (!engine::Engine::HasCurrent()) return;
  auto& levels = engine::Engine::Current().audioLevels();
  levels.musicOn = GameEnums::Sound() != 0;
  // Clamping comes before scaling: a stored 250 gives 1.0 and -5 gives 0.0.
  levels.music = float(std::clamp(engine::Prefs::GetInt(keys::kMusicVolume, 100), 0, 100)) / 100.f;
  levels.effects = float(std::clamp(engine::Prefs::GetInt(keys::kEffectsVolume, 100), 0, 100)) / 100.f;
}

}  // namespace game
