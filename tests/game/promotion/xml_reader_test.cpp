// The configuration reader on real documents served by a local HTTP server: the full documents, each
// place where reading stops, the more-games image chain, the menu advertisement and network failures.
#include <gtest/gtest.h>

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/pictures.h"
#include "engine/store.h"
#include "game/notifications/notification_controller.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/lc_more_games.h"
#include "game/promotion/xml_reader.h"
#include "platform/push_client.h"
#include "platform/service_slots.h"
#include "platform/web_client.h"
#include "support/local_http_server.h"
#include "support/fake_push_client.h"

using game::AdManager;
using game::NotificationController;
using game::XMLReader;
using testsupport::LocalHttpServer;

namespace {

// Runs the configuration reader against a common document and a category document served by a
// local HTTP server, and checks which fields it fills and where it stops. Serve puts the two
// documents on the server, Build creates the framework objects with marker values and switches
// them on, which starts the fetches, and Settle runs frames until the web is quiet. Tests then
// tell values that were read from markers that were kept. A test with several rows destroys the
// old framework object and runs a frame before it builds the next one; the engine, its store and
// the server's request counts carry over.
const char* kPackage = "com.studio.truckgame";
const char* kCommonIds = "0b3c6f0e-1111-4222-8333-444455556666";
const char* kAppIds = "aaaaaaaa-bbbb-4ccc-8ddd-eeeeeeeeeeee";

// Encodes a plain w x h picture in memory; its width is what tests later use to tell one picture
// from another. The callback appends, so the encoder may hand over its output in pieces.
std::string Png(int w, int h) {
  std::vector<unsigned char> px(size_t(w * h * 4), 200);
  std::string out;
  stbi_write_png_to_func(
      [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append((char*)data, size); }, &out, w, h,
      4, px.data(), w * 4);
  return out;
}

// A missing file does not throw, it reads as empty text, hence the check here: without it a
// misspelt name would look like a fault in the reader.
std::string ReadFile(const std::string& name) {
  std::ifstream f(std::string(TRUCK_TEST_DATA) + "/config/" + name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  EXPECT_FALSE(ss.str().empty()) << name;
  return ss.str();
}

class ReaderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each path has its own width, 11 to 14 and 20 to 21, so a width found later names the picture
    // that was fetched.
    for (auto [path, w] : {std::pair{"/img/mg1.png", 11}, {"/img/mg2.png", 12}, {"/img/mg3.png", 13},
                           {"/img/mg12.png", 14}, {"/img/menuad.png", 20}, {"/img/common_menuad.png", 21}})
      server.Set(path, LocalHttpServer::Route{200, Png(w, 4), "image/png"});
    // Status and content type both claim a picture, so the failure can show up only when the bytes
    // are decoded.
    server.Set("/img/notimage.png", LocalHttpServer::Route{200, "<html>moved</html>", "image/png"});
    server.Hang("/hang");
    server.Hang("/hang/allcomman.xml");
    server.Hang("/hang/Driving.xml");
    platform::WebSettings s;
    s.totalTimeoutSeconds = 0.5;
    platform::InstallWebClient(e, platform::MakeCurlWebClient(s));
    push = std::make_shared<platform::FakePushClient>();
    platform::InstallPushClient(e, push);
    e.app().SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    // The reader opens the menu once the menu advertisement is in, so that scene has to exist.
    e.RegisterScene("0_MenuScene", 1, [](engine::Engine& en) { en.CreateObject("MenuRoot"); });
    e.store().SetString("IsGotWelcomeGift", "true");
  }

  void Serve(const std::string& common, const std::string& category) {
    auto put = [&](const std::string& path, const std::string& file) {
      // An empty name leaves the path as it is on the server, including a document set there
      // earlier.
      if (file.empty()) return;
      std::string text = ReadFile(file);
      // The documents name pictures by a marker of eight characters, replaced by this server's
      // address, which is known only at run time.
      for (size_t at; (at = text.find("{{BASE}}")) != std::string::npos;) text.replace(at, 8, server.Url(""));
      server.Set(path, text);
    };
    put("/cfg/allcomman.xml", common);
    put("/cfg/Driving.xml", category);
  }

