/*
 * Turns page reports into timed ad work and keeps the state that decides which network is next.
 * Start opens the welcome gift or schedules the menu scene, then sets both rotations to their
 * first slot in use. From there RunActions reads AdInPages to preload or schedule ads, ShowAd
 * enforces AdDelay and passes the current slot's network to AdController, and AdvanceRotation
 * moves on. Rewarded videos have their own rotation and no delay; their result returns through
 * VideoWatchedSuccessfully. Other singletons are tested for null before use, so without a page or
 * service its action is skipped.
 */
#include "game/promotion/ad_manager.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "game/core/game_enums.h"
#include "game/promotion/ad_controller.h"
#include "game/promotion/callbacks_controller.h"
#include "game/promotion/lc_more_games.h"
#include "game/promotion/menu_ad_page.h"
#include "game/promotion/rate_page.h"
#include "game/promotion/share_page.h"
#include "game/promotion/social_btns_controller.h"
#include "game/promotion/web_view_controller.h"
#include "game/promotion/welcome_gift_page.h"
#include "game/services/play_services_controller.h"

namespace game {

AdManager* AdManager::instance = nullptr;

namespace {
const char* CategoryDocument(AdManager::GameCategory c) {
  switch (c) {
    case AdManager::GameCategory::Driving: return "Driving.xml";
    case AdManager::GameCategory::Simulation: return "Simulation.xml";
    case AdManager::GameCategory::Action: return "Action.xml";
    case AdManager::GameCategory::Racing: return "Racing.xml";
    case AdManager::GameCategory::Casual: return "Casual.xml";
    case AdManager::GameCategory::Tapping: return "Tapping.xml";
    case AdManager::GameCategory::Match3: return "Match3.xml";
    case AdManager::GameCategory::Other: return "Innovative.xml";
  }
  return nullptr;
}

const char* TrueFalse(bool b) { return b ? "True" : "False"; }

double Now() { return engine::Time::time(); }

bool Contains(const std::vector<int32_t>& list, int v) { return std::find(list.begin(), list.end(), v) != list.end(); }
}  // namespace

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

// --- lifecycle ---

void AdManager::OnCreate() {
  instance = this;
  // Lives for the whole run, with every framework object under it.
  gameObject()->DontDestroyOnLoad();
  // Places the last ad one full delay in the past: with AdDelay 90 the stamp is -90, the next
  // allowed time is -90 + 90 = 0, and the first ad does not have to wait.
  LastAdShownTime = -float(AdDelay);
  // Names are appended without a separator, so ConfigBaseUrl has to end with one.
  if (AllCommonUrl.empty() && !ConfigBaseUrl.empty()) AllCommonUrl = ConfigBaseUrl + "allcomman.xml";
  const char* doc = CategoryDocument(Game_Category);
  MenuAdUrl = doc ? ConfigBaseUrl + doc : std::string();
}

void AdManager::OnEnable() {
  // The listener captures this, so OnDisable has to remove it before the object can go away. The
  // token identifies it; 0 means none is registered.
  sceneLoadedToken_ = engine().AddSceneLoadedListener([this](const std::string& name) { OnSceneLoaded(name); });
}

void AdManager::OnDisable() {
  if (sceneLoadedToken_) engine().RemoveSceneLoadedListener(sceneLoadedToken_);
  sceneLoadedToken_ = 0;
}

void AdManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void AdManager::Start() {
  if (Loading) Loading->SetActive(true);
  LoadFirstScene();
  // SessionCount holds the number of earlier runs: the first launch reads 0 and stores 1, the
  // second reads 1 and stores 2.
  SessionCount = engine::Prefs::GetInt(keys::kSessionCount, 0);
  engine::Prefs::SetInt(keys::kSessionCount, SessionCount + 1);
  gameObject()->name = "AdManager";
  SetInitialAdIndex();
}

void AdManager::OnSceneLoaded(const std::string& sceneName) {
  engine::Log("------ OnSceneLoaded " + sceneName + " mode=Single");
  // Index 1 is the scene OpenMenuScene loads. Any other scene leaves the loading panel and the
  // menu advertisement alone.
  if (engine().activeSceneIndex() != 1) return;
  if (Loading) Loading->SetActive(false);
  // Needs the image to be present at this moment. One that arrives later is not picked up here
  // until the menu scene loads again, since IsMenuAdOpened is still false.
  if (AdInPages[0] == 1 && menuAdImg && !IsMenuAdOpened) {
    if (MenuAdPage::instance) MenuAdPage::instance->Open();
    IsMenuAdOpened = true;
  }
}

// --- start-up ---

void AdManager::LoadFirstScene() {
  if (Loading) Loading->SetActive(false);
  if (engine::Prefs::HasKey(keys::kIsGotWelcomeGift)) {
    if (IsMenuLoaded) return;
    engine::Log("------OpenMenuScene");
    if (Loading) Loading->SetActive(true);
    // With the menu image already there the menu opens without a wait; otherwise up to 8 seconds
    // are left for it to arrive.
    StartCoroutine(OpenMenuScene(menuAdImg ? 0.0f : 8.0f, false));
  } else {
    engine::Log("------Give welcome gift");
    // Written before the page opens, so leaving the game on the gift page does not offer the gift
    // again on the next run.
    engine::Prefs::SetString(keys::kIsGotWelcomeGift, "true");
    if (WelcomeGiftPage::instance) WelcomeGiftPage::instance->Open();
  }
}

engine::Task AdManager::OpenMenuScene(float waitTime, bool IsFromXml) {
  co_await engine::WaitSeconds(waitTime);
  // Tested again after the wait, because more than one of these tasks can be pending. The first to
  // wake loads the menu and the others end here.
  if (IsMenuLoaded) co_return;
  engine::Log(std::string("-------- CallToOpenMenuScene IsFromXml=") + TrueFalse(IsFromXml));
  engine().LoadScene(1);
  IsMenuLoaded = true;
}

// --- page reports ---

void AdManager::RunActions(PageType CurrentPage, int LvlNo, int score) {
  engine::Log(std::string("----- RunActions pageType=") + PageTypeName(CurrentPage));
  // Slot i is on when it holds i + 1, and other values turn it off. The defaults {1, 0, 0, 4, 0,
  // 6} switch on the menu advertisement, LC and LF, so InGame preloads an interstitial while
  // LvlSelection, Upgrade and PreLF schedule none.
  const auto& p = AdInPages;
  switch (CurrentPage) {
    case PageType::Menu:
      // Preloading runs one page ahead of showing: Menu prepares for LvlSelection and Upgrade,
      // InGame for LC, PreLF and LF.
      if (p[1] == 2 || p[2] == 3) RequestAd();
      RequestRewardVideo();
      break;
    case PageType::LvlSelection:
      RequestRewardVideo();
      if (p[1] == 2) Invoke([this] { ShowAd(); }, LsAdDelay, "ShowAd");
      break;
    case PageType::Upgrade:
      RequestRewardVideo();
      if (p[2] == 3) Invoke([this] { ShowAd(); }, LsAdDelay, "ShowAd");
      break;
    case PageType::InGame:
      RequestRewardVideo();
      if (p[3] == 4 || p[4] == 5 || p[5] == 6) RequestAd();
      break;
    case PageType::LC:
      isPopUpOpened = CheckAndDisplayPopUp(LvlNo);
      if (p[3] == 4) Invoke([this] { ShowAd(); }, LcAdDelay, "ShowAd");
      UnlockAchievements(LvlNo);
      // The default score of 0 means the page has none to submit.
      if (score >= 1) SubmitScore(score);
      break;
    case PageType::LF:
      if (p[5] == 6) Invoke([this] { ShowAd(); }, LfAdDelay, "ShowAd");
      break;
    case PageType::PreLF:
      if (p[4] == 5) Invoke([this] { ShowAd(); }, PreLfAdDelay, "ShowAd");
      break;
  }
}

// --- interstitials ---

void AdManager::RequestAd() {
  engine::Log("-------Gameconcontroller RequestAd");
  if (!isWifi_OR_Data_Availble()) return;
  // Keeps at most one delayed preload pending, however many pages ask for one.
  CancelInvoke("RequestAdWithDelay");
  // Waits half of the time left, so the ad has the other half to load. With the last ad at 100,
  // AdDelay 90 and now at 130, the next ad is allowed at 190 and the preload starts 30 seconds on,
  // at 160.
  const double r = double(LastAdShownTime) + AdDelay;
  const double now = Now();
  if (now < r)
    Invoke([this] { RequestAdWithDelay(); }, (r - now) * 0.5, "RequestAdWithDelay");
  else
    RequestAdWithDelay();
}

void AdManager::RequestAdWithDelay() {
  auto* ac = AdController::instance;
  const auto& list = RotationAdsList;
  // The index is -1 before SetInitialAdIndex and may lie past the end if the list was replaced by
  // a shorter one. Either case gives network 0, which preloads nothing.
  const bool valid = AdIndexAtRAdsList >= 0 && AdIndexAtRAdsList < int(list.size());
  const int current = valid ? list[AdIndexAtRAdsList] : 0;
  if (list.size() >= 2 && list[1] != 0 && current == 2 && ac) ac->RequestNet2Interstitial();
  if (list.size() >= 1 && list[0] != 0 && current == 1 && ac) ac->LoadNet1Interstitial();
  // Looks at the whole list, not the current slot: this flag also permits network 3 as the
  // fallback when networks 1 and 2 have nothing ready.
  if (Contains(list, 3) && ac) ac->IsEnableNet3Interstitial = true;
}

void AdManager::ShowAd() {
  const auto& list = RotationAdsList;
  const bool valid = AdIndexAtRAdsList >= 0 && AdIndexAtRAdsList < int(list.size());
  const int net = valid ? list[AdIndexAtRAdsList] : 0;
  const double now = Now();
  const double r = double(LastAdShownTime) + AdDelay;
  engine::Log("------- ShowAd index=" + std::to_string(AdIndexAtRAdsList) + " network=" + std::to_string(net) +
              " count=" + std::to_string(list.size()) + " time=" + std::to_string(now) + " nextAdTime=" + std::to_string(r));
  // Calls that come too early change nothing, so the same slot is still next when the delay has
  // passed.
  if (valid && now >= r) {
    auto* ac = AdController::instance;
    if (net == 1 && ac)
      ac->ShowNet1Interstitial();
    else if (net == 2 && ac)
      ac->ShowNet2Interstitial();
    else if (net == 3 && ac)
      ac->ShowNet3Interstitial();
    else if (net < 1 || net > 3)
      engine::Log("----------- Ads Not Activated");
    // The show methods return no outcome, so an attempt that passes the gate restarts the delay
    // and moves the rotation on. An attempt at 200 with AdDelay 90 makes 290 the next possible
    // time.
    LastAdShownTime = float(now);
    RotationAdCheckCount = 0;
    setNextInterstitialAdIndex();
  } else {
    engine::Log("------- Wait for addelay or Ads Not Activated");
  }
}

// Steps to the next slot that is not 0, wrapping at the end. From index 0 in {1, 0, 3} it passes
// slot 1 and stops at slot 2. Callers reset checkCount to 0 first; it ends the search after three
// steps, so {0, 0, 0} cannot loop forever and leaves the index on a 0 slot, which shows nothing.
void AdManager::AdvanceRotation(const std::vector<int32_t>& list, int32_t& index, int32_t& checkCount) {
  if (list.empty()) return;
  const int n = int(list.size());
  do {
    ++checkCount;
    ++index;
    if (index >= n || index < 0) index = 0;
  } while (list[index] == 0 && checkCount < 3);
}

void AdManager::setNextInterstitialAdIndex() { AdvanceRotation(RotationAdsList, AdIndexAtRAdsList, RotationAdCheckCount); }
void AdManager::setNextVideoAdIndex() {
  AdvanceRotation(RotationVideoAdsList, AdIndexAtVideoRAdsList, RotationVideoAdCheckCount);
}

void AdManager::SetInitialAdIndex() {
  engine::Log("---- SetInitialAdIndex");
  // One before the start, so the first step lands on slot 0, or on a later one if that holds 0:
  // {0, 2, 3} starts at index 1.
  AdIndexAtRAdsList = -1;
  AdIndexAtVideoRAdsList = -1;
  RotationAdCheckCount = 0;
  setNextInterstitialAdIndex();
  RotationVideoAdCheckCount = 0;
  setNextVideoAdIndex();
}

// --- rewarded videos ---

void AdManager::RequestRewardVideo() {
  auto* ac = AdController::instance;
  if (!ac) return;
  // Network 1 has no video request in AdController, so only 2 is handled here. Repeated calls from
  // page after page are harmless, as the controller drops a request while one is outstanding or
  // loaded.
  for (int v : RotationVideoAdsList)
    if (v == 2) ac->RequestNet2RewardVideo();
  if (Contains(RotationVideoAdsList, 3)) ac->IsEnableNet3Reward = true;
}

namespace {
void ShowVideoAt(const std::vector<int32_t>& list, int index) {
  auto* ac = AdController::instance;
  // Guards the index again because the list can change between the last rotation step and this
  // call.
  if (!ac || index < 0 || index >= int(list.size())) return;
  switch (list[index]) {
    case 1: ac->ShowNet1RewardVideo(); break;
    case 2: ac->ShowNet2RewardVideo(); break;
    case 3: ac->ShowNet3RewardVideo(); break;
    default: break;
  }
}
}  // namespace

void AdManager::ShowRewardVideo(int coins, RewardType type) {
  VideoRewardCoins = coins;
  VideoRewardType = type;
  if (AdIndexAtVideoRAdsList < 0 || RotationVideoAdsList.empty()) return;
  ShowVideoAt(RotationVideoAdsList, AdIndexAtVideoRAdsList);
  RotationVideoAdCheckCount = 0;
  // Moves on after the request, so the next video starts from a different slot when another one is
  // in use.
  setNextVideoAdIndex();
}

void AdManager::ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback) {
  RewardSuccessEvent = std::move(SuccessCallback);
  if (AdIndexAtVideoRAdsList < 0 || RotationVideoAdsList.empty()) return;
  ShowVideoAt(RotationVideoAdsList, AdIndexAtVideoRAdsList);
  RotationVideoAdCheckCount = 0;
  setNextVideoAdIndex();
}

