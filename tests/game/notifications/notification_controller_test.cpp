// Push reminders on a fake clock: the scheduling decision at each start, the batch chain, the rotation
// and the coin credit of an opened notification.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <ctime>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/notifications/notification_controller.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/callbacks_controller.h"
#include "game/promotion/xml_reader.h"
#include "platform/push_client.h"
#include "platform/service_slots.h"
#include "platform/web_client.h"
#include "scenes/scenes.h"
#include "support/local_http_server.h"
#include "support/fake_push_client.h"

using game::NotificationController;
using platform::SystemClock;
using platform::WallTime;
using Json = nlohmann::ordered_json;

namespace {

// Runs the notification controller on a settable clock against a fake push client, then against
// the HTTP push client and a local server, and ends with the first scene offline. In the fixture
// StartAt plays one program start: it replaces the controller but keeps the engine's store, so
// firstTime, NotificationTime and LastUsedNotificationID carry the schedule from one start to the
// next. Tests compare the posted JSON, whose send_after is in UTC, and the stored due time, which
// is local. The controller also has process-wide state, which must be reset before a test makes
// its first controller.
const SystemClock::time_point kT0 = SystemClock::from_time_t(1551449109);  // Friday 2019-03-01 14:05:09 UTC

class NotificationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Due times are stored in local time, so the zone is pinned and tzset makes the C library take
    // it up; UTC also has no daylight saving to shift an expected hour.
    setenv("TZ", "UTC", 1);
    tzset();
    NotificationController::ResetProcessState();
    push = std::make_shared<platform::FakePushClient>();
    platform::InstallPushClient(e, push);
    auto* fw = e.CreateObject("AdManager");
    ad = fw->AddComponent<game::AdManager>();
    callbacks = fw->AddComponent<game::CallbacksController>();
  }

  // A program start: a fresh controller whose push client the configuration reader starts.
  NotificationController* StartAt(double hours) {
    // Fractions of an hour are kept down to whole seconds: 0.5 gives 1800. The clock lambda below
    // reads this member, so it has to be set before the controller asks for the time.
    now = kT0 + std::chrono::seconds(int64_t(hours * 3600));
    if (nc) e.Destroy(nc->gameObject());
    e.Frame(1.0 / 60);
    nc = e.CreateObject("NotificationController")->AddComponent<NotificationController>();
    // The three lists run in parallel by index: message 1 pays 50 coins, messages 0 and 2 carry no
    // reward.
    nc->LocalNotifications = {"Your truck misses you", "Free coins inside", "New roads today"};
    nc->RewardTypeList = {NotificationController::RewardType::None, NotificationController::RewardType::Coins,
                          NotificationController::RewardType::None};
    nc->RewardCoins = {0, 50, 0};
    nc->clock = [this] { return now; };
    nc->PushAppID = "app-id";
    nc->GoogleProjectID = "123456789012";
    push->posted.clear();
    nc->initPushLocally();
    // The post and its result need frames to come through; right after initPushLocally nothing has
    // been posted yet.
    for (int i = 0; i < 5; ++i) e.Frame(1.0 / 60);
    return nc;
  }

  // Expected send_after text: Utc(48) is Sunday, 03 March 2019 14:05:09, two days after kT0.
  static std::string Utc(double hoursFromT0) { return platform::FormatFull(platform::UtcWallTime(kT0).AddHours(hoursFromT0)); }
  static std::string Local(double hoursFromT0) {
    return platform::FormatGeneral(platform::LocalWallTime(kT0).AddHours(hoursFromT0));
  }
  Json Posted(size_t i = 0) { return Json::parse(push->posted.at(i)); }
  std::string Stored(const char* key) { return e.store().GetString(key); }

  engine::Engine e;
  std::shared_ptr<platform::FakePushClient> push;
  game::AdManager* ad = nullptr;
  game::CallbacksController* callbacks = nullptr;
  NotificationController* nc = nullptr;
  SystemClock::time_point now = kT0;
};

}  // namespace

