/*
 * Equips the framework object with the configuration reader, the push reminders and the game
 * services, copying their settings from the publisher's values. The choice of push client comes
 * first, so that it is settled before the reminder controller is added. The components' fields are
 * filled after AddComponent returns, so code that runs inside that call can't see them yet.
 */
#include "scenes/remote_framework.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "game/notifications/notification_controller.h"
#include "game/promotion/xml_reader.h"
#include "game/services/play_services_controller.h"
#include "platform/service_slots.h"
#include "scenes/publisher_settings.h"

namespace scenes {

void AddRemoteFramework(engine::Engine& e, engine::GameObject* framework) {
  const auto& pub = Publisher();
  framework->AddComponent<game::XMLReader>();

  // With the push service's key the reminders go through the service; without it (a desktop install)
  // they are kept and shown on this machine. A test's own client stays.
  if (!platform::HasPushClient(e) && !pub.pushRestKey.empty() && !pub.pushServiceUrl.empty())
    platform::InstallPushClient(e, platform::MakeHttpPushClient(e, platform::WebShared(e),
                                                                {pub.pushServiceUrl, pub.pushRestKey}));

  using Reward = game::NotificationController::RewardType;
  auto* nc = framework->AddComponent<game::NotificationController>();
  // The three lists are parallel: message 1 promises 50 coins and has type Coins and amount 50,
  // while message 0 has type None and amount 0. The amounts are also written out in the texts, so
  // change both together and keep the lists equally long.
  nc->LocalNotifications = {"Your truck is fuelled up and waiting. Hit the road!",
                            "50 free coins are waiting in your garage. Come and collect them!",
                            "New deliveries are ready to go. Can you beat the clock?",
                            "100 bonus coins for the road. Open to claim them!"};
  nc->RewardTypeList = {Reward::None, Reward::Coins, Reward::None, Reward::Coins};
  nc->RewardCoins = {0, 50, 0, 100};
  nc->duration = 48;
  nc->DrivingAppId = pub.pushDrivingAppId;
  nc->SimulationAppId = pub.pushSimulationAppId;
  nc->DefaultAppId = pub.pushDefaultAppId;
  nc->RacingAppId = pub.pushRacingAppId;
  nc->CasualAppId = pub.pushCasualAppId;
  nc->Match3AppId = pub.pushMatch3AppId;
  nc->SenderNumber = pub.pushSenderNumber;

  auto* ps = framework->AddComponent<game::PlayServicesController>();
  ps->LeaderBoardId = pub.leaderboardId;
  // The ids and the unlock levels are matched by position, so both come from the same publisher
  // settings.
  ps->AchievementIdSettings = pub.achievementIds;
  ps->UnlockAchievementsInLvls = pub.unlockAchievementsInLvls;
}

}  // namespace scenes