  // The first scene's framework objects, with values that tell "read" from "kept" apart.
  void Build(std::string base = "") {
    auto* root = e.CreateObject("Framework");
    // Opening the menu scene would otherwise destroy these objects before a test has looked at
    // their fields.
    root->DontDestroyOnLoad();
    // Keeps the reader from starting while the fields below still lack their markers;
    // SetActive(true) at the end releases everything together.
    root->SetActive(false);
    ad = root->AddComponent<AdManager>();
    ad->ConfigBaseUrl = base.empty() ? server.Url("/cfg/") : base;
    ad->PackageName = kPackage;
    ad->Game_Category = AdManager::GameCategory::Driving;
    // Levels, delays, coins and links get values that differ from the ones the tests expect to be
    // read, so a marker that survives shows that its step was not reached. AdDelay and AdInPages
    // get none: tests expect the component's own 90 and 1, 0, 0, 4, 0, 6.
    ad->SharingPopInLevels = {99};
    ad->RateCoins = ad->ShareCoins = -1;
    ad->RotationAdsList = {9};
    ad->RotationVideoAdsList = {9};
    ad->RateDesc = ad->ShareDesc = "old";
    ad->LcAdDelay = ad->LfAdDelay = ad->PreLfAdDelay = ad->LsAdDelay = -1;
    ad->ShareUrl = "old";
    ad->MgImgLinkList = {"old"};
    ad->MenuAdImgLink = ad->MenuAdLinkTo = ad->MgLink = ad->ExitLink = "old";
    nc = root->AddComponent<NotificationController>();
    nc->GoogleProjectID = "old-sender";
    nc->DrivingAppId = "built-in-driving";
    nc->SenderNumber = "111111111111";
    nc->LocalNotifications = {"m"};
    nc->RewardTypeList = {NotificationController::RewardType::None};
    nc->RewardCoins = {0};
    more = e.CreateObject("LCMoreGames", root)->AddComponent<game::LCMoreGames>();  // hides itself
    reader = root->AddComponent<XMLReader>();
    root->SetActive(true);
  }