// The start at 0 posts message 0 for hour 48. At 10 that time is still 38 hours off, so nothing is
// posted. At 50 it is two hours past, so message 1 goes out for 50 + 48 = 98.
TEST_F(NotificationTest, FirstStartThenTenAndFiftyHoursLater) {
  StartAt(0);
  ASSERT_EQ(push->posted.size(), 1u);
  EXPECT_EQ(push->appId(), "app-id");
  EXPECT_EQ(push->senderId(), "123456789012");
  EXPECT_EQ(push->posted[0], R"({"contents":{"en":"Your truck misses you"},"include_player_ids":["player-1"],)"
                             R"("send_after":"Sunday, 03 March 2019 14:05:09"})");
  EXPECT_EQ(Stored("firstTime"), "false");
  EXPECT_EQ(e.store().GetInt("LastUsedNotificationID"), 1);
  EXPECT_EQ(Stored("NotificationTime"), Local(48));

  StartAt(10);
  EXPECT_TRUE(push->posted.empty());
  EXPECT_EQ(Stored("NotificationTime"), Local(48));

  StartAt(50);
  ASSERT_EQ(push->posted.size(), 1u);
  EXPECT_EQ(Posted()["contents"]["en"], "Free coins inside");
  EXPECT_EQ(Posted()["data"]["coins"], "50");
  // Works because ordered_json keeps the order of the text; the library's default json sorts its
  // keys and would report contents first.
  EXPECT_EQ(Posted().begin().key(), "data");  // members in the service's order
  EXPECT_EQ(Posted()["send_after"], Utc(98));
  EXPECT_EQ(Stored("NotificationTime"), Local(98));
  EXPECT_EQ(e.store().GetInt("LastUsedNotificationID"), 2);
}

TEST_F(NotificationTest, TheFirstDueTimeIsStoredBeforeThePostReportsBack) {
  now = kT0;
  nc = e.CreateObject("NotificationController")->AddComponent<NotificationController>();
  nc->LocalNotifications = {"a"};
  nc->RewardTypeList = {NotificationController::RewardType::None};
  nc->RewardCoins = {0};
  nc->clock = [this] { return now; };
  nc->PushAppID = "app-id";
  nc->initPushLocally();
  // No frame has run, so this is the base time, hour 0; a successful post later moves it on to
  // hour 48.
  EXPECT_EQ(Stored("NotificationTime"), Local(0));
  EXPECT_TRUE(push->posted.empty());
}

// Each stored time lies more than 48 hours ahead, as after the clock was set back. The hours ahead
// are rounded first, 60.5 to 60 and 61.5 to 62. For 200, four times 48 leaves 8, so the reminder
// is due at 48 + 8 = 56; 1200 - 3 x 48 = 1056 is the same point on the stored grid. A distance of
// exactly 96 stays 96 and does not shrink to 48.
TEST_F(NotificationTest, ClockSetBackRealignsWithHalvesRoundedToEven) {
  struct Case {
    double hoursAhead;
    double dueHours;  // after the start
  } cases[] = {{60, 60}, {60.5, 60}, {61.5, 62}, {96, 96}, {200, 56}};  // 200: rem 8, due on the 48-hour grid of the stored time
  for (auto c : cases) {
    e.store().SetString("firstTime", "false");
    e.store().SetString("NotificationTime", Local(1000 + c.hoursAhead));
    StartAt(1000);
    ASSERT_EQ(push->posted.size(), 1u) << c.hoursAhead;
    EXPECT_EQ(nc->NoOfNotificationsToSet, 0) << c.hoursAhead;
    EXPECT_EQ(Posted()["send_after"], Utc(1000 + c.dueHours)) << c.hoursAhead;
    EXPECT_EQ(Stored("NotificationTime"), Local(1000 + c.dueHours)) << c.hoursAhead;
  }
}

