/*
 * Runs the main menu: its button handlers swap panels, pass requests on to the ad manager or start
 * a delayed change of scene. OnCreate records the home positions that OnEnable slides the elements
 * back to, so it has to run first. The panel pointers are checked before use, so a scene may leave
 * them unset.
 */
#include "game/menus/menu_page.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/menus/slide_in.h"
#include "game/promotion/ad_manager.h"

namespace game {

menuPage* menuPage::instance = nullptr;

void menuPage::OnCreate() {
  instance = this;
  homes_ = HomePositions(ObjToTween);
}

void menuPage::OnDestroy() {
  // The comparison keeps a page that is destroyed late from clearing the pointer of a newer page
  // already registered here.
  if (instance == this) instance = nullptr;
}

void menuPage::OnEnable() {
  auto* sm = Sound_Manager::_instance;
  if (GameEnums::Sound() == 1 && sm) {
    sm->Stop_AllSounds();
    if (sm->Sound_menu) sm->Sound_menu->Play();
  }
  SlideAllIn(ObjToTween, homes_, engine::Ease::EaseInOutBack, 1);
}

void menuPage::Start() { ReportPage(PageType::Menu, 1, 0); }

void menuPage::PlaybtnClicked() {
  PlayButtonSound();
  if (loadingpage) loadingpage->SetActive(true);
  // A second tap while the first is pending changes nothing: the scene is left when the first fires.
  if (IsInvoking("LoadlevelSelection")) return;
  // IsInvoking above finds the pending call by this name, so the two strings must stay the same or
  // a second tap would queue a second load.
  Invoke([this] { LoadlevelSelection(); }, 3.0, "LoadlevelSelection");
}

void menuPage::LoadlevelSelection() { engine().LoadScene("0_LevelSelection"); }

void menuPage::SettingsbtnClicked() {
  PlayButtonSound();
  if (MenuPage) MenuPage->SetActive(false);
  if (Settingspage) Settingspage->SetActive(true);
}

void menuPage::Settings_BackbtnClicked() {
  PlayButtonSound();
  if (MenuPage) MenuPage->SetActive(true);
  if (Settingspage) Settingspage->SetActive(false);
}

void menuPage::AchievementBtnClicked() {
  PlayButtonSound();
  if (!AdManager::instance) {
    engine::Log("Achievements are not available right now");
    return;
  }
  AdManager::instance->ShowAchievements();
}

void menuPage::LeaderboardbtnClicked() {
  PlayButtonSound();
  if (!AdManager::instance) {
    engine::Log("Leaderboard is not available right now");
    return;
  }
  AdManager::instance->ShowLeaderBoards();
}

}  // namespace game