void AdManager::VideoWatchedSuccessfully(bool isRewarded) {
  // A waiting callback takes precedence and receives the result alone; CallbacksController hears
  // of it only when none is set.
  if (!RewardSuccessEvent) {
    if (CallbacksController::instance) CallbacksController::instance->VideoRewardCallback(isRewarded);
    return;
  }
  // Cleared before the call: the callback may ask for the next video.
  auto cb = std::move(RewardSuccessEvent);
  // A moved-from std::function is not guaranteed to be empty, and the test above relies on
  // emptiness.
  RewardSuccessEvent = nullptr;
  cb(isRewarded);
}

// --- offers and rewards ---

bool AdManager::CheckAndDisplayPopUp(int LvlNo) {
  // Rating comes before sharing: for a level in both lists the share pop-up is not offered until
  // kIsRated holds something other than "false". A key never stored reads as "false", so a new
  // player qualifies.
  if (isWifi_OR_Data_Availble() && Contains(RatingPopInLevels, LvlNo) &&
      engine::Prefs::GetString(keys::kIsRated, "false") == "false") {
    Invoke([this] { ShowRatePopUp(); }, PopUpDelayTime, "ShowRatePopUp");
    return true;
  }
  if (isWifi_OR_Data_Availble() && Contains(SharingPopInLevels, LvlNo) &&
      engine::Prefs::GetString(keys::kIsFBShared, "false") == "false") {
    Invoke([this] { ShowSharePopUp(); }, PopUpDelayTime, "ShowSharePopUp");
    return true;
  }
  return false;
}