  // Frames until the predicate holds or the real-time limit passes.
  bool RunUntil(const std::function<bool()>& done, double seconds = 5) {
    auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < until) {
      e.Frame(1.0 / 60);
      if (done()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Runs until nothing is in flight on the web and a few quiet frames have passed.
  void Settle() {
    int quiet = 0;
    // Needs six quiet frames in a row, since a picture that has arrived may start the next
    // request; a pending request sets the count back to 0. RunUntil's result is dropped, so
    // running into its limit shows up in the test's own checks.
    RunUntil([&] { return platform::Web(e).pending() == 0 ? ++quiet > 5 : (quiet = 0, false); });
  }

  LocalHttpServer server;
  engine::Engine e;
  std::shared_ptr<platform::FakePushClient> push;
  AdManager* ad = nullptr;
  NotificationController* nc = nullptr;
  game::LCMoreGames* more = nullptr;
  XMLReader* reader = nullptr;
};

}  // namespace

TEST_F(ReaderTest, FullDocumentsFillEveryField) {
  Serve("allcomman.xml", "Driving.xml");
  engine::LogCapture log;
  Build();
  Settle();
  EXPECT_TRUE(reader->commonReport.complete) << reader->commonReport.stopReason;
  EXPECT_TRUE(reader->menuReport.complete) << reader->menuReport.stopReason;
  EXPECT_EQ(ad->RatingPopInLevels, (std::vector<int32_t>{2, 5, 9}));
  EXPECT_EQ(ad->SharingPopInLevels, (std::vector<int32_t>{3, 7}));
  EXPECT_EQ(ad->RateCoins, 300);
  EXPECT_EQ(ad->ShareCoins, 200);
  EXPECT_EQ(ad->RotationAdsList, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_EQ(ad->RotationVideoAdsList, (std::vector<int32_t>{2, 1, 3}));
  EXPECT_EQ(ad->RateDesc, "Enjoying the road? Rate us five stars!");
  EXPECT_EQ(ad->ShareDesc, "Share the game with your friends");
  EXPECT_EQ(ad->LcAdDelay, 1.5f);
  EXPECT_EQ(ad->LfAdDelay, 2.0f);
  EXPECT_EQ(ad->PreLfAdDelay, 0.5f);
  EXPECT_EQ(ad->LsAdDelay, 1.0f);
  EXPECT_EQ(ad->AdDelay, 45);
  // Minus the AdDelay just read, so at time 0 the last ad lies 45 seconds back.
  EXPECT_EQ(ad->LastAdShownTime, -45.0f);
  EXPECT_EQ(ad->ShareUrl, "https://example.com/s/truckgame");
  EXPECT_EQ(ad->AdInPages, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6}));
  ASSERT_EQ(ad->MgImgLinkList.size(), 3u);
  EXPECT_EQ(ad->MgImgLinkList[2], server.Url("/img/mg3.png"));
  EXPECT_EQ(ad->MgLinkToList, (std::vector<std::string>{"market://details?id=com.studio.cargo",
                                                        "market://details?id=com.studio.bus",
                                                        "market://details?id=com.studio.tractor"}));
  ASSERT_EQ(ad->MgImgList.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    ASSERT_TRUE(ad->MgImgList[size_t(i)]) << i;
    EXPECT_EQ(ad->MgImgList[size_t(i)]->width, 11 + i);
    EXPECT_EQ(ad->MgImgList[size_t(i)]->pivotX, 0);
  }
  EXPECT_TRUE(more->IsCreatedMGList);
  // The category document: the app's own child.
  EXPECT_TRUE(log.Contains("---------- found"));
  EXPECT_EQ(ad->MenuAdImgLink, server.Url("/img/menuad.png"));
  EXPECT_EQ(ad->MenuAdLinkTo, "market://details?id=com.studio.cargo");
  EXPECT_EQ(ad->MgLink, "https://example.com/moregames.html");
  EXPECT_EQ(ad->ExitLink, "https://example.com/exit.html");
  ASSERT_TRUE(ad->menuAdImg);
  EXPECT_EQ(ad->menuAdImg->width, 20);
  // The renderer finds the downloaded pictures by the names the pages draw.
  auto* pics = e.service<engine::Pictures>();
  ASSERT_NE(pics, nullptr);
  ASSERT_TRUE(pics->Find(ad->menuAdImg->name));
  // Compares addresses, not contents: the picture service points at the advertisement's own pixel
  // buffer, which therefore has to stay alive while the picture is registered.
  EXPECT_EQ(pics->Find(ad->menuAdImg->name)->rgba, ad->menuAdImg->rgba.data());
  ASSERT_TRUE(pics->Find(ad->MgImgList[2]->name));
  EXPECT_EQ(pics->Find(ad->MgImgList[2]->name)->width, 13);
  EXPECT_TRUE(log.Contains("---------- OpenMenuScene from XML Reader is Menuloaded="));
  // Both documents name push ids; whichever was read last wins, as a matching pair.
  bool common = nc->PushAppID == kCommonIds && nc->GoogleProjectID == "123456789012";
  bool app = nc->PushAppID == kAppIds && nc->GoogleProjectID == "210987654321";
  EXPECT_TRUE(common || app) << nc->PushAppID << " " << nc->GoogleProjectID;
  EXPECT_TRUE(push->started());
  EXPECT_EQ(log.Count("------------------------ loaded"), 2);
}

namespace {
// What a stopped reading must leave: the steps before the stop read, the ones after it untouched.
struct StopCase {
  const char* file;
  // 0 stands for a document from which no step is read: one that does not parse or has the wrong
  // root.
  int stopsAtStep;  // 1..10 as the reader goes; 11 = read to the end
  std::function<void(AdManager&, NotificationController&)> partial;
};
}  // namespace

