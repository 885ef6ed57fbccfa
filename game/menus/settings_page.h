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

  void OnCreate() override;
  void OnEnable() override;
  void SoundOnBtnClicked();
  void SoundOffBtnClicked();

 private:
  std::vector<engine::Vec3> homes_;
};

}  // namespace game