engine::Task AdManager::AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc) {
  co_await engine::WaitSeconds(waitTime);
  // The controller is looked up after the wait, not before, since scenes may change during it. If
  // it is absent by then, no coins are added.
  if (CallbacksController::instance) CallbacksController::instance->AddCoins(coins, TypeofDesc, RewardType::Coins);
}

void AdManager::ShowRatePopUp() {
  if (RatePage::instance) RatePage::instance->Open();
}

void AdManager::ShowSharePopUp() {
  if (SharePage::instance) SharePage::instance->Open();
}

// --- social actions ---

void AdManager::FacebookShare(int rewardCoins) {
  if (WebViewController::instance) WebViewController::instance->CallNative("FBShare", {ShareUrl});
  if (rewardCoins > 0) StartCoroutine(AddCoinsWithDelay(2, rewardCoins, RewardDescType::Sharing));
}

void AdManager::ShareIT() {
  if (WebViewController::instance)
    WebViewController::instance->CallNative("shareIt", {std::to_string(int(RewardDescType::Sharing))});
}

void AdManager::OpenSocialPage(const std::string& url, const char* key, int rewardCoins) {
  engine().app().OpenURL(url);
  // The visit is recorded at once, while the coins follow two seconds later through
  // AddCoinsWithDelay. A reward of 0 or less opens the page without paying.
  engine::Prefs::SetString(key, "true");
  if (rewardCoins > 0) StartCoroutine(AddCoinsWithDelay(2, rewardCoins, RewardDescType::Sharing));
}

