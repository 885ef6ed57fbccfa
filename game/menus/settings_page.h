#pragma once
// The settings panel of the menu: music on or off, stored under "sound".
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace game {

class SettingsPage : public engine::Component {
 public:
  std::vector<engine::GameObject*> objToTween;
  engine::GameObject* soundOn = nullptr;   // shown while music is on; pressing it turns music off
  engine::GameObject* soundOFF = nullptr;  // shown while music is off; pressing it turns music on
  // Opened over a level (from the pause page): turning music on plays the level's music, not the menu's.
  bool inPlay = false;

  void OnCreate() override;
  void OnEnable() override;
  void SoundOnBtnClicked();
  void SoundOffBtnClicked();

 private:
  std::vector<engine::Vec3> homes_;
};

}  // namespace game
