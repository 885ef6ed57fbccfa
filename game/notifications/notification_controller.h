#pragma once
// Keeps one push reminder pending for this device: each start in which the configuration reader starts
// the push client looks at the stored due time and schedules the next message of the rotation when the
// pending one is due. A message may carry coins, credited when the player opens the notification.
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/component.h"
#include "platform/push_client.h"
#include "platform/wall_time.h"

namespace game {

class NotificationController : public engine::Component {
 public:
  enum class RewardType { None = 0, Coins = 1 };

  static NotificationController* instance;

  // --- scene settings (parallel lists: element i of each belongs to message i) ---
  std::vector<std::string> LocalNotifications;
  std::vector<RewardType> RewardTypeList;
  std::vector<int32_t> RewardCoins;
  int32_t duration = 48;  // hours between notifications
  // Built-in push-service ids (publisher settings), by game category, and the one sender number.
  std::string DrivingAppId, SimulationAppId, DefaultAppId, RacingAppId, CasualAppId, Match3AppId;
  std::string SenderNumber;
  // The local clock; tests replace it.
  std::function<platform::SystemClock::time_point()> clock = [] { return platform::SystemClock::now(); };

  // --- run time ---
  std::string PushAppID;        // from the remote configuration
  std::string GoogleProjectID;  // sender number from the remote configuration
  int32_t NotificationIndex = 0;
  platform::WallTime nextTime;
  int32_t NoOfNotificationsToSet = 0;
  int32_t TotalNotivationsCount = 1;

  // Shared by the process.
  static platform::WallTime lasttime;
  static platform::WallTime currentTime;
  static const char* const keyy;  // "NotificationTime"

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

  // Chooses the app id (configuration, else built in by category) and starts the push client.
  void initPushLocally();
  void initPushWithIds(const std::string& appId, const std::string& senderId);
  // The built-in app id of the orchestrator's category; empty (logged when asked) when there is none.
  std::string AppIdForCategory(bool logWhyNot) const;
  // Decides from the stored due time whether and how many notifications to schedule.
  void GetTimeNSetNotification();
  // Posts a batch, one after the other; a count of 0 or less still posts one.
  void SetNotification(int32_t count);
  void GoToNextNotification();
  static void HandleNotificationOpened(const platform::PushNotification& notification);
  static void HandleNotificationReceived(const platform::PushNotification& notification);
  void sendTestNotification(int32_t seconds);
  // From the stored due time to now; zero when none is stored (or it is unreadable).
  std::chrono::duration<double> GetFromLastTimer();
  // Moves lasttime on by duration hours count times (at least once) and stores it, posting nothing.
  void checkNotificationTime(int32_t count);

  // The request for message i, due at sendAfter (UTC); empty when the lists do not hold message i.
  std::string BuildRequest(int32_t i, const std::string& playerId, platform::WallTime sendAfterUtc) const;
  // Resets the process-wide values (a new process, or a test).
  static void ResetProcessState();

 private:
  platform::PushClient& push();
  platform::WallTime LocalNow() const { return platform::LocalWallTime(clock()); }
  platform::WallTime UtcNow() const { return platform::UtcWallTime(clock()); }
  int32_t StoredIndex() const;
  void StoreDueTime(platform::WallTime t) const;
  std::shared_ptr<int> alive_ = std::make_shared<int>(0);  // callbacks outliving the controller do nothing
};

}  // namespace game
