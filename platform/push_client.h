#pragma once
// Push-notification client: asks a push service to deliver a notification to this device at a stated
// time, tells the game the device's ids, and hands back notifications that arrive or are opened.
// Every callback runs from the client's pump on the main thread, never from inside the call.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/wall_time.h"
#include "platform/web_client.h"

namespace engine {
class Engine;
}

namespace platform {

struct PushNotification {
  std::string body;
  bool hasAdditionalData = false;
  std::map<std::string, std::string> additionalData;  // filled from the request's "data" member
};
using NotificationHandler = std::function<void(const PushNotification&)>;

struct PushIds {
  std::string playerId;
  std::string pushToken;  // empty when the device has none (not registered)
};

struct PushState {
  bool permissionGranted = false;
  bool subscribed = false;
  std::string userId;
};

// old state and new state, as text for the log
using PushStateObserver = std::function<void(const std::string& from, const std::string& to)>;

enum class PushLogLevel { None, Fatal, Error, Warn, Info, Debug, Verbose };

class PushClient {
 public:
  virtual ~PushClient() = default;
  // Initialisation: start with the service's app id and the sender number, handlers, then finish.
  virtual void StartInit(const std::string& appId, const std::string& senderId) = 0;
  virtual void SetNotificationReceivedHandler(NotificationHandler h) = 0;
  virtual void SetNotificationOpenedHandler(NotificationHandler h) = 0;
  virtual void EndInit() = 0;
  // Notifications arriving while the game is in front show as ordinary system notifications.
  virtual void SetForegroundDisplayAsNotification() = 0;
  virtual void AddPermissionObserver(PushStateObserver o) = 0;
  virtual void AddSubscriptionObserver(PushStateObserver o) = 0;
  virtual void AddEmailSubscriptionObserver(PushStateObserver o) = 0;
  virtual PushState GetPermissionSubscriptionState() = 0;
  // The device's player id and push token, in a later callback.
  virtual void IdsAvailable(std::function<void(const PushIds&)> done) = 0;
  // Posts a notification request (a JSON object); exactly one of the callbacks runs, with the
  // service's answer or the reason it failed.
  virtual void PostNotification(const std::string& json, std::function<void(const std::string&)> success,
                                std::function<void(const std::string&)> failure) = 0;
  // Removes the game's notifications from the system tray.
  virtual void ClearNotifications() = 0;
  virtual void SetLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) = 0;
  // Runs the callbacks that are due (the engine pump calls it once per frame).
  virtual void Poll() = 0;
};

// Shared plumbing: handlers, observers and the queue of callbacks run by Poll.
class PushClientBase : public PushClient {
 public:
  void StartInit(const std::string& appId, const std::string& senderId) override;
  void SetNotificationReceivedHandler(NotificationHandler h) override { received_ = std::move(h); }
  // A notification opened before the game set its handler is handed to it once it does.
  void SetNotificationOpenedHandler(NotificationHandler h) override;
  void EndInit() override { initialized_ = true; }
  void SetForegroundDisplayAsNotification() override { foregroundAsNotification_ = true; }
  void AddPermissionObserver(PushStateObserver o) override { observers_.push_back(std::move(o)); }
  void AddSubscriptionObserver(PushStateObserver o) override { observers_.push_back(std::move(o)); }
  void AddEmailSubscriptionObserver(PushStateObserver o) override { observers_.push_back(std::move(o)); }
  void SetLogLevel(PushLogLevel logLevel, PushLogLevel visualLevel) override;
  void Poll() override;

  const std::string& appId() const { return appId_; }
  const std::string& senderId() const { return senderId_; }
  bool initialized() const { return initialized_; }
  bool started() const { return started_; }
  PushLogLevel logLevel() const { return logLevel_; }
  size_t observerCount() const { return observers_.size(); }
  // Hands a notification to the opened (or received) handler, as the system does when the player taps it.
  void Open(const PushNotification& n);
  void Receive(const PushNotification& n);
  // Reads an opened notification back from a posted request's "data" and "contents".
  static PushNotification FromRequest(const std::string& json);

 protected:
  void Later(std::function<void()> fn) { queue_.push_back(std::move(fn)); }
  std::string appId_, senderId_;
  bool started_ = false;
  bool initialized_ = false;
  bool foregroundAsNotification_ = false;
  PushLogLevel logLevel_ = PushLogLevel::Warn;
  PushLogLevel visualLevel_ = PushLogLevel::None;
  NotificationHandler received_, opened_;
  std::vector<PushNotification> openedEarly_;
  std::vector<PushStateObserver> observers_;
  std::vector<std::function<void()>> queue_;
};

struct HttpPushSettings {
  std::string serviceUrl;  // where notification requests are posted
  std::string restKey;     // the service's REST key; sent as authorisation, never logged
};

// Posts each request as JSON to the push service, adding the app id ("app_id"). The player id is this
// install's own id, kept in the store.
std::shared_ptr<PushClientBase> MakeHttpPushClient(engine::Engine& engine, std::shared_ptr<WebClient> web,
                                                   HttpPushSettings settings);

// Desktop delivery: the pending notifications live in the store; when one is due at a later start it
// shows as a banner, and tapping the banner runs the opened-notification handler.
std::shared_ptr<PushClientBase> MakeLocalPushClient(engine::Engine& engine,
                                                    std::function<SystemClock::time_point()> clock = {});

// The store key holding the desktop delivery's pending notifications (a JSON array).
inline constexpr const char* kLocalPushPendingKey = "platform.push.pending";
// The store key of this install's push player id.
inline constexpr const char* kPushPlayerIdKey = "platform.push.player_id";

}  // namespace platform