TEST_F(NotificationTest, StoredDueTimeAtOrBeforeNowSchedulesAgainAndUnreadableChangesNothing) {
  e.store().SetString("firstTime", "false");
  e.store().SetString("NotificationTime", Local(100));
  // The boundary counts as due: a stored time equal to now leads to a new post, for 100 + 48 =
  // 148.
  StartAt(100);  // due exactly now
  ASSERT_EQ(push->posted.size(), 1u);
  EXPECT_EQ(Posted()["send_after"], Utc(148));

  engine::LogCapture log;
  // Text that does not parse is neither replaced nor treated as a first start; the controller
  // warns and leaves the schedule alone.
  e.store().SetString("NotificationTime", "next tuesday");
  StartAt(200);
  EXPECT_TRUE(push->posted.empty());
  EXPECT_EQ(Stored("NotificationTime"), "next tuesday");
  EXPECT_TRUE(log.Contains("unreadable NotificationTime"));
}

TEST_F(NotificationTest, NoPushTokenPostsNothingAndAFailedPostKeepsTheBaseTime) {
  engine::LogCapture log;
  push->ids.pushToken = "";
  StartAt(0);
  EXPECT_TRUE(push->posted.empty());
  EXPECT_TRUE(log.Contains("Error Device not recognised"));
  EXPECT_EQ(e.store().GetInt("LastUsedNotificationID", -7), -7);
  EXPECT_EQ(Stored("NotificationTime"), Local(0));  // written before the batch: the next start retries

  push->ids.pushToken = "token";
  push->postSucceeds = false;
  StartAt(30);
  EXPECT_EQ(push->posted.size(), 1u);
  EXPECT_TRUE(log.Contains("Notification Falied to post"));
  EXPECT_EQ(Stored("NotificationTime"), Local(30));  // the base time, already past at the next start
  EXPECT_EQ(e.store().GetInt("LastUsedNotificationID", -7), -7);

  push->postSucceeds = true;
  // The stored base time, hour 30, is an hour past by now, so this start tries again.
  StartAt(31);
  EXPECT_EQ(push->posted.size(), 1u);
  EXPECT_TRUE(log.Contains("Notification Posted Successful NotificationCount=0"));
}

TEST_F(NotificationTest, RotationWrapsAndAStoredIndexOutsideTheListStartsAgain) {
  // Stored index, message expected, index stored afterwards. 2 is the last message, so the next
  // wraps to 0; 7 and -3 lie outside the three messages and start again at 0, leaving 1.
  for (auto [stored, posted, next] : {std::tuple{2, 2, 0}, std::tuple{7, 0, 1}, std::tuple{-3, 0, 1}}) {
    // Makes each round a first start; otherwise the due time left by the round before, 48 hours
    // ahead, would hold the post back.
    e.store().DeleteKey("firstTime");
    e.store().SetInt("LastUsedNotificationID", stored);
    StartAt(0);
    ASSERT_EQ(push->posted.size(), 1u);
    EXPECT_EQ(Posted()["contents"]["en"], nc->LocalNotifications[size_t(posted)]) << stored;
    EXPECT_EQ(e.store().GetInt("LastUsedNotificationID"), next) << stored;
  }
}

// The coin text has to be a whole number from end to end: 5x pays nothing rather than 5, and -20
// takes nothing away.
TEST_F(NotificationTest, OpeningCreditsWholeCoinAmountsOnly) {
  struct Case {
    bool hasData;
    std::string coins;
    int credited;
  } cases[] = {{true, "50", 50}, {true, "5x", 0}, {true, "", 0}, {true, "-20", 0}, {false, "50", 0}};
  for (auto& c : cases) {
    game::GameEnums::SetTotalCoins(100);
    platform::PushNotification n;
    n.hasAdditionalData = c.hasData;
    if (c.hasData) n.additionalData["coins"] = c.coins;
    int clears = push->clears;
    NotificationController::HandleNotificationOpened(n);
    EXPECT_EQ(game::GameEnums::TotalCoins(), 100 + c.credited) << c.coins;
    EXPECT_EQ(push->clears, clears + 1);  // the tray is cleared in every case
  }
}