TEST_F(ReaderTest, CommonDocumentStopsAtTheFirstFaultAndKeepsTheRest) {
  // Each row pairs a document with the step it stops at; partial checks what that step itself had
  // done by then, as the shared checks below leave the stopping step alone.
  const StopCase cases[] = {
      {"common_empty_rate_levels.xml", 1, [](AdManager& a, NotificationController&) {
         // Nothing was read into the rating list, and the sharing list, read after it, still has
         // its marker.
         EXPECT_TRUE(a.RatingPopInLevels.empty());
         EXPECT_EQ(a.SharingPopInLevels, std::vector<int32_t>{99});
       }},
      {"common_missing_coins.xml", 2, nullptr},
      {"common_missing_share_coins.xml", 2, [](AdManager& a, NotificationController&) { EXPECT_EQ(a.RateCoins, 300); }},
      {"common_bad_rate_coins.xml", 2, [](AdManager& a, NotificationController&) { EXPECT_EQ(a.RateCoins, -1); }},
      {"common_bad_rotation.xml", 3, [](AdManager& a, NotificationController&) {
         EXPECT_EQ(a.RotationAdsList, (std::vector<int32_t>{1, 2, 3}));
         EXPECT_EQ(a.RotationVideoAdsList, std::vector<int32_t>{2});  // emptied, refilled up to the fault
       }},
      {"common_missing_desc.xml", 5, nullptr},
      {"common_bad_delay.xml", 6, [](AdManager& a, NotificationController&) {
         // The delays are read one after another: the one before the fault is new, the faulty one
         // keeps its marker, and AdDelay keeps the component's own 90.
         EXPECT_EQ(a.LfAdDelay, 2.0f);
         EXPECT_EQ(a.PreLfAdDelay, -1.0f);
         EXPECT_EQ(a.AdDelay, 90);
       }},
      {"common_bad_addelay.xml", 6, [](AdManager& a, NotificationController&) {
         EXPECT_EQ(a.LsAdDelay, 1.0f);
         EXPECT_EQ(a.AdDelay, 90);
       }},
      {"common_missing_sharelink.xml", 7, nullptr},
      {"common_missing_pages.xml", 8, nullptr},
      {"common_pages_seven.xml", 8, [](AdManager& a, NotificationController&) {
         EXPECT_EQ(a.AdInPages, (std::array<int32_t, 6>{0, 2, 0, 4, 0, 0}));  // the first six
       }},
      {"common_notification_without_ids.xml", 9, nullptr},
      {"common_pushids_no_underscore.xml", 9, [](AdManager&, NotificationController& n) {
         EXPECT_EQ(n.PushAppID, kCommonIds);
         EXPECT_EQ(n.GoogleProjectID, "old-sender");
       }},
      {"common_malformed.xml", 0, nullptr},
      {"common_wrong_root.xml", 0, nullptr},
      {"common_no_optional.xml", 11, [](AdManager& a, NotificationController& n) {
         EXPECT_EQ(a.MgImgLinkList, std::vector<std::string>{"old"});  // no element: the list is not touched
         EXPECT_EQ(n.PushAppID, "");
       }},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (ad) {
      e.Destroy(ad->gameObject());
      e.Frame(1.0 / 60);
    }
    Serve(c.file, "");  // the category document is not found: only the common one is read
    engine::LogCapture log;
    Build();
    Settle();
    auto& r = reader->commonReport;
    EXPECT_EQ(r.complete, c.stopsAtStep == 11) << r.stopReason;
    if (c.stopsAtStep == 0) { EXPECT_EQ(r.parsed, std::string(c.file) != "common_malformed.xml"); }
    if (!r.complete && c.stopsAtStep > 0) { EXPECT_GT(r.line, 0) << r.stopReason; }
    if (std::string(c.file) == "common_malformed.xml") { EXPECT_TRUE(log.Contains("----------------Error loading :\n")); }
    EXPECT_TRUE(log.Contains("------------------------ loaded"));
    // A check with s > n applies when step n was finished, one with s < n when it was not reached.
    // For s = 3, ShareCoins is 200 and RateDesc is still old, while the two rotation lists are
    // left to partial.
    int s = c.stopsAtStep;
    // Steps wholly before the stop took their new values; steps after it kept the old ones.
    if (s > 1) { EXPECT_EQ(ad->RatingPopInLevels, (std::vector<int32_t>{2, 5, 9})); }
    if (s > 2) { EXPECT_EQ(ad->ShareCoins, 200); }
    if (s < 2) { EXPECT_EQ(ad->RateCoins, -1); }
    if (s > 3) { EXPECT_EQ(ad->RotationVideoAdsList, (std::vector<int32_t>{2, 1, 3})); }
    if (s < 3) { EXPECT_EQ(ad->RotationAdsList, std::vector<int32_t>{9}); }
    if (s > 5) { EXPECT_EQ(ad->ShareDesc, "Share the game with your friends"); }
    if (s < 5) { EXPECT_EQ(ad->RateDesc, "old"); }
    if (s > 6) { EXPECT_EQ(ad->AdDelay, 45); }
    if (s < 6) { EXPECT_EQ(ad->LcAdDelay, -1.0f); }
    if (s > 7) { EXPECT_EQ(ad->ShareUrl, "https://example.com/s/truckgame"); }
    if (s < 7) { EXPECT_EQ(ad->ShareUrl, "old"); }
    if (s > 8) { EXPECT_EQ(ad->AdInPages, (std::array<int32_t, 6>{1, 2, 3, 4, 5, 6})); }
    if (s < 8) { EXPECT_EQ(ad->AdInPages, (std::array<int32_t, 6>{1, 0, 0, 4, 0, 6})); }
    if (s > 9 && s < 11) { EXPECT_EQ(nc->PushAppID, kCommonIds); }
    if (s < 9) { EXPECT_EQ(nc->PushAppID, ""); }
    if (s < 10) { EXPECT_EQ(ad->MgImgLinkList, std::vector<std::string>{"old"}); }
    // Pictures belong to step 10, so a reading that stops earlier must not have asked for one.
    if (s < 10) { EXPECT_EQ(server.Count("/img/mg1.png"), 0); }
    if (c.partial) c.partial(*ad, *nc);
  }
}

