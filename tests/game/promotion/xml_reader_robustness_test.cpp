// Damaged configuration documents: every document of tests/data/config, cut short and with bytes
// changed, goes through the reader; nothing may crash and a reading that reports "complete" parsed.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>

#include "engine/engine.h"
#include "game/notifications/notification_controller.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/xml_reader.h"
#include "platform/push_client.h"
#include "platform/service_slots.h"
#include "platform/web_client.h"
#include "support/fake_push_client.h"
#include "support/fake_web_client.h"

TEST(XMLReaderRobustness, DamagedDocumentsAreReadWithoutHarm) {
  engine::Engine e;
  auto web = std::make_shared<platform::FakeWebClient>();
  platform::InstallWebClient(e, web);
  platform::InstallPushClient(e, std::make_shared<platform::FakePushClient>());
  auto* root = e.CreateObject("AdManager");
  root->SetActive(false);
  auto* ad = root->AddComponent<game::AdManager>();
  ad->PackageName = "com.studio.truckgame";
  ad->IsMenuLoaded = true;
  root->AddComponent<game::NotificationController>()->LocalNotifications = {"m"};
  auto* reader = root->AddComponent<game::XMLReader>();
  root->SetActive(true);

  std::mt19937 rng(20190301);
  const std::string noise = "<>/=\"'_&;#x0 \n\t\x01\xff-9a";
  int documents = 0;
  for (auto& entry : std::filesystem::directory_iterator(std::string(TRUCK_TEST_DATA) + "/config")) {
    std::ifstream f(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    const std::string original = ss.str();
    ++documents;
    for (int round = 0; round < 60; ++round) {
      std::string text = original;
      if (round % 3 == 0) text.resize(rng() % (text.size() + 1));  // cut short
      for (int k = 0, n = 1 + int(rng() % 6); k < n && !text.empty(); ++k)
        text[rng() % text.size()] = noise[rng() % noise.size()];
      reader->TakeCommonText(text);
      EXPECT_TRUE(!reader->commonReport.complete || reader->commonReport.parsed);
      reader->TakeMenuAdText(text);
      EXPECT_TRUE(!reader->menuReport.complete || reader->menuReport.parsed);
    }
    e.Frame(1.0 / 60);  // lets the image requests the readings started finish
  }
  EXPECT_GT(documents, 20);
  // After all that, the real documents still read to the end.
  std::ifstream f(std::string(TRUCK_TEST_DATA) + "/config/allcomman.xml", std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  reader->TakeCommonText(ss.str());
  EXPECT_TRUE(reader->commonReport.complete) << reader->commonReport.stopReason;
  EXPECT_EQ(ad->RateCoins, 300);
}
