/*
 * Shows which levels are open and leads on to the next scene. The elements' home positions are
 * taken at creation and used by each slide-in, while locks, scroll position and coins are set once
 * in Start. A tap stores the level in the static levelToLoad, which outlives this scene, and a
 * named timer loads the next scene behind the loading page.
 */
#include "game/menus/level_selection.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/menus/slide_in.h"
#include "game/promotion/ad_manager.h"

namespace game {

int LevelSelection::levelToLoad = 0;
LevelSelection* LevelSelection::instance = nullptr;

void LevelSelection::OnCreate() {
  instance = this;
  // Measured before the first slide-in moves the elements, otherwise a displaced position would
  // count as home.
  homes_ = HomePositions(ObjToTween);
}

void LevelSelection::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelSelection::OnEnable() { SlideAllIn(ObjToTween, homes_, engine::Ease::EaseInOutBack); }

void LevelSelection::Start() {
  LevelLockCheck();
  SetUnlockedLevel();
  UpdateGemsAndCoinstext();
  ReportPage(PageType::LvlSelection, 1, 0);
}

void LevelSelection::LevelLockCheck() {
  int n = GameEnums::LevelsUnlocked();
  levelCount = n;
  for (int i = 0; i < TotalLevelNo; ++i) {
    // A scene with fewer lock images than levels is logged once and the rest skipped.
    if (i >= int(levelLockImages.size())) {
      engine::LogWarning("LevelSelection: no lock image for level " + std::to_string(i + 1));
      break;
    }
    // With 3 levels unlocked, indexes 0 to 2 lose their lock and index 3 onwards keeps it.
    if (auto* lock = levelLockImages[i]) lock->SetActive(i > n - 1);
  }
}

void LevelSelection::SetUnlockedLevel() {
  int n = GameEnums::LevelsUnlocked();
  // 10 unlocked levels scroll to 0.4; with fewer than 5 the bar stays where it is.
  if (n >= 5 && myScrollBar) myScrollBar->SetValue(float(n) / 25.0f);
}

void LevelSelection::UpdateGemsAndCoinstext() {
  if (totalCoinsText) totalCoinsText->text = std::to_string(GameEnums::TotalCoins());
}

void LevelSelection::LevelIconClicked(int level) {
  PlayButtonSound();
  levelToLoad = level;
  LoadLoadingpage();
  // Only the first tap's timer loads; a later tap within the wait just changes the level chosen.
  if (!IsInvoking("LoadCarSeletionPage")) Invoke([this] { LoadCarSeletionPage(); }, 2.0, "LoadCarSeletionPage");
}

void LevelSelection::LS_BackBtnClicked() {
  PlayButtonSound();
  LoadLoadingpage();
  if (!IsInvoking("LoadMenupage")) Invoke([this] { LoadMenupage(); }, 3.0, "LoadMenupage");
}

void LevelSelection::LoadLoadingpage() {
  if (loadingPage) loadingPage->SetActive(true);
}

void LevelSelection::LoadCarSeletionPage() { engine().LoadScene("0_Upgrade"); }
void LevelSelection::LoadMenupage() { engine().LoadScene("0_MenuScene"); }

}  // namespace game
