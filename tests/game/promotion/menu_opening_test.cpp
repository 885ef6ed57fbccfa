// The game's first scene against a local configuration host: the menu opens as soon as the menu
// advertisement arrives, after the 8 s fallback when it does not, and never over the welcome gift.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "engine/launch_settings.h"
#include "engine/log.h"
#include "engine/store.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/welcome_gift_page.h"
#include "platform/ad_services.h"
#include "platform/native_bridge_host.h"
#include "platform/push_client.h"
#include "platform/service_slots.h"
#include "platform/web_client.h"
#include "scenes/publisher_settings.h"
#include "scenes/scenes.h"
#include "support/local_http_server.h"
#include "support/fake_ad_network1.h"
#include "support/fake_ad_network2.h"
#include "support/fake_ad_network3.h"
#include "support/fake_push_client.h"

namespace {

// The smallest PNG: one white pixel.
const unsigned char kPixel[] = {0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48,
                                0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x02, 0x00, 0x00,
                                0x00, 0x90, 0x77, 0x53, 0xde, 0x00, 0x00, 0x00, 0x0c, 0x49, 0x44, 0x41, 0x54, 0x08,
                                0xd7, 0x63, 0xf8, 0xff, 0xff, 0x3f, 0x00, 0x05, 0xfe, 0x02, 0xfe, 0xdc, 0xcc, 0x59,
                                0xe7, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

class MenuOpeningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    server.Set("/img/menuad.png", testsupport::LocalHttpServer::Route{200, std::string((const char*)kPixel, sizeof kPixel), "image/png"});
    server.Hang("/hang");
    server.Set("/cfg/allcomman.xml", Doc("allcomman.xml"));
    engine::Launch().configBase = server.Url("/cfg/");
    e.SetStore(engine::Store::Open(":memory:"));
    e.app().SetReachabilityOverride(engine::NetworkReachability::ReachableViaLocalAreaNetwork);
    platform::InstallAdServices(e, {std::make_shared<platform::FakeAdNetwork1>(),
                                    std::make_shared<platform::FakeAdNetwork2>(),
                                    std::make_shared<platform::FakeAdNetwork3>(),
                                    std::make_shared<platform::NativeBridgeHost>(e)});
    platform::WebSettings s;
    s.totalTimeoutSeconds = 0.5;
    platform::InstallWebClient(e, platform::MakeCurlWebClient(s));
    platform::InstallPushClient(e, std::make_shared<platform::FakePushClient>());
    scenes::RegisterGameScenes(e);
  }
  void TearDown() override { engine::Launch().configBase.clear(); }

  std::string Doc(const std::string& name) {
    std::ifstream f(std::string(TRUCK_TEST_DATA) + "/config/" + name, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    std::string text = ss.str();
    for (size_t at; (at = text.find("{{BASE}}")) != std::string::npos;) text.replace(at, 8, server.Url(""));
    // The game's own package gets the app element of the test document.
    const std::string own = scenes::Publisher().packageName;
    for (size_t at = 0; (at = text.find("com.studio.truckgame", at)) != std::string::npos; at += own.size())
      text.replace(at, 20, own);
    return text;
  }

  void Boot(const std::string& category, bool giftTaken) {
    server.Set("/cfg/Driving.xml", Doc(category));
    if (giftTaken) e.store().SetString("IsGotWelcomeGift", "true");
    e.LoadScene(scenes::kFirstScene);
    e.ApplyPendingLoad();
  }

  // Game seconds until the menu scene is open, or -1 within the limit. Paced frames take at least a
  // sixtieth of a second of real time, so the game clock cannot outrun a fetch on a slow machine.
  double SecondsToMenu(double limit, bool paced) {
    while (e.time().time < limit) {
      auto next = std::chrono::steady_clock::now() + std::chrono::microseconds(paced ? 16667 : 300);
      e.Frame(1.0 / 60);
      if (e.activeSceneIndex() == scenes::kMenuScene) return e.time().time;
      std::this_thread::sleep_until(next);
    }
    return -1;
  }
  // Frames until the log holds the text (bounded in real time).
  bool RunUntilLogged(const char* text) {
    auto until = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!log.Contains(text) && std::chrono::steady_clock::now() < until) {
      e.Frame(1.0 / 60);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return log.Contains(text);
  }

  testsupport::LocalHttpServer server;
  engine::Engine e;
  engine::LogCapture log;
};

}  // namespace

TEST_F(MenuOpeningTest, OpensAtOnceWhenTheMenuAdvertisementArrivesInTime) {
  Boot("Driving.xml", true);
  double t = SecondsToMenu(10, true);
  EXPECT_GT(t, 0);
  EXPECT_LT(t, 2.0);
  EXPECT_TRUE(log.Contains("---------- OpenMenuScene from XML Reader is Menuloaded=False"));
  EXPECT_TRUE(log.Contains("-------- CallToOpenMenuScene IsFromXml=True"));
  ASSERT_TRUE(game::AdManager::instance->menuAdImg);
  EXPECT_EQ(game::AdManager::instance->menuAdImg->width, 1);
}

TEST_F(MenuOpeningTest, OpensAfterEightSecondsWhenItDoesNot) {
  Boot("category_menu_ad_hangs.xml", true);
  double t = SecondsToMenu(10, false);
  EXPECT_NEAR(t, 8.0, 0.05);
  EXPECT_TRUE(RunUntilLogged("menuAd not loaded="));  // the fetch times out in its own time
  EXPECT_TRUE(log.Contains("-------- CallToOpenMenuScene IsFromXml=False"));
  EXPECT_FALSE(game::AdManager::instance->menuAdImg);
}

TEST_F(MenuOpeningTest, NotWhileTheWelcomeGiftShows) {
  Boot("Driving.xml", false);
  ASSERT_TRUE(RunUntilLogged("---------- OpenMenuScene from XML Reader"));
  EXPECT_EQ(SecondsToMenu(e.time().time + 10, false), -1);
  EXPECT_TRUE(game::WelcomeGiftPage::instance->showing());
  EXPECT_FALSE(log.Contains("CallToOpenMenuScene"));
}
