#pragma once
// Every value the publisher sets for this game: configuration host, network keys and units, share and
// social addresses, package identifier, category and the framework's rewards. The scene builders copy
// them into the controllers; nothing else in the code carries these values.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "game/promotion/ad_manager.h"

namespace scenes {

struct PublisherSettings {
  // Remote configuration: "allcomman.xml" and the category documents lie under this folder.
  std::string configBaseUrl;
  game::AdManager::GameCategory category;
  std::string packageName;  // the app's package identifier (store page, native web views)

  // Advertisement networks.
  std::string net1AppKey;
  std::string net2InterstitialUnitId;
  std::string net2RewardUnitId;
  std::string net3GameId;
  std::string net3RewardPlacementId;

  // Share and social pages.
  std::string shareUrl;
  std::string youtubeChannelUrl;
  std::string twitterPageUrl;
  std::string facebookPageUrl;
  std::string instagramPageUrl;

  // Framework rewards and timing.
  int32_t welcomeGiftReward;
  int32_t rewardToWatchAnotherVideo;
  int32_t videoRewardCoins;  // the garage's rewarded video, paid through the reward callbacks
  int32_t facebookRewardCoins, youtubeRewardCoins, twitterRewardCoins, instagramRewardCoins;
  float menuAdDelay;
  float popUpDelayTime;
  int32_t adDelay;

  // Push reminders: the push service's app id by game category, the one sender number, and where
  // notification requests are posted. The service's REST key comes from the environment
  // (TRUCKGAME_PUSH_REST_KEY), never from the code; without one, reminders are delivered on this desktop.
  std::string pushDrivingAppId, pushSimulationAppId, pushDefaultAppId, pushRacingAppId, pushCasualAppId,
      pushMatch3AppId;
  std::string pushSenderNumber;
  std::string pushServiceUrl;
  std::string pushRestKey;

  // Game services: the one leaderboard, achievements 1 to 10, and the level that unlocks each.
  std::string leaderboardId;
  std::array<std::string, 10> achievementIds;
  std::vector<int32_t> unlockAchievementsInLvls;
};

// The publisher's values; the configuration host is replaced by the launch setting when one is given.
const PublisherSettings& Publisher();

}  // namespace scenes