TEST_F(ReaderTest, RotationAndPageSwitchEdgeValues) {
  Serve("common_rotation_0_2_0.xml", "");
  Build();
  Settle();
  EXPECT_EQ(ad->RotationAdsList, (std::vector<int32_t>{0, 2, 0}));
  e.Destroy(ad->gameObject());
  e.Frame(1.0 / 60);
  Serve("common_pages_0_0_0_4.xml", "");
  Build();
  Settle();
  // The document gives four positions, which replace the first four; position 0 goes from the
  // component's 1 to 0. Too few positions, unlike too many, do not stop the reading.
  EXPECT_EQ(ad->AdInPages, (std::array<int32_t, 6>{0, 0, 0, 4, 0, 6}));  // positions 4 and 5 keep theirs
  EXPECT_TRUE(reader->commonReport.complete);
}

// The rows vary addresses and links. In the first, mg1 and mg3 end up side by side and mg12 is not
// fetched; an address used twice is fetched once; with three pictures and one link only the first
// is fetched and the strip is not built; a picture that fails to decode or to arrive does not hold
// up the strip.
TEST_F(ReaderTest, MoreGamesImageChain) {
  struct Case {
    const char* file;
    std::vector<std::string> images;  // paths
    size_t links;
    std::map<std::string, int> fetches;
    bool stripBuilt;
  } cases[] = {
      {"common_images_1_3_12.xml", {"/img/mg1.png", "/img/mg3.png"}, 2, {{"/img/mg1.png", 1}, {"/img/mg3.png", 1}, {"/img/mg12.png", 0}}, true},
      {"common_images_same_address.xml", {"/img/mg1.png", "/img/mg2.png", "/img/mg1.png"}, 3, {{"/img/mg1.png", 1}, {"/img/mg2.png", 1}}, true},
      {"common_images_fewer_links.xml", {"/img/mg1.png", "/img/mg2.png", "/img/mg3.png"}, 1, {{"/img/mg1.png", 1}, {"/img/mg2.png", 0}, {"/img/mg3.png", 0}}, false},
      {"common_images_not_decoding.xml", {"/img/notimage.png", "/img/missing.png"}, 2, {{"/img/notimage.png", 1}, {"/img/missing.png", 1}}, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (ad) {
      e.Destroy(ad->gameObject());
      e.Frame(1.0 / 60);
    }
    // The server counts over the whole test, so each row subtracts what came before. Both loops
    // walk the same sorted map, which keeps k in step with the paths; the array has room for eight
    // paths and a row has three at most.
    int before[8] = {};
    int k = 0;
    for (auto& [path, n] : c.fetches) before[k++] = server.Count(path);
    Serve(c.file, "");
    Build();
    Settle();
    std::vector<std::string> expect;
    for (auto& p : c.images) expect.push_back(server.Url(p));
    EXPECT_EQ(ad->MgImgLinkList, expect);
    EXPECT_EQ(ad->MgLinkToList.size(), c.links);
    k = 0;
    for (auto& [path, n] : c.fetches) EXPECT_EQ(server.Count(path) - before[k++], n) << path;
    EXPECT_EQ(more->IsCreatedMGList, c.stripBuilt);
    if (c.stripBuilt) { EXPECT_EQ(more->MgListCount, int(c.images.size())); }
    ASSERT_EQ(ad->MgImgList.size(), c.images.size());
    // Pictures are expected only for entries that also have a link: with 3 pictures and 1 link,
    // index 0 alone.
    for (size_t i = 0; i < std::min(c.links, c.images.size()); ++i) EXPECT_TRUE(ad->MgImgList[i]) << i;
    if (std::string(c.file) == "common_images_same_address.xml") { EXPECT_EQ(ad->MgImgList[2], ad->MgImgList[0]); }
    if (std::string(c.file) == "common_images_fewer_links.xml") { EXPECT_FALSE(ad->MgImgList[1]); }
    if (std::string(c.file) == "common_images_not_decoding.xml") {
      EXPECT_EQ(ad->MgImgList[0]->width, 8);  // the placeholder picture
      EXPECT_EQ(ad->MgImgList[1]->width, 8);
    }
  }
}

// The rows show the order of reading: push ids come before the menu picture, and exitLink after
// it. Ids without an underscore stop everything that follows, while a missing exitLink leaves the
// picture address read. Push starts after a complete reading and also when the document is not XML
// at all, but not in the rows where the reading stops part way.
TEST_F(ReaderTest, CategoryDocumentCases) {
  struct Case {
    const char* file;
    bool complete;
    std::string mimg;   // expected MenuAdImgLink ("old" = not read)
    std::string exit;
    std::string appId;  // expected PushAppID
    bool pushStarted;
    bool menuAd;
  } cases[] = {
      {"Driving.xml", true, "/img/menuad.png", "https://example.com/exit.html", kAppIds, true, true},
      {"category_common_only.xml", true, "/img/common_menuad.png", "", "", true, true},
      {"category_neither.xml", false, "old", "old", "", false, false},
      {"category_pushids_no_underscore.xml", false, "old", "old", kAppIds, false, false},
      {"category_missing_exitlink.xml", false, "/img/menuad.png", "old", kAppIds, false, false},
      {"category_no_menu_ad.xml", true, "", "https://example.com/exit.html", kAppIds, true, false},
      // Fetched, but not a picture: no menu advertisement rather than a placeholder one.
      {"category_menu_ad_not_decoding.xml", true, "/img/notimage.png", "https://example.com/exit.html", kAppIds, true, false},
      {"common_malformed.xml", false, "old", "old", "", true, false},  // not XML: push starts anyway
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.file);
    if (ad) {
      e.Destroy(ad->gameObject());
      e.Frame(1.0 / 60);
    }
    // A fresh client per row, as started() would otherwise stay true from the row before.
    push = std::make_shared<platform::FakePushClient>();
    platform::InstallPushClient(e, push);
    Serve("", c.file);
    // With the common document gone, push ids can come from the category document alone.
    server.Set("/cfg/allcomman.xml", "gone", 404);
    engine::LogCapture log;
    Build();
    Settle();
    EXPECT_EQ(reader->menuReport.complete, c.complete) << reader->menuReport.stopReason;
    std::string mimg = c.mimg == "old" || c.mimg.empty() ? c.mimg : server.Url(c.mimg);
    EXPECT_EQ(ad->MenuAdImgLink, mimg);
    EXPECT_EQ(ad->ExitLink, c.exit);
    EXPECT_EQ(nc->PushAppID, c.appId);
    EXPECT_EQ(push->started(), c.pushStarted);
    if (c.pushStarted && c.appId.empty()) { EXPECT_EQ(push->appId(), "built-in-driving"); }
    EXPECT_EQ(bool(ad->menuAdImg), c.menuAd);
    if (std::string(c.file) == "category_menu_ad_not_decoding.xml") {
      EXPECT_TRUE(log.Contains("menuAd not loaded=image does not decode"));
    }
  }
}