void AdManager::YoutubeSubscribe(int rewardCoins) { OpenSocialPage(YoutubeChannelUrl, keys::kYoutubeUsed, rewardCoins); }
void AdManager::TwitterFollow(int rewardCoins) { OpenSocialPage(TwitterPageUrl, keys::kTwitterUsed, rewardCoins); }
void AdManager::FBLike(int rewardCoins) { OpenSocialPage(FacebookPageUrl, keys::kFacebookUsed, rewardCoins); }
void AdManager::InstagramFollow(int rewardCoins) { OpenSocialPage(InstagramPageUrl, keys::kInstagramUsed, rewardCoins); }

// --- forwarders ---

bool AdManager::isWifi_OR_Data_Availble() {
  // Anything other than NotReachable counts as online, whatever the kind of connection.
  return engine().app().internetReachability() != engine::NetworkReachability::NotReachable;
}

void AdManager::ShowToast(const std::string& msg) {
  if (WebViewController::instance) WebViewController::instance->ShowToastMsg(msg);
}

void AdManager::ShowLeaderBoards() {
  engine::Log("------ ShowLeaderBoards");
  if (PlayServicesController::instance) PlayServicesController::instance->ShowLeaderBoards();
}
void AdManager::ShowAchievements() {
  engine::Log("------ ShowAchievements");
  if (PlayServicesController::instance) PlayServicesController::instance->ShowAchievements();
}
void AdManager::UnlockAchievements(int LvlNo) {
  if (PlayServicesController::instance) PlayServicesController::instance->Check_UnlockAchievement(LvlNo);
}
void AdManager::SubmitScore(int score) {
  if (PlayServicesController::instance) PlayServicesController::instance->SubmitScoreToLB(score);
}

void AdManager::ShowMoreGames() {
  if (WebViewController::instance) WebViewController::instance->ShowMoreGames();
}

void AdManager::ShowSocialBtns() {
  if (SocialBtnsController::instance) SocialBtnsController::instance->Open();
}
void AdManager::HideSocialBtns() {
  if (SocialBtnsController::instance) SocialBtnsController::instance->Close();
}
void AdManager::ShowLCMoreGames() {
  if (LCMoreGames::instance) LCMoreGames::instance->Open();
}
void AdManager::HideLCMoreGames() {
  if (LCMoreGames::instance) LCMoreGames::instance->Close();
}

void AdManager::GoToPush() {
  // Checked by name first, so a build without this scene logs a warning and stays where it is.
  if (!engine().HasScene("PushController")) {
    engine::LogWarning("------ no scene PushController");
    return;
  }
  engine().LoadScene("PushController");
}

void ReportPage(PageType pageType, int LvlNo, int score) {
  if (AdManager::instance) AdManager::instance->RunActions(pageType, LvlNo, score);
}

}  // namespace game