// Action, Tapping and Other share DefaultAppId. PushAppID is left unset here, so the id has to
// come from the category.
TEST_F(NotificationTest, BuiltInAppIdFollowsTheGameCategory) {
  using Cat = game::AdManager::GameCategory;
  struct Case {
    Cat cat;
    std::string appId;
  } cases[] = {{Cat::Driving, "D"}, {Cat::Simulation, "S"}, {Cat::Action, "X"}, {Cat::Racing, "R"},
               {Cat::Casual, "C"},  {Cat::Tapping, "X"},    {Cat::Match3, "M"}, {Cat::Other, "X"},
               {Cat(42), ""}};
  for (auto& c : cases) {
    // A new fake per row, since a client started by one row would still report started() in the
    // next.
    auto p = std::make_shared<platform::FakePushClient>();
    platform::InstallPushClient(e, p);
    auto* n = e.CreateObject("NC")->AddComponent<NotificationController>();
    n->DrivingAppId = "D";
    n->SimulationAppId = "S";
    n->DefaultAppId = "X";
    n->RacingAppId = "R";
    n->CasualAppId = "C";
    n->Match3AppId = "M";
    n->SenderNumber = "999";
    ad->Game_Category = c.cat;
    n->initPushLocally();
    EXPECT_EQ(p->started(), !c.appId.empty()) << int(c.cat);
    EXPECT_EQ(p->appId(), c.appId) << int(c.cat);
    if (p->started()) { EXPECT_EQ(p->senderId(), "999"); }
    e.Destroy(n->gameObject());
    e.Frame(1.0 / 60);
  }
}

// The real push client posting to a local push service.
class HttpPushTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("TZ", "UTC", 1);
    tzset();
    NotificationController::ResetProcessState();
    server.Set("/api/v1/notifications", R"({"id":"n1","recipients":1})");
    platform::InstallWebClient(e, platform::MakeCurlWebClient());
    platform::InstallPushClient(
        e, platform::MakeHttpPushClient(e, platform::WebShared(e), {server.Url("/api/v1/notifications"), "secret-key"}));
  }
  // Frames until a post has succeeded, ten seconds at most.
  void UntilPosted() {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!log.Contains("Notification Posted Successful") && std::chrono::steady_clock::now() < until) {
      e.Frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  // Declared before the engine and so destroyed after it: the server is still there while the
  // engine lets go of its clients.
  testsupport::LocalHttpServer server;
  engine::Engine e;
  engine::LogCapture log;
};

TEST_F(HttpPushTest, PostsTheRequestAsJsonWithTheAppIdAndKeyToTheService) {
  e.store().SetString("LastUsedNotificationID", "");
  auto* nc = e.CreateObject("NotificationController")->AddComponent<NotificationController>();
  nc->LocalNotifications = {"Claim 50 coins"};
  nc->RewardTypeList = {NotificationController::RewardType::Coins};
  nc->RewardCoins = {50};
  nc->clock = [] { return kT0; };
  nc->PushAppID = "app-id";
  nc->initPushLocally();
  UntilPosted();
  auto got = server.received();
  ASSERT_EQ(got.size(), 1u);
  std::string player = e.store().GetString(platform::kPushPlayerIdKey);
  // Unlike the text the fake receives, this body ends with app_id, which the HTTP client adds.
  EXPECT_EQ(got[0].body, R"({"data":{"coins":"50"},"contents":{"en":"Claim 50 coins"},"include_player_ids":[")" + player +
                             R"("],"send_after":"Sunday, 03 March 2019 14:05:09","app_id":"app-id"})");
  EXPECT_EQ(got[0].headers.find("Authorization")->second, "Basic secret-key");
  EXPECT_EQ(e.store().GetInt("LastUsedNotificationID"), 0);  // one message: the rotation wraps
  for (auto& line : log.lines()) EXPECT_EQ(line.find("secret-key"), std::string::npos) << line;
}

