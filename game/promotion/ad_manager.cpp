#include "game/promotion/ad_manager.h"

#include <string>

#include "engine/log.h"

namespace game {

AdManager* AdManager::instance = nullptr;

void AdManager::OnCreate() {
  instance = this;
  LastAdShownTime = -float(AdDelay);
}
void AdManager::OnEnable() {}
void AdManager::OnDisable() {}
void AdManager::Start() {}
void AdManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}
void AdManager::OnSceneLoaded(const std::string&) {}

const char* PageTypeName(PageType p) {
  switch (p) {
    case PageType::Menu: return "Menu";
    case PageType::LvlSelection: return "LvlSelection";
    case PageType::Upgrade: return "Upgrade";
    case PageType::InGame: return "InGame";
    case PageType::LC: return "LC";
    case PageType::LF: return "LF";
    case PageType::PreLF: return "PreLF";
  }
  return "Unknown";
}

void AdManager::RunActions(PageType pageType, int LvlNo, int score) {
  engine::Log(std::string("----- RunActions pageType=") + PageTypeName(pageType));
}
void AdManager::RequestAd() {}
void AdManager::RequestAdWithDelay() {}
void AdManager::ShowAd() {}
void AdManager::SetInitialAdIndex() {}
void AdManager::setNextInterstitialAdIndex() {}
void AdManager::setNextVideoAdIndex() {}
void AdManager::RequestRewardVideo() {}
void AdManager::ShowRewardVideo(int, RewardType) {}
void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback) {}
void AdManager::VideoWatchedSuccessfully(bool) {}
void AdManager::LoadFirstScene() {}
engine::Task AdManager::OpenMenuScene(float, bool) { co_return; }
bool AdManager::CheckAndDisplayPopUp(int) { return false; }
engine::Task AdManager::AddCoinsWithDelay(float, int, RewardDescType) { co_return; }
void AdManager::ShowRatePopUp() {}
void AdManager::ShowSharePopUp() {}
void AdManager::FacebookShare(int) {}
void AdManager::ShareIT() {}
void AdManager::YoutubeSubscribe(int) {}
void AdManager::TwitterFollow(int) {}
void AdManager::FBLike(int) {}
void AdManager::InstagramFollow(int) {}
bool AdManager::isWifi_OR_Data_Availble() { return false; }
void AdManager::ShowToast(const std::string&) {}
void AdManager::ShowLeaderBoards() {}
void AdManager::ShowAchievements() {}
void AdManager::UnlockAchievements(int) {}
void AdManager::SubmitScore(int) {}
void AdManager::ShowMoreGames() {}
void AdManager::ShowSocialBtns() {}
void AdManager::HideSocialBtns() {}
void AdManager::ShowLCMoreGames() {}
void AdManager::HideLCMoreGames() {}
void AdManager::GoToPush() {}
void AdManager::AdvanceRotation(const std::vector<int32_t>&, int32_t&, int32_t&) {}
void AdManager::OpenSocialPage(const std::string&, const char*, int) {}

void ReportPage(PageType pageType, int LvlNo, int score) {
  if (AdManager::instance) AdManager::instance->RunActions(pageType, LvlNo, score);
}

}  // namespace game
