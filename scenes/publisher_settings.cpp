#include "scenes/publisher_settings.h"

#include "engine/launch_settings.h"

namespace scenes {

namespace {
PublisherSettings Defaults() {
  PublisherSettings p;
  p.configBaseUrl = "https://static.zelbagames.com/adsconfig/";
  p.category = game::AdManager::GameCategory::Driving;
  p.packageName = "com.zelba.truck.cargo.driver";
  p.net1AppKey = "8e6a4c2d";
  p.net2InterstitialUnitId = "zelba-truck-interstitial-01";
  p.net2RewardUnitId = "zelba-truck-rewarded-01";
  p.net3GameId = "3719285";
  p.net3RewardPlacementId = "rewardedVideo";
  p.shareUrl = "https://bit.ly/zelba-truck-cargo";
  p.youtubeChannelUrl = "https://www.youtube.com/@zelbagames";
  p.twitterPageUrl = "https://twitter.com/zelbagames";
  p.facebookPageUrl = "https://www.facebook.com/zelbagames";
  p.instagramPageUrl = "https://www.instagram.com/zelbagames";
  p.welcomeGiftReward = 500;
  p.rewardToWatchAnotherVideo = 200;
  p.facebookRewardCoins = 100;
  p.youtubeRewardCoins = 100;
  p.twitterRewardCoins = 100;
  p.instagramRewardCoins = 100;
  p.menuAdDelay = 1;
  p.popUpDelayTime = 1;
  p.adDelay = 90;
  return p;
}
}  // namespace

const PublisherSettings& Publisher() {
  static PublisherSettings p = Defaults();
  const auto& base = engine::Launch().configBase;
  if (!base.empty()) p.configBaseUrl = base.back() == '/' ? base : base + "/";
  return p;
}

}  // namespace scenes
