#pragma once
// The three advertisement networks behind one set of operations: start, preload, show with fallback to
// the other networks, and one result per rewarded video back to the orchestrator. Persistent.
#include <memory>
#include <string>

#include "engine/component.h"
#include "platform/ad_network1.h"
#include "platform/ad_network2.h"
#include "platform/ad_network3.h"

namespace game {

class AdController : public engine::Component {
 public:
  static AdController* instance;

  // --- scene settings ---
  std::shared_ptr<platform::AdNetwork1> net1;
  std::shared_ptr<platform::AdNetwork2> net2;
  std::shared_ptr<platform::AdNetwork3> net3;
  std::string Net2InterstitialUnitId;
  std::string Net2RewardUnitId;
  std::string Net3GameId;
  std::string Net1AppKey;
  std::string Net3RewardPlacementId = "rewardedVideo";

  // --- state ---
  std::shared_ptr<platform::Net2Interstitial> Net2Interstitial;
  platform::Net2RewardVideo* Net2RewardVideo = nullptr;
  bool IsNet3VideoRequested = false;
  bool IsNet3AdRequested = false;
  bool IsRequestedNet2RewardVideo = false;
  bool IsRewardVideoRequested = false;  // the single video lock
  bool IsVideoRewarded = false;
  bool IsEnableNet3Interstitial = false;
  bool IsEnableNet3Reward = false;
  int RequestCount = 0;

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;

  // --- interstitials ---
  void LoadNet1Interstitial();
  void RequestNet2Interstitial();
  void ShowNet1Interstitial();
  void ShowNet2Interstitial();
  void ShowNet3Interstitial();
  void AdCallbackhandler(platform::AdNetwork3::ShowResult result);

  // --- rewarded videos ---
  void RequestNet2RewardVideo();
  void ShowNet1RewardVideo();
  void ShowNet2RewardVideo();
  void ShowNet3RewardVideo();
  void VideoAdCallbackhandler(platform::AdNetwork3::ShowResult result);

  bool IsNet1InterstitialAvailable();
  bool IsNet1RewardVideoAvailable();
  platform::Net2AdRequest CreateAdRequest() const { return {}; }
  void ValidateIntegration();

  // Which network's video is on screen and still owes its one result (0 none).
  int videoOnScreen() const { return videoNet_; }

 private:
  void AttachNet1Handlers();
  void AttachNet2VideoHandlers();
  bool Net2InterstitialLoaded() const;
  bool Net2VideoLoaded() const;
  void StartNet1Video();
  void StartNet2Video();
  // Hands the result of the video on screen to the orchestrator once; later duplicates are dropped.
  void ReportVideoResult(int network, bool rewarded);
  void Toast(const std::string& msg);
  int videoNet_ = 0;
};

}  // namespace game
