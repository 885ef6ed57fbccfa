#pragma once
// A headless game with the first scene's framework objects on scripted fake networks and the overlay
// bridge host, a fresh in-memory store and the network reachable.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/promotion/ad_controller.h"
#include "game/promotion/ad_manager.h"
#include "platform/ad_services.h"
#include "platform/game_services.h"
#include "platform/native_bridge_host.h"
#include "platform/push_client.h"
#include "platform/service_slots.h"
#include "platform/web_client.h"
#include "platform/service_slots.h"
#include "platform/web_client.h"
#include "scenes/promo_scenes.h"
#include "scenes/scenes.h"
#include "support/fake_ad_network1.h"
#include "support/fake_ad_network2.h"
#include "support/fake_ad_network3.h"
#include "support/fake_game_services.h"
#include "support/fake_push_client.h"
#include "support/fake_web_client.h"

namespace promo_test {

using Net1 = platform::AdNetwork1::Listener;
using Net2V = platform::Net2RewardVideo::Listener;
using ShowResult = platform::AdNetwork3::ShowResult;

class PromoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.SetStore(engine::Store::Open(":memory:"));
    SetOnline(true);
    bridge = std::make_shared<platform::NativeBridgeHost>(engine);
    platform::InstallAdServices(engine, {net1, net2, net3, bridge});
    // The configuration reader, the push client and the game services talk only to fakes: no document
    // is served, so the configuration keeps its built-in defaults unless a test sets one.
    platform::InstallWebClient(engine, web);
    platform::InstallPushClient(engine, std::make_shared<platform::FakePushClient>());
    platform::InstallGameServices(engine, games);
    // The first scene's configuration reader fetches while online: keep it off the real host.
    platform::InstallWebClient(engine, std::make_shared<platform::FakeWebClient>());
    scenes::RegisterGameScenes(engine);
  }

  void SetOnline(bool on) {
    engine.app().SetReachabilityOverride(on ? engine::NetworkReachability::ReachableViaLocalAreaNetwork
                                            : engine::NetworkReachability::NotReachable);
  }

  // Builds the first scene; with giftTaken the welcome gift was claimed in an earlier run.
  void Boot(bool giftTaken = true) {
    if (giftTaken) engine::Prefs::SetString(game::keys::kIsGotWelcomeGift, "true");
    engine.LoadScene(scenes::kFirstScene);
    engine.ApplyPendingLoad();
    Frame();
  }
  // Boots and keeps the first scene: the start-up's menu request finds the menu already counted as
  // open, so no page report interferes with the orchestrator under test.
  void BootQuiet() {
    Boot();
    ad().IsMenuLoaded = true;
  }

  void Frame() { engine.Frame(1.0 / 60); }
  void Run(double seconds) {
    for (int i = 0, n = int(seconds * 60 + 0.5); i < n; ++i) Frame();
  }
  // Presses the one shown, interactable button bound to the handler (and argument), as a tap does;
  // false when there is none or more than one.
  bool PressButton(const std::string& handler, const std::string& arg = {}) {
    engine::Button* found = nullptr;
    int n = 0;
    engine.ForEachObject([&](engine::GameObject* o) {
      for (auto* b : o->GetComponents<engine::Button>())
        if (b->handler == handler && b->argument == arg && b->isActiveAndEnabled() && b->interactable) {
          found = b;
          ++n;
        }
    });
    if (n != 1) return false;
    found->Press();
    return true;
  }

  game::AdManager& ad() { return *game::AdManager::instance; }
  game::AdController& ac() { return *game::AdController::instance; }
  int Coins() { return game::GameEnums::TotalCoins(); }

  engine::Engine engine;
  engine::LogCapture log;
  std::shared_ptr<platform::FakeAdNetwork1> net1 = std::make_shared<platform::FakeAdNetwork1>();
  std::shared_ptr<platform::FakeAdNetwork2> net2 = std::make_shared<platform::FakeAdNetwork2>();
  std::shared_ptr<platform::FakeAdNetwork3> net3 = std::make_shared<platform::FakeAdNetwork3>();
  std::shared_ptr<platform::NativeBridgeHost> bridge;
  std::shared_ptr<platform::FakeWebClient> web = std::make_shared<platform::FakeWebClient>();
  std::shared_ptr<platform::FakeGameServices> games = std::make_shared<platform::FakeGameServices>();
};

}  // namespace promo_test
