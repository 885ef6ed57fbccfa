/*
 * Holds the publisher's values in one object, filled with built-in defaults on the first request
 * and then shared by reference with every caller. The push key is taken from the environment at
 * that moment, while the configuration folder is checked against the launch settings on each
 * request. Callers can rely on that folder ending in a slash.
 */
#include "scenes/publisher_settings.h"

#include <cstdlib>

#include "engine/launch_settings.h"

namespace scenes {

namespace {
// The numeric fields and the category have no initialisers in the struct, so each must be assigned
// here; a new one left out would hold an indeterminate value.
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
  p.videoRewardCoins = 250;
  p.facebookRewardCoins = 100;
  p.youtubeRewardCoins = 100;
  p.twitterRewardCoins = 100;
  p.instagramRewardCoins = 100;
  p.menuAdDelay = 1;
  p.popUpDelayTime = 1;
  p.adDelay = 90;
  p.pushDrivingAppId = "4f1c2a9e-7b3d-4e55-9a10-2c6d8e0f1a01";
  p.pushSimulationAppId = "9b2e6d41-0c7a-4f3b-8e21-5d4c3b2a1f02";
  p.pushDefaultAppId = "c3d9a7f0-5e1b-4a62-b7c8-1e2f3a4b5c03";
  p.pushRacingAppId = "6a8f1e2d-3c4b-4d5e-9f60-7a8b9c0d1e04";
  p.pushCasualAppId = "e7b4c1a2-9d8e-4f3a-a2b1-0c9d8e7f6a05";
  p.pushMatch3AppId = "2d5e8f1a-4b7c-4a9d-8c3e-6f1a2b3c4d06";
  p.pushSenderNumber = "845129367012";
  p.pushServiceUrl = "https://push.zelbagames.com/api/v1/notifications";
  // getenv returns null for an unset variable, which must not be assigned to a string. The key
  // then stays empty, and AddRemoteFramework installs no HTTP push client.
  if (const char* key = std::getenv("TRUCKGAME_PUSH_REST_KEY")) p.pushRestKey = key;
  p.leaderboardId = "CgkIq9zK4tUXEAIQAA";
  p.achievementIds = {"CgkIq9zK4tUXEAIQAQ", "CgkIq9zK4tUXEAIQAg", "CgkIq9zK4tUXEAIQAw", "CgkIq9zK4tUXEAIQBA",
                      "CgkIq9zK4tUXEAIQBQ", "CgkIq9zK4tUXEAIQBg", "CgkIq9zK4tUXEAIQBw", "CgkIq9zK4tUXEAIQCA",
                      "CgkIq9zK4tUXEAIQCQ", "CgkIq9zK4tUXEAIQCg"};
  // Runs parallel to achievementIds: the fourth entry, 5, is the level for the fourth achievement.
  // Keep both at ten entries.
  p.unlockAchievementsInLvls = {1, 2, 3, 5, 7, 9, 11, 13, 14, 15};
  return p;
}
}  // namespace

const PublisherSettings& Publisher() {
  static PublisherSettings p = Defaults();
  const auto& base = engine::Launch().configBase;
  // Adds the slash only when it is missing: "host/cfg" becomes "host/cfg/", and "host/cfg/" is
  // kept. An empty setting leaves the stored value alone.
  if (!base.empty()) p.configBaseUrl = base.back() == '/' ? base : base + "/";
  return p;
}

}  // namespace scenes
