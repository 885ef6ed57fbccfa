#include "game/core/sound_manager.h"

namespace game {

Sound_Manager* Sound_Manager::_instance = nullptr;

void Sound_Manager::OnCreate() {
  _instance = this;
  gameObject()->DontDestroyOnLoad();
  auto* self = gameObject();
  for (int i = 0; i < self->childCount(); ++i)
    mlist_Sounds.push_back(self->GetChild(i)->GetComponent<engine::AudioSource>());
}

void Sound_Manager::OnDestroy() {
  if (_instance == this) _instance = nullptr;
}

void Sound_Manager::Stop_AllSounds() {
  for (auto* s : mlist_Sounds)
    if (s) s->Stop();
}

void PlayButtonSound() {
  if (Sound_Manager::_instance && Sound_Manager::_instance->Sound_Button) Sound_Manager::_instance->Sound_Button->Play();
}

}  // namespace game