// Push ids served in bytes that are not UTF-8 went into the JSON request as they were, and the JSON
// library threw on them. They are repaired where the document is read; the request goes out.
TEST_F(HttpPushTest, PushIdsThatAreNotUtf8AreRepairedAndPosted) {
  auto* root = e.CreateObject("Framework");
  root->SetActive(false);
  auto* ad = root->AddComponent<game::AdManager>();
  ad->PackageName = "com.studio.truckgame";
  auto* nc = root->AddComponent<NotificationController>();
  nc->LocalNotifications = {"Come back"};
  nc->RewardTypeList = {NotificationController::RewardType::None};
  nc->RewardCoins = {0};
  nc->clock = [] { return kT0; };
  auto* reader = root->AddComponent<game::XMLReader>();
  root->SetActive(true);
  // Split at the underscore, the left part becomes the app id and the right part the project id.
  // The four bytes ff, fe, c3 and 80 each turn into one U+FFFD; c3 opens a two-byte sequence that
  // the underscore breaks off.
  reader->TakeMenuAdText("<games><com.studio.truckgame mimg=\"\" linkto=\"\" MgLink=\"\" exitLink=\"\" "
                         "pushids=\"\xff\xfe-app\xc3_12\x80\"/></games>");
  UntilPosted();
  auto got = server.received();
  ASSERT_EQ(got.size(), 1u);
  const std::string r = "\xef\xbf\xbd";
  EXPECT_EQ(Json::parse(got[0].body)["app_id"], r + r + "-app" + r);
  EXPECT_EQ(nc->GoogleProjectID, "12" + r);
  EXPECT_EQ(log.Count("not UTF-8"), 1);
}

TEST_F(NotificationTest, TestPostUsesTheRotationButLeavesTheSchedule) {
  StartAt(0);
  std::string due = Stored("NotificationTime");
  push->posted.clear();
  // The argument is in seconds from now. The test post takes message 1 and moves the index to 2,
  // as a scheduled one would.
  nc->sendTestNotification(90);
  for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60);
  ASSERT_EQ(push->posted.size(), 1u);
  EXPECT_EQ(Posted()["contents"]["en"], "Free coins inside");
  EXPECT_EQ(Posted()["send_after"], platform::FormatFull(platform::UtcWallTime(kT0).AddSeconds(90)));
  EXPECT_EQ(e.store().GetInt("LastUsedNotificationID"), 2);
  EXPECT_EQ(Stored("NotificationTime"), due);
  engine::LogCapture log;
  push->postSucceeds = false;
  nc->sendTestNotification(5);
  for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60);
  EXPECT_TRUE(log.Contains("Notification Falied to post"));
  EXPECT_EQ(e.store().GetInt("LastUsedNotificationID"), 2);
}

namespace {

// The desktop shows a kept reminder that came due at the next start of the real first scene, even
// offline (the configuration that starts the push client never arrives), and opening it pays.
TEST(DueReminderAtStart, ShowsOfflineAndItsCoinsArePaidWhenOpened) {
  engine::Engine e;
  engine::LogCapture log;
  game::GameEnums::ResetProcessState();
  NotificationController::ResetProcessState();
  e.app().SetReachabilityOverride(engine::NetworkReachability::NotReachable);
  scenes::RegisterGameScenes(e);
  e.store().SetString(game::keys::kIsGotWelcomeGift, "true");
  // No fake clock is set on the scene's objects, so the due time is counted back from the real
  // present.
  const std::string due = platform::FormatFull(platform::UtcWallTime(SystemClock::now()).AddHours(-2));
  e.store().SetString(platform::kLocalPushPendingKey,
                      R"([{"data":{"coins":"50"},"contents":{"en":"50 free coins are waiting"},)"
                      R"("include_player_ids":["p"],"send_after":")" + due + R"("}])");
  e.LoadScene(scenes::kFirstScene);
  e.ApplyPendingLoad();
  for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60);
  ASSERT_TRUE(log.Contains("No Internet Connection")) << "the configuration never arrives";
  auto* open = e.FindObject("PushBanner/Panel/OpenBtn");
  ASSERT_NE(open, nullptr) << "the due reminder shows anyway";
  // Read just before the press, so the check measures this reminder's 50 coins alone.
  const int coins = game::GameEnums::TotalCoins();
  open->GetComponent<engine::Button>()->Press();
  for (int i = 0; i < 3; ++i) e.Frame(1.0 / 60);
  EXPECT_EQ(game::GameEnums::TotalCoins(), coins + 50);
  EXPECT_TRUE(e.FindObject("CoinsAddedPopUp")->activeInHierarchy());
}

}  // namespace
