/*
 * Schedules reminders through the push client and credits coins when one is opened.
 * initPushLocally picks the ids and initPushWithIds starts the client, then
 * GetTimeNSetNotification compares the stored due time with the local clock and sets lasttime and
 * currentTime, which SetNotification counts from. Posts go out one at a time: each success
 * advances the rotation and lasttime before the next begins, and the end of the batch stores the
 * due time.
 */
#include "game/notifications/notification_controller.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "game/core/game_enums.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/callbacks_controller.h"
#include "platform/number_text.h"
#include "platform/service_slots.h"

namespace game {

NotificationController* NotificationController::instance = nullptr;
platform::WallTime NotificationController::lasttime;
platform::WallTime NotificationController::currentTime;
const char* const NotificationController::keyy = keys::kNotificationTime;

using platform::WallTime;

void NotificationController::ResetProcessState() {
  lasttime = {};
  currentTime = {};
}

void NotificationController::OnCreate() { instance = this; }

void NotificationController::Start() {
  // Everything to the log, nothing on screen.
  push().SetLogLevel(platform::PushLogLevel::Verbose, platform::PushLogLevel::None);
  // A reminder the system shows at this start (the desktop shows a kept one that came due, with or
  // without the network) pays when opened, before the configuration has started the client, if it
  // ever does this run. A category without an app id keeps the client, and its handlers, unset.
  if (!PushAppID.empty() || !AppIdForCategory(false).empty()) {
    // Both handlers are static functions, so the client can still call them after this component
    // is destroyed.
    push().SetNotificationReceivedHandler(&NotificationController::HandleNotificationReceived);
    push().SetNotificationOpenedHandler(&NotificationController::HandleNotificationOpened);
  }
}

void NotificationController::OnDestroy() {
  if (instance == this) instance = nullptr;
}

platform::PushClient& NotificationController::push() { return platform::Push(engine()); }

void NotificationController::initPushLocally() {
  // An id from the configuration wins and brings its own sender number; a built-in id goes with
  // SenderNumber.
  if (!PushAppID.empty()) {
    initPushWithIds(PushAppID, GoogleProjectID);
    return;
  }
  std::string appId = AppIdForCategory(true);
  if (appId.empty()) return;
  initPushWithIds(appId, SenderNumber);
}

// Start passes false to test quietly, while initPushLocally passes true so that the reason for not
// starting is logged once it matters. An id left empty in the scene comes back empty without a log
// line.
std::string NotificationController::AppIdForCategory(bool logWhyNot) const {
  if (!AdManager::instance) {
    if (logWhyNot) engine::LogWarning("Push: no orchestrator to name the game category; push client not started");
    return {};
  }
  using Cat = AdManager::GameCategory;
  switch (AdManager::instance->Game_Category) {
    case Cat::Driving: return DrivingAppId;
    case Cat::Simulation: return SimulationAppId;
    case Cat::Action:
    case Cat::Tapping:
    case Cat::Other: return DefaultAppId;
    case Cat::Racing: return RacingAppId;
    case Cat::Casual: return CasualAppId;
    case Cat::Match3: return Match3AppId;
  }
  // Each case returns, so this is reached only by a value that none of them names.
  if (logWhyNot)
    engine::LogWarning("Push: unknown game category " + std::to_string(int(AdManager::instance->Game_Category)) +
                       "; push client not started");
  return {};
}

void NotificationController::initPushWithIds(const std::string& appId, const std::string& senderId) {
  auto& p = push();
  p.StartInit(appId, senderId);
  p.SetNotificationReceivedHandler(&NotificationController::HandleNotificationReceived);
  p.SetNotificationOpenedHandler(&NotificationController::HandleNotificationOpened);
  p.EndInit();
  p.SetForegroundDisplayAsNotification();
  p.AddPermissionObserver([](const std::string& from, const std::string& to) {
    engine::Log("PERMISSION stateChanges.from=" + engine::Escaped(from) + " to=" + engine::Escaped(to));
  });
  p.AddSubscriptionObserver([](const std::string& from, const std::string& to) {
    engine::Log("SUBSCRIPTION stateChanges.from=" + engine::Escaped(from) + " to=" + engine::Escaped(to));
  });
  p.AddEmailSubscriptionObserver([](const std::string& from, const std::string& to) {
    engine::Log("EMAIL SUBSCRIPTION stateChanges.from=" + engine::Escaped(from) + " to=" + engine::Escaped(to));
  });
  platform::PushState state = p.GetPermissionSubscriptionState();
  engine::Log(std::string("Push subscribed=") + (state.subscribed ? "True" : "False") + " userId=" + engine::Escaped(state.userId));
  // Comes last because scheduling asks the client for its ids and posts through it.
  GetTimeNSetNotification();
}

void NotificationController::StoreDueTime(WallTime t) const {
  // GetTimeNSetNotification and GetFromLastTimer read this text back with ParseGeneral, so the two
  // formats must stay matched.
  engine::Prefs::SetString(keyy, platform::FormatGeneral(t));
}

void NotificationController::GetTimeNSetNotification() {
  const int32_t D = duration;
  const int32_t N = TotalNotivationsCount;
  // D is a divisor below, so zero must not get past here, and a negative value would put reminders
  // in the past.
  if (D <= 0) {
    engine::LogError("Notifications: duration of " + std::to_string(D) + " hours cannot space reminders; none set");
    return;
  }
  WallTime now = LocalNow();
  if (!engine::Prefs::HasKey(keys::kFirstTime)) {
    engine::Prefs::SetString(keys::kFirstTime, "false");
    NoOfNotificationsToSet = N;
    // With lasttime at now, the first reminder falls due one period ahead, 48 hours by default.
    lasttime = now;
    currentTime = now;
    SetNotification(NoOfNotificationsToSet);
    // Written before the batch reports back, so a run that ends early reschedules at its next start.
    StoreDueTime(lasttime);
    return;
  }
  currentTime = now;
  std::string stored = engine::Prefs::GetString(keyy);
  std::optional<WallTime> T = platform::ParseGeneral(stored);
  if (!T) {
    engine::LogWarning("Notifications: unreadable NotificationTime \"" + engine::Escaped(stored) + "\"; nothing scheduled");
    return;
  }
  double H = platform::HoursBetween(currentTime, *T);
  lasttime = *T;
  if (H / D > 1.0) {
    // The stored due time lies more than one period ahead (the clock was set back): realign it.
    long long R = std::llrint(H);  // to nearest, halves to even
    // With D = 48, N = 3 and H = 60: rem is 12, extraTime 36 and count (144 - 60) / 48 = 1.
    // lasttime becomes now + 48 * 2 - 36 = 60 hours, and one reminder is posted for hour 108.
    long long rem = R % D;
    long long extraTime = rem == 0 ? 0 : D - rem;
    long long count = ((long long)D * N - (long long)std::trunc(H)) / D;
    // count turns negative when H is far beyond D * N: with D = 48, N = 1 and H = 100 it is -52 /
    // 48 = -1, raised to 0. lasttime is then now + 48 - 44 = 4 hours, and the single post falls at
    // hour 52.
    NoOfNotificationsToSet = int32_t(std::clamp<long long>(count, 0, N));
    lasttime = currentTime.AddHours(double(D) * (N - NoOfNotificationsToSet) - double(extraTime));
    SetNotification(NoOfNotificationsToSet);
  } else if (H > 0) {
    // The pending notification is due within one period.
  } else {
    // The stored time has been reached or passed: a full batch is counted from now, not from the
    // missed time.
    NoOfNotificationsToSet = N;
    lasttime = now;
    currentTime = now;
    SetNotification(N);
  }
}

// An empty message list also gives 0, which BuildRequest then answers with an empty request.
int32_t NotificationController::StoredIndex() const {
  int32_t i = engine::Prefs::GetInt(keys::kLastUsedNotificationID, 0);
  if (i < 0 || size_t(i) >= LocalNotifications.size()) {
    // The lists were shortened since the index was stored: start the rotation again.
    if (i != 0) engine::LogWarning("Notifications: stored index " + std::to_string(i) + " is outside the list; using 0");
    return 0;
  }
  return i;
}

std::string NotificationController::BuildRequest(int32_t i, const std::string& playerId, WallTime sendAfterUtc) const {
  if (i < 0 || size_t(i) >= LocalNotifications.size()) return {};
  // ordered_json keeps the keys in the order they are added; plain json would sort them.
  nlohmann::ordered_json req = nlohmann::ordered_json::object();
  // The reward lists may be shorter than the texts; a message without a type or an amount goes out
  // without coins. The amount is sent as text because HandleNotificationOpened parses it from
  // text.
  bool coins = size_t(i) < RewardTypeList.size() && RewardTypeList[size_t(i)] == RewardType::Coins;
  if (coins && size_t(i) < RewardCoins.size())
    req["data"] = {{"coins", std::to_string(RewardCoins[size_t(i)])}};
  req["contents"] = {{"en", LocalNotifications[size_t(i)]}};
  req["include_player_ids"] = nlohmann::ordered_json::array({playerId});
  req["send_after"] = platform::FormatFull(sendAfterUtc);
  // dump() throws on strings that are not valid UTF-8, so the message texts must be UTF-8.
  return req.dump();
}

void NotificationController::SetNotification(int32_t count) {
  // Captured as a weak pointer because a shared copy would keep the token alive and expired()
  // would stay false. Each callback that uses the controller checks it first.
  std::weak_ptr<int> alive = alive_;
  push().IdsAvailable([this, alive, count](const platform::PushIds& ids) {
    if (alive.expired()) return;
    // Leaves the stored due time alone. A first run has stored its own start time, so a later
    // start finds it passed and tries again.
    if (ids.pushToken.empty()) {
      engine::Log("Error Device not recognised");
      return;
    }
    nextTime = lasttime.AddHours(duration);
    // Carries the distance from local time over to UTC, so no zone offset is needed: with lasttime
    // equal to currentTime and duration 48, tm is 48 and the send time is 48 hours from now in
    // UTC.
    double tm = platform::HoursBetween(currentTime, nextTime);
    NotificationIndex = StoredIndex();
    std::string request = BuildRequest(NotificationIndex, ids.playerId, UtcNow().AddHours(tm));
    if (request.empty()) {
      engine::LogError("Notifications: no message texts set; nothing posted");
      return;
    }
    push().PostNotification(
        request,
        [this, alive, count](const std::string&) {
          if (alive.expired()) return;
          // The index and lasttime must move on before the next SetNotification, which reads both.
          // A count of 3 from now posts for hours 48, 96 and 144, and stores the last of these.
          GoToNextNotification();
          lasttime = nextTime;
          int32_t left = count - 1;
          engine::Log("Notification Posted Successful NotificationCount=" + std::to_string(left));
          if (left >= 1)
            SetNotification(left);
          else
            StoreDueTime(lasttime);
        },
        [this, alive](const std::string& why) {
          if (alive.expired()) return;
          engine::Log("Notification Falied to post");
          engine::Log("Push service answer: " + engine::Escaped(why));
          // lasttime still holds the last successful due time, or the starting time if none
          // succeeded, so a later start resumes from there. The index has not moved, so the same
          // message is tried again.
          StoreDueTime(lasttime);
        });
  });
}

void NotificationController::GoToNextNotification() {
  NotificationIndex = NotificationIndex + 1;
  // Wraps at the end of the list: with 3 messages, 2 becomes 3 and then 0. Storing the result lets
  // the rotation continue after a restart.
  if (NotificationIndex < 0 || size_t(NotificationIndex) >= LocalNotifications.size()) NotificationIndex = 0;
  engine::Prefs::SetInt(keys::kLastUsedNotificationID, NotificationIndex);
}

// A failed check logs and skips only the credit; the clearing at the end is tried in every case.
// Credit goes through CallbacksController, so no live NotificationController is needed.
void NotificationController::HandleNotificationOpened(const platform::PushNotification& n) {
  if (n.hasAdditionalData) {
    auto it = n.additionalData.find("coins");
    if (it != n.additionalData.end()) {
      std::optional<int32_t> coins = platform::ParseInt32(it->second);
      if (!coins) {
        engine::LogWarning("Notification coins \"" + engine::Escaped(it->second) + "\" is not a whole number; nothing credited");
      } else if (*coins <= 0) {
        // A notification from outside must not take coins away.
        engine::LogWarning("Notification coins " + engine::Escaped(it->second) + " is not a reward; nothing credited");
      } else if (CallbacksController::instance) {
        CallbacksController::instance->AddCoins(*coins, AdManager::RewardDescType::WatchVideo,
                                                AdManager::RewardType::Coins);
      } else {
        engine::LogWarning("Notification coins: no reward callbacks to credit them");
      }
    }
  }
  // A static handler has no component to take an engine from, and it may run while no engine is
  // current.
  if (engine::Engine::HasCurrent()) platform::Push(engine::Engine::Current()).ClearNotifications();
}

void NotificationController::HandleNotificationReceived(const platform::PushNotification& n) {
  std::string data;
  for (auto& [k, v] : n.additionalData) data += (data.empty() ? "" : ", ") + k + "=" + v;
  engine::Log("Notification received: " + engine::Escaped(n.body) + (data.empty() ? "" : " data: " + engine::Escaped(data)));
}

// Uses up a message of the rotation as a scheduled post does, but leaves lasttime and the stored
// due time alone, so the real schedule does not shift.
void NotificationController::sendTestNotification(int32_t seconds) {
  std::weak_ptr<int> alive = alive_;
  push().IdsAvailable([this, alive, seconds](const platform::PushIds& ids) {
    if (alive.expired()) return;
    if (ids.pushToken.empty()) {
      engine::Log("Error Device not recognised");
      return;
    }
    NotificationIndex = StoredIndex();
    std::string request = BuildRequest(NotificationIndex, ids.playerId, UtcNow().AddSeconds(seconds));
    if (request.empty()) {
      engine::LogError("Notifications: no message texts set; nothing posted");
      return;
    }
    push().PostNotification(
        request,
        [this, alive](const std::string&) {
          if (!alive.expired()) GoToNextNotification();
        },
        [](const std::string&) { engine::Log("Notification Falied to post"); });
  });
}

std::chrono::duration<double> NotificationController::GetFromLastTimer() {
  if (!engine::Prefs::HasKey(keyy)) return std::chrono::duration<double>(0);
  std::optional<WallTime> T = platform::ParseGeneral(engine::Prefs::GetString(keyy));
  if (!T) return std::chrono::duration<double>(0);
  // Negative while the due time lies ahead: due in two hours gives -7200 seconds.
  return std::chrono::duration<double>(LocalNow().seconds - T->seconds);
}

// Works from lasttime in memory, not from the store, so that must have been set in this process
// first. With duration 48, a count of 3 adds 144 hours; 0 or less adds 48.
void NotificationController::checkNotificationTime(int32_t count) {
  int32_t times = count < 1 ? 1 : count;
  lasttime = lasttime.AddHours(double(duration) * times);
  StoreDueTime(lasttime);
}

}  // namespace game
