#pragma once
// The level-fail page of "0_LevelFail": fail sound, page report, home or back to the level selection.
#include "engine/component.h"

namespace game {

class LevelFail : public engine::Component {
 public:
  static LevelFail* instance;

  engine::GameObject* loadingPage = nullptr;

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;
  void HomeBtnClicked();
  void RetryBtnClicked();
  void LoadMenu();
  void LoadLevelSelection();
};

}  // namespace game
