// The desktop push delivery and game services, on a real store file kept across two "starts".
#include <gtest/gtest.h>

#include <array>
#include <filesystem>

#include "engine/engine.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "platform/push_client.h"
#include "platform/game_services.h"
#include "platform/service_slots.h"

using namespace platform;
namespace fs = std::filesystem;

namespace {

// Keeps one store file on disk for a test and deletes it afterwards. The directory name joins the
// process id and the object's own address, so two test processes, or two of these alive together,
// do not share a file. Declare it before any engine that opens the path, so that it is destroyed
// after them.
struct TempStore {
  fs::path dir = fs::temp_directory_path() / ("truck_push_" + std::to_string(::getpid()) + "_" +
                                              std::to_string(reinterpret_cast<uintptr_t>(this)));
  TempStore() { fs::create_directories(dir); }
  ~TempStore() { fs::remove_all(dir); }
  std::string path() const { return (dir / "progress.db").string(); }
};

void Frames(engine::Engine& e, int n) {
  for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
}

const SystemClock::time_point kT0 = SystemClock::from_time_t(1551449109);  // 2019-03-01 14:05:09 UTC

}  // namespace

TEST(LocalPushClient, APendingNotificationShowsAtALaterStartAndOpensIntoTheHandler) {
  TempStore tmp;
  // The clock lambda reads this variable by reference, so assigning to it moves the client's time
  // without any waiting.
  SystemClock::time_point now = kT0;
  {
    // The first start. The engine and client die with this block, so what the later starts know
    // must have gone through the store file.
    engine::Engine e;
    e.SetStore(engine::Store::Open(tmp.path()));
    auto push = MakeLocalPushClient(e, [&] { return now; });
    InstallPushClient(e, push);
    push->StartInit("app", "sender");
    push->EndInit();
    PushIds ids;
    // The callbacks write into locals by reference, so those locals have to outlive the frames run
    // below.
    push->IdsAvailable([&](const PushIds& i) { ids = i; });
    bool ok = false;
    // The due time is exactly 48 hours after kT0: 1 March 14:05:09 to 3 March 14:05:09.
    push->PostNotification(
        R"({"data":{"coins":"50"},"contents":{"en":"Come back!"},"include_player_ids":["p"],"send_after":"Sunday, 03 March 2019 14:05:09"})",
        [&](const std::string&) { ok = true; }, nullptr);
    Frames(e, 2);
    EXPECT_TRUE(ok);
    EXPECT_EQ(ids.playerId.size(), 36u);
    EXPECT_NE(ids.pushToken, "");
    EXPECT_EQ(e.FindObject("PushBanner"), nullptr);  // not due yet
  }
  // One start an hour before the due time and one an hour after it. The 47-hour start must show
  // nothing and also leave the entry pending, or the 49-hour start would find no banner.
  for (double hours : {47.0, 49.0}) {
    now = kT0 + std::chrono::hours(int(hours));
    engine::Engine e;
    e.SetStore(engine::Store::Open(tmp.path()));
    auto push = MakeLocalPushClient(e, [&] { return now; });
    InstallPushClient(e, push);
    std::vector<PushNotification> opened;
    push->StartInit("app", "sender");
    // The handler is set before EndInit, so it is in place by the time initialisation completes
    // and the frames run.
    push->SetNotificationOpenedHandler([&](const PushNotification& n) { opened.push_back(n); });
    push->EndInit();
    Frames(e, 2);
    auto* banner = e.FindObject("PushBanner");
    if (hours < 48) {
      EXPECT_EQ(banner, nullptr);
      continue;
    }
    // Fatal on null, because the rest of the test dereferences the banner.
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->Find("Panel/Body")->GetComponent<engine::Text>()->text, "Come back!");
    {
      // The text, the Open button and the close button each keep to their own part of the panel
      // (boxes in the panel's space).
      auto box = [&](const char* path, engine::Vec2 size) {
        // The panel counts as the origin because its children's positions are relative to it. The
        // result is {min x, max x, min y, max y}: a centre at x = 10 with width 4 gives 8 and 12.
        auto at = std::string(path) == "Panel" ? engine::Vec3(0) : banner->Find(path)->localPosition();
        return std::array<float, 4>{at.x - size.x / 2, at.x + size.x / 2, at.y - size.y / 2, at.y + size.y / 2};
      };
      auto body = box("Panel/Body", banner->Find("Panel/Body")->GetComponent<engine::Text>()->size);
      auto open = box("Panel/OpenBtn", banner->Find("Panel/OpenBtn")->GetComponent<engine::Button>()->size);
      auto close = box("Panel/CloseBtn", banner->Find("Panel/CloseBtn")->GetComponent<engine::Button>()->size);
      auto panel = box("Panel", banner->Find("Panel")->GetComponent<engine::Image>()->size);
      // Index 1 is a right edge and index 0 a left one, so these two checks put body, open button
      // and close button in that order from left to right with a gap between neighbours.
      EXPECT_LT(body[1], open[0]);
      EXPECT_LT(open[1], close[0]);
      EXPECT_GE(body[0], panel[0]);
      EXPECT_LE(close[1], panel[1]);
      EXPECT_LE(close[3], panel[3]);
    }
    banner->Find("Panel/OpenBtn")->GetComponent<engine::Button>()->Press();
    Frames(e, 1);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_TRUE(opened[0].hasAdditionalData);
    EXPECT_EQ(opened[0].additionalData.at("coins"), "50");
    // The pending list is a JSON array, so "[]" means the entry is gone and a further start has
    // nothing left to show.
    EXPECT_EQ(e.store().GetString(kLocalPushPendingKey), "[]");  // delivered once
  }
}