TEST_F(ReaderTest, FetchFailuresLeaveEverythingAtItsDefaults) {
  // One mebibyte and ten bytes, 1048586, of spaces: the length has to be refused, whatever the
  // content.
  server.Set("/cfg/allcomman.xml", std::string((1 << 20) + 10, ' '));  // over the document cap
  server.Set("/cfg/Driving.xml", "gone", 404);
  struct Case {
    const char* name;
    std::string base;
    bool online;
    const char* log;
  } cases[] = {
      {"no network", "", false, "No Internet Connection to get XML data"},
      {"refused", "http://127.0.0.1:" + std::to_string(testsupport::ClosedPort()) + "/cfg/", true, "---------- error DoSomething"},
      {"never answers", server.Url("/hang/"), true, "---------- error DoSomething"},
      {"over the cap and 404", "", true, "---------- error DoSomething"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (ad) {
      e.Destroy(ad->gameObject());
      e.Frame(1.0 / 60);
    }
    if (c.online)
      e.app().SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    else
      e.app().SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    int requests = int(server.received().size());
    engine::LogCapture log;
    // An empty base makes Build use this test's server, as for the first and last rows.
    Build(c.base);
    Settle();
    // Two, because each of the two documents is fetched and fails separately.
    EXPECT_EQ(log.Count(c.log), 2);
    EXPECT_FALSE(log.Contains("------------------------ loaded"));
    EXPECT_EQ(ad->RateCoins, -1);
    EXPECT_EQ(ad->MenuAdImgLink, "old");
    EXPECT_FALSE(push->started());
    // Offline, the reader must not even try: the server's request count may not move.
    if (!c.online) { EXPECT_EQ(int(server.received().size()), requests); }
  }
}

// Texts laid out on the main thread in time that grows with their square froze the window for
// minutes. Each text a page shows is cut to what its place holds, with an ellipsis and one warning;
// an address too long to be any page's is not used.
TEST_F(ReaderTest, LongTextsAreCutToTheirPlaceAndOverlongAddressesAreNotUsed) {
  Build();
  std::string lines;
  for (int i = 0; i < 8000; ++i) lines += "line&#10;";
  const std::string longAddress = "https://example.com/" + std::string(300000, 'a');
  std::string common = ReadFile("allcomman.xml");
  // If the sample text is no longer in the document, find returns npos and replace throws, so the
  // test cannot pass on an unchanged document.
  auto replace = [](std::string& text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
  };
  replace(common, "Enjoying the road? Rate us five stars!", std::string(400000, 'W'));
  replace(common, "Share the game with your friends", lines);
  replace(common, "https://example.com/s/truckgame", longAddress);
  engine::LogCapture log;
  // Hands the text over directly. No frame runs in this test, so the fetches started by Build do
  // not change the fields meanwhile.
  reader->TakeCommonText(common);
  EXPECT_TRUE(reader->commonReport.complete) << reader->commonReport.stopReason;
  const std::string ellipsis = "\xE2\x80\xA6";
  // The ellipsis takes one of the 120 places: 119 letters and one character, which is three bytes
  // in UTF-8.
  EXPECT_EQ(ad->RateDesc, std::string(119, 'W') + ellipsis);
  EXPECT_EQ(ad->ShareDesc, "line\nline\nline" + ellipsis);
  EXPECT_EQ(ad->ShareUrl, "");
  EXPECT_EQ(ad->RateCoins, 300);  // the rest is read as ever
  // RateDesc, ShareDesc and urlFB, one warning apiece; the 300020 bytes of the address are its 20
  // leading ones and 300000 letters.
  EXPECT_EQ(log.Count("Configuration: common document: "), 3);
  EXPECT_TRUE(log.Contains("RateDesc has 400000 characters in 1 line; its pop-up shows 120 in 3 lines"));
  EXPECT_TRUE(log.Contains("ShareDesc has 40000 characters in 8001 lines"));
  EXPECT_TRUE(log.Contains("urlFB is 300020 bytes long, over the 2048 an address may have; it is not used"));

  std::string category = ReadFile("Driving.xml");
  replace(category, "https://example.com/exit.html", longAddress);
  log.Clear();
  reader->TakeMenuAdText(category);
  EXPECT_TRUE(reader->menuReport.complete) << reader->menuReport.stopReason;
  EXPECT_EQ(ad->ExitLink, "");  // the game's own exit pop-up, then
  EXPECT_EQ(ad->MgLink, "https://example.com/moregames.html");
  EXPECT_EQ(log.Count("exitLink is 300020 bytes long"), 1);
}

// Ten pictures at the pixel cap took 776 MB. Each picture is kept at the size its place shows, and
// together they stay within their total; a picture past it is not kept, with a warning.
TEST_F(ReaderTest, PicturesAreKeptAtTheSizeOfTheirPlaceAndWithinTheirTotal) {
  // Fitted into a 256 square with the proportions kept, 1000 x 800 becomes 256 x 204.8, rounded to
  // 205, and 300 x 1200 becomes 64 x 256. The menu advertisement, 2400 x 1350, shrinks by 0.8 to
  // 1920 x 1080.
  server.Set("/img/mg1.png", LocalHttpServer::Route{200, Png(1000, 800), "image/png"});
  server.Set("/img/mg2.png", LocalHttpServer::Route{200, Png(300, 1200), "image/png"});
  server.Set("/img/mg3.png", LocalHttpServer::Route{200, Png(100, 60), "image/png"});
  server.Set("/img/menuad.png", LocalHttpServer::Route{200, Png(2400, 1350), "image/png"});
  Serve("allcomman.xml", "Driving.xml");
  // Headless, a picture decodes within its frame: give the requests in flight meanwhile the usual time.
  platform::InstallWebClient(e, platform::MakeCurlWebClient());
  Build();
  ASSERT_TRUE(RunUntil([&] { return ad->menuAdImg && ad->MgImgList.size() == 3 && ad->MgImgList[2]; }, 20));
  struct Size {
    int w, h;
  };
  auto size = [](const game::PromoImagePtr& p) { return Size{p->width, p->height}; };
  EXPECT_EQ(size(ad->MgImgList[0]).w, 256);
  EXPECT_EQ(size(ad->MgImgList[0]).h, 205);
  EXPECT_EQ(size(ad->MgImgList[1]).w, 64);
  EXPECT_EQ(size(ad->MgImgList[1]).h, 256);
  EXPECT_EQ(size(ad->MgImgList[2]).w, 100);  // small pictures stay as they are
  EXPECT_EQ(size(ad->menuAdImg).w, 1920);     // the page's own size when there is no page
  EXPECT_EQ(size(ad->menuAdImg).h, 1080);
  int64_t kept = 0;
  for (auto& p : ad->MgImgList) kept += int64_t(p->rgba.size());
  EXPECT_EQ(reader->pictureBytes(), kept + int64_t(ad->menuAdImg->rgba.size()));

  // A second start whose pictures together pass the cap: the first one that does is not kept.
  e.Destroy(ad->gameObject());
  e.Frame(1.0 / 60);
  engine::LogCapture log;
  Build();
  // Set before the first frame, so it applies from the first picture on. At four bytes a pixel the
  // strip's pictures take 209920 + 65536 + 24000 = 299456 bytes, under the cap of 307200 in
  // whatever order they come. The menu advertisement needs 8294400 and cannot fit, so it is the
  // one refused.
  reader->PictureBytesCap = 300 * 1024;
  ASSERT_TRUE(RunUntil([&] { return ad->MgImgList.size() == 3 && ad->MgImgList[2]; }, 20));
  EXPECT_LE(reader->pictureBytes(), reader->PictureBytesCap);
  EXPECT_TRUE(log.Contains("not kept: the pictures from the network already take")) << "one of them was refused";
}
