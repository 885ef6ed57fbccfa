/*
 * Drives a sample page that refreshes its coin label and reports itself each time it is enabled,
 * not just once at creation.
 */
#include "game/promotion/sample_page.h"

#include "engine/engine.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/promotion/ad_manager.h"

namespace game {

void SamplePage::OnEnable() {
  UpdateCoins();
  ReportPage(pageType, LvlNo, score);
}

void SamplePage::UpdateCoins() {
  if (CoinsTxt) CoinsTxt->text = "Coins:" + std::to_string(engine::Prefs::GetInt(keys::kMyCoins, 100));
}

void SamplePage::GoTo(const std::string& scene) {
  PlayButtonSound();
  engine().LoadScene(scene);
}

void SamplePage::WatchVideoClick() {
  PlayButtonSound();
  // This reward is credited to the game's total, so the sample count in the label stays the same.
  if (AdManager::instance) AdManager::instance->ShowRewardVideo(1000, AdManager::RewardType::Coins);
}

}  // namespace game
