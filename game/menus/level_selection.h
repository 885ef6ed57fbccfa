#pragma once
// The level-selection page of "0_LevelSelection": 15 level icons behind lock images, a scroll bar
// and the coin label. The chosen level lives on in levelToLoad for the scenes that follow.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace game {

class LevelSelection : public engine::Component {
 public:
  static int levelToLoad;  // chosen level, 1..15; 0 until the first choice of the process
  static LevelSelection* instance;

  std::vector<engine::GameObject*> levelLockImages;  // element i belongs to level i + 1
  int TotalLevelNo = 15;
  int levelCount = 0;  // set at start: the unlocked-level count
  engine::Scrollbar* myScrollBar = nullptr;
  engine::Text* totalCoinsText = nullptr;
  engine::GameObject* loadingPage = nullptr;
  std::vector<engine::GameObject*> ObjToTween;

  void OnCreate() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  void LevelIconClicked(int level);
  void LS_BackBtnClicked();

  void LevelLockCheck();
  void SetUnlockedLevel();
  void UpdateGemsAndCoinstext();
  void LoadLoadingpage();
  void LoadCarSeletionPage();
  void LoadMenupage();

 private:
  std::vector<engine::Vec3> homes_;
};

}  // namespace game
