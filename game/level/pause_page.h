#pragma once
// The pause page: slides its elements in each time it is shown; resume, restart from the level
// selection, open the settings, or give the level up.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace game {

class PausePage : public engine::Component {
 public:
  std::vector<engine::GameObject*> ObjToTween;
  engine::GameObject* settingsPage = nullptr;  // opened over the pause page

  void OnEnable() override;
  void resumeBtnClicked();
  void RetryBtnClicked();
  engine::Task loadlf();
  // Restart: the level is played again the way every level starts, from the level selection.
  void RestartBtnClicked();
  void SettingsBtnClicked();
  void SettingsBackBtnClicked();

 private:
  void CancelPendingStop();
  // Where each element stands in the scene; the slide-in always ends there, even when a previous
  // slide-in was cut short by hiding the page.
  std::vector<float> homeX_;
};

}  // namespace game