TEST(LocalPushClient, ARequestWithoutAReadableDueTimeFails) {
  engine::Engine e;
  auto push = MakeLocalPushClient(e);
  InstallPushClient(e, push);
  std::string why;
  // The success callback is null, as only the failure path is expected: "soon" cannot be read as a
  // date. The reason's wording is left open, it just must not be empty.
  push->PostNotification(R"({"contents":{"en":"x"},"send_after":"soon"})", nullptr,
                         [&](const std::string& w) { why = w; });
  Frames(e, 1);
  EXPECT_NE(why, "");
}

TEST(LocalGameServices, SignInScoresAndScreensLiveInTheStore) {
  TempStore tmp;
  {
    engine::Engine e;
    e.SetStore(engine::Store::Open(tmp.path()));
    auto gs = MakeLocalGameServices(e);
    InstallGameServices(e, gs);
    gs->SetDefaultLeaderboard("LB");
    // Collects every answer in call order: silent sign-in false, signed-out score false, sign-in
    // true, two scores true, achievement true. Running a frame between the stages keeps that order
    // fixed.
    std::vector<bool> results;
    gs->Authenticate(true, [&](bool ok) { results.push_back(ok); });  // silent: nobody known yet
    Frames(e, 1);
    gs->ReportScore(10, "LB", [&](bool ok) { results.push_back(ok); });  // refused while signed out
    Frames(e, 1);
    gs->Authenticate(false, [&](bool ok) { results.push_back(ok); });
    Frames(e, 1);
    // 5000000000 does not fit in 32 bits, so a narrowed score would show up in the stored text.
    // The 7 that follows is accepted too, but must not replace the higher score.
    for (int64_t s : {int64_t(5000000000), int64_t(7)})
      gs->ReportScore(s, "LB", [&](bool ok) { results.push_back(ok); });
    gs->ReportProgress("ACH1", 100.0, [&](bool ok) { results.push_back(ok); });
    Frames(e, 1);
    EXPECT_EQ(results, (std::vector<bool>{false, false, true, true, true, true}));
    EXPECT_EQ(e.store().GetString(std::string(kLocalBestScorePrefix) + "LB"), "5000000000");  // the best, 64-bit
  }
  // A second start on the same file. The first engine is already destroyed, so the sign-in, score
  // and achievement seen below come from the store.
  engine::Engine e;
  e.SetStore(engine::Store::Open(tmp.path()));
  auto gs = MakeLocalGameServices(e);
  InstallGameServices(e, gs);
  gs->SetDefaultLeaderboard("LB");
  bool ok = false;
  gs->Authenticate(true, [&](bool r) { ok = r; });  // known from before: silent works
  Frames(e, 1);
  EXPECT_TRUE(ok);
  gs->ShowLeaderboardUI();
  Frames(e, 1);
  auto* page = e.FindObject("GameServicesPage");
  ASSERT_NE(page, nullptr);
  EXPECT_NE(page->Find("Line0")->GetComponent<engine::Text>()->text.find("5000000000"), std::string::npos);
  gs->ShowAchievementsUI();
  Frames(e, 1);
  // Looked up again after each show, so the checks read the page that is up now and not a pointer
  // from an earlier one.
  page = e.FindObject("GameServicesPage");
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->Find("Title")->GetComponent<engine::Text>()->text, "Achievements");
  // No names have been given yet, so the achievement's id stands in as its label.
  EXPECT_EQ(page->Find("Line0")->GetComponent<engine::Text>()->text, "Unlocked  ACH1");
  // Named achievements are listed in the game's order, locked ones too.
  gs->DescribeAchievements({{"ACH0", "Complete level 1"}, {"ACH1", "Complete level 2"}});
  gs->ShowAchievementsUI();
  Frames(e, 1);
  page = e.FindObject("GameServicesPage");
  ASSERT_NE(page, nullptr);
  // ACH0 was never reported, so it is listed as locked, and it comes first because it was
  // described first.
  EXPECT_EQ(page->Find("Line0")->GetComponent<engine::Text>()->text, "Locked    Complete level 1");
  EXPECT_EQ(page->Find("Line1")->GetComponent<engine::Text>()->text, "Unlocked  Complete level 2");
  // Two described achievements make two lines: ACH1 is not listed a second time under its id.
  EXPECT_EQ(page->Find("Line2"), nullptr);
  page->Find("CloseBtn")->GetComponent<engine::Button>()->Press();
  Frames(e, 1);
  EXPECT_EQ(e.FindObject("GameServicesPage"), nullptr);
}
