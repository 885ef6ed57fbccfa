#pragma once
// The main menu of "0_MenuScene": play, settings, achievements and leaderboard.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace game {

class menuPage : public engine::Component {
 public:
  static menuPage* instance;

  engine::GameObject* MenuPage = nullptr;      // main menu panel
  engine::GameObject* Settingspage = nullptr;  // settings panel
  engine::GameObject* loadingpage = nullptr;   // full-screen loading panel
  std::vector<engine::GameObject*> ObjToTween;  // element 0 stays, the others slide in

  void OnCreate() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  void PlaybtnClicked();
  void SettingsbtnClicked();
  void Settings_BackbtnClicked();
  void AchievementBtnClicked();
  void LeaderboardbtnClicked();
  void LoadlevelSelection();

 private:
  std::vector<engine::Vec3> homes_;
};

}  // namespace game
