#pragma once
// Owns every audio source that outlives a scene. Persistent; reached through _instance, which callers
// test before playing (a scene started on its own runs silently).
#include <vector>

#include "engine/audio.h"
#include "engine/component.h"

namespace game {

class Sound_Manager : public engine::Component {
 public:
  static Sound_Manager* _instance;

  engine::AudioSource* Sound_menu = nullptr;
  engine::AudioSource* Sound_playarea = nullptr;
  engine::AudioSource* Sound_Button = nullptr;
  engine::AudioSource* Sound_Fail = nullptr;
  engine::AudioSource* Sound_Win = nullptr;
  engine::AudioSource* sound_trailerAttach = nullptr;
  engine::AudioSource* Sound_Rain = nullptr;
  engine::AudioSource* sound_Wipers = nullptr;
  engine::AudioSource* sound_Reverse = nullptr;
  engine::AudioSource* trailerAttach_Sound = nullptr;
  engine::AudioSource* horn_sound = nullptr;
  engine::AudioSource* indicator_sound = nullptr;
  std::vector<engine::AudioSource*> mlist_Sounds;

  void OnCreate() override;
  void OnDestroy() override;
  // Stops every source listed at creation.
  void Stop_AllSounds();
};

// Plays the button click when the sound manager exists (most button handlers begin with it).
void PlayButtonSound();

// The player's sound settings from the store into the engine's levels, which the desktop mixer
// applies: the music setting ("sound") silences the music everywhere, the music and effects volumes
// (0..100, default 100) scale them. Run when the sound manager is created and after each change.
void ApplySoundSettings();

}  // namespace game
