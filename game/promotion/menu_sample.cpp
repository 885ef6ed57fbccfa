/*
 * Connects the demonstration buttons to AdManager and AdController, and keeps a sample coin count
 * in the preferences. Most buttons play the click sound and forward one request, which is dropped
 * when the controller is absent. WatchVideo also handles its own reward: it saves the new count,
 * refreshes the label if the menu still exists and opens the coins-added pop-up.
 */
#include "game/promotion/menu_sample.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_controller.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/callbacks_controller.h"
#include "game/promotion/coins_added_pop_up.h"

namespace game {

MenuSample* MenuSample::instance = nullptr;

void MenuSample::OnCreate() { instance = this; }
void MenuSample::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void MenuSample::Start() {
  UpdateCoins();
  ReportPage(PageType::Menu, 1, 0);
}

void MenuSample::UpdateCoins() {
  // The count reads as 100 until one is saved. WatchVideo uses the same default, and the two must
  // agree or the first reward would not add up with the number shown.
  if (CoinsTxt) CoinsTxt->text = "Coins:" + std::to_string(engine::Prefs::GetInt(keys::kMyCoins, 100));
}

void MenuSample::PlayClick() {
  PlayButtonSound();
  engine::Log("PlayClick");
  engine().LoadScene("LevelSelectionSample");
}

void MenuSample::WatchVideo() {
  PlayButtonSound();
  engine::Log("---- MenuWatchVideo Click");
  if (!AdManager::instance) return;
  AdManager::instance->ShowRewardVideoWithCallback([](bool rewarded) {
    if (!rewarded) return;
    // The count is read when the reward arrives, not at the click, so a change made meanwhile is
    // kept. A first reward saves 100 + 1000 = 1100.
    engine::Prefs::SetInt(keys::kMyCoins, SaturatingAdd(engine::Prefs::GetInt(keys::kMyCoins, 100), 1000));
    // The menu may have been left while the video played.
    if (instance) instance->UpdateCoins();
    engine::Log("------ Menu Watched video successfully");
    // Opened directly rather than through AddCoins, which would credit the game's own total as
    // well.
    if (CoinsAddedPopUp::instance) CoinsAddedPopUp::instance->Open(1000, AdManager::RewardDescType::WatchVideo);
  });
}

void MenuSample::LBClick() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->ShowLeaderBoards();
}

void MenuSample::ACHClick() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->ShowAchievements();
}

void MenuSample::MoreGamesClick() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->ShowMoreGames();
}

void MenuSample::FBLoginClick() {
  PlayButtonSound();
  engine::Log("FBLoginClick");
  // The social network's login lives in its own SDK, which this platform does not have.
  if (AdManager::instance) AdManager::instance->ShowToast("Facebook login is not available here");
}

void MenuSample::FBShareClick() {
  PlayButtonSound();
  engine::Log("FBShareClick");
  // Passes 0 where the share button handler passes its RewardCoins.
  if (AdManager::instance) AdManager::instance->FacebookShare(0);
}

void MenuSample::SubmitScore() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->SubmitScore(1000);
}

void MenuSample::ShowAd() {
  PlayButtonSound();
  if (AdManager::instance) AdManager::instance->ShowAd();
}

void MenuSample::ShowRewardVideoAd() {
  PlayButtonSound();
  // No callback is given here, so the reward is paid by VideoRewardCallback from the type and
  // amount AdManager holds. It goes to the game's total, not to the sample count.
  if (AdManager::instance) AdManager::instance->ShowRewardVideo(1000, AdManager::RewardType::Coins);
}

void MenuSample::ValidateNet1() { PlayButtonSound(); }

// The Net1 buttons go to AdController directly instead of through AdManager, and loading an
// interstitial is a separate step from showing it.
void MenuSample::LoadNet1Ad() {
  PlayButtonSound();
  if (AdController::instance) AdController::instance->LoadNet1Interstitial();
}

void MenuSample::ShowNet1Ad() {
  PlayButtonSound();
  if (AdController::instance) AdController::instance->ShowNet1Interstitial();
}

void MenuSample::ShowNet1VideoAd() {
  PlayButtonSound();
  if (AdController::instance) AdController::instance->ShowNet1RewardVideo();
}

}  // namespace game
