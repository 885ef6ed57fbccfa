#pragma once
// The ad and pop-up orchestrator (persistent, first scene). Every page reports itself with RunActions;
// the orchestrator decides from the remote configuration what to preload, show or offer, runs the
// start-up (welcome gift, then the menu), rotates the ad networks and routes rewarded-video results.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/task.h"
#include "game/promotion/page_type.h"
#include "game/promotion/promo_image.h"

namespace game {

// Called with true when the player watched the video to the end and earned the reward.
using RewardVideoCallback = std::function<void(bool rewarded)>;

class AdManager : public engine::Component {
 public:
  using PageType = game::PageType;
  enum class RewardType { WelcomeGift = 0, Coins = 1, DoubleCoins = 2, Resume = 3, WatchVideoAgain = 4 };
  enum class RewardDescType { WelcomeGift = 0, WatchVideo = 1, Sharing = 2, Rating = 3, Notification = 4, Other = 5 };
  enum class GameCategory { Driving = 0, Simulation = 1, Action = 2, Racing = 3, Casual = 4, Tapping = 5, Match3 = 6, Other = 7 };

  static AdManager* instance;

  // --- scene settings (the first scene fills them from the publisher settings) ---
  engine::GameObject* Loading = nullptr;  // full-screen loading panel of the first scene
  GameCategory Game_Category = GameCategory::Driving;
  float menuAdDelay = 1;
  float PopUpDelayTime = 1;
  int32_t WelcomeGiftReward = 0;
  int32_t RewardToWatchAnotherVideo = 0;
  std::string ConfigBaseUrl;     // folder holding "allcomman.xml" and the category documents
  std::string PackageName;       // the app's package identifier (store page, native web views)
  std::string YoutubeChannelUrl; // the studio's social pages
  std::string TwitterPageUrl;
  std::string FacebookPageUrl;
  std::string InstagramPageUrl;

  // --- addresses of the configuration documents ---
  std::string AllCommonUrl;  // set from ConfigBaseUrl at creation unless the scene gave one
  std::string MenuAdUrl;     // set from Game_Category at creation; empty for an unknown category

  // --- configuration, filled by XMLReader (initial values are the built-in defaults) ---
  std::vector<int32_t> RatingPopInLevels;
  std::vector<int32_t> SharingPopInLevels;
  int32_t RateCoins = 0;
  int32_t ShareCoins = 0;
  std::vector<int32_t> RotationAdsList{1, 2, 3};
  std::vector<int32_t> RotationVideoAdsList{1, 2, 3};
  std::string RateDesc;
  std::string ShareDesc;
  float LcAdDelay = 0;
  float LfAdDelay = 0;
  float PreLfAdDelay = 0;
  float LsAdDelay = 0;
  int32_t AdDelay = 90;
  float LastAdShownTime = -90;  // minus AdDelay; reset at creation
  std::string ShareUrl;         // the studio's share short link (publisher setting)
  std::array<int32_t, 6> AdInPages{1, 0, 0, 4, 0, 6};
  std::vector<std::string> MgImgLinkList;
  std::vector<std::string> MgLinkToList;
  std::vector<PromoImagePtr> MgImgList;  // nullptr = not yet downloaded
  std::string MenuAdImgLink;
  std::string MenuAdLinkTo;
  std::string MgLink;
  std::string ExitLink;  // empty: the app's own exit pop-up
  PromoImagePtr menuAdImg;

  // --- run state ---
  int32_t SessionCount = 0;
  bool IsMenuLoaded = false;
  bool IsMenuAdOpened = false;
  int32_t AdIndexAtRAdsList = -1;
  int32_t AdIndexAtVideoRAdsList = -1;
  int32_t RotationAdCheckCount = 0;
  int32_t RotationVideoAdCheckCount = 0;
  int32_t VideoRewardCoins = 0;
  RewardType VideoRewardType = RewardType::WelcomeGift;
  RewardVideoCallback RewardSuccessEvent;
  bool isPopUpOpened = false;

  // --- lifecycle ---
  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void Start() override;
  void OnDestroy() override;
  // Scene-loaded notification: hides the loading panel on the menu and opens the menu advertisement once.
  void OnSceneLoaded(const std::string& sceneName);

  // --- page reports ---
  // A page reports itself: its type, the level number and the score.
  void RunActions(PageType CurrentPage, int LvlNo = 1, int score = 0);

  // --- interstitials ---
  void RequestAd();           // preload the next interstitial, respecting AdDelay
  void RequestAdWithDelay();  // preload the current rotation slot's network now
  void ShowAd();              // show the next interstitial if AdDelay has passed
  void SetInitialAdIndex();   // restart both rotations
  void setNextInterstitialAdIndex();
  void setNextVideoAdIndex();

  // --- rewarded videos ---
  void RequestRewardVideo();
  // The result is paid by the reward callbacks by type and coins.
  void ShowRewardVideo(int coins, RewardType type);
  // The result goes to the callback (once).
  void ShowRewardVideoWithCallback(RewardVideoCallback SuccessCallback);
  // Called by the network layer once for every rewarded video that ends.
  void VideoWatchedSuccessfully(bool isRewarded);

  // --- start-up ---
  void LoadFirstScene();
  // Opens the main menu once, after waitTime seconds of game time.
  engine::Task OpenMenuScene(float waitTime, bool IsFromXml);

  // --- offers and rewards ---
  // Schedules the rate or share pop-up for this level; true when one was scheduled.
  bool CheckAndDisplayPopUp(int LvlNo);
  engine::Task AddCoinsWithDelay(float waitTime, int coins, RewardDescType TypeofDesc);
  void ShowRatePopUp();
  void ShowSharePopUp();

  // --- social actions (pay on every call; the social panel offers each once) ---
  void FacebookShare(int rewardCoins);
  void ShareIT();
  void YoutubeSubscribe(int rewardCoins);
  void TwitterFollow(int rewardCoins);
  void FBLike(int rewardCoins);
  void InstagramFollow(int rewardCoins);

  // --- forwarders ---
  bool isWifi_OR_Data_Availble();
  void ShowToast(const std::string& msg);
  void ShowLeaderBoards();
  void ShowAchievements();
  void UnlockAchievements(int LvlNo);
  void SubmitScore(int score);
  void ShowMoreGames();
  void ShowSocialBtns();
  void HideSocialBtns();
  void ShowLCMoreGames();
  void HideLCMoreGames();
  void GoToPush();

 private:
  void AdvanceRotation(const std::vector<int32_t>& list, int32_t& index, int32_t& checkCount);
  void OpenSocialPage(const std::string& url, const char* key, int rewardCoins);
  int sceneLoadedToken_ = 0;
};

// Text of a page type for the log ("Menu", "LC", ...).
const char* PageTypeName(PageType pageType);

// Reports a page when the orchestrator exists (a scene started on its own has none).
void ReportPage(PageType pageType, int LvlNo = 1, int score = 0);

}  // namespace game
