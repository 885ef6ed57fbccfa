// The configuration reader fed any text as the common and the category document, with the framework
// objects it fills (orchestrator, notifications, more-games strip), a web client that answers nothing
// and the real push client, which posts the push ids the documents give inside a JSON request: no
// crash, no hang, no leak, and a report that says where and why reading stopped.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/store.h"
#include "game/core/game_enums.h"
#include "game/notifications/notification_controller.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/lc_more_games.h"
#include "game/promotion/xml_reader.h"
#include "platform/push_client.h"
#include "platform/service_slots.h"
#include "platform/web_client.h"
#include "support/fake_push_client.h"
#include "support/fake_web_client.h"

namespace {

struct World {
  engine::Engine e;
  engine::LogCapture quiet;  // the reader's lines stay in memory, not on the terminal
  game::XMLReader* reader = nullptr;

  World() {
    e.SetStore(engine::Store::Open(":memory:"));
    Clients();
    e.app().SetReachabilityOverride(engine::NetworkReachability::NotReachable);
    auto* root = e.CreateObject("Framework");
    root->SetActive(false);
    auto* ad = root->AddComponent<game::AdManager>();
    ad->Game_Category = game::AdManager::GameCategory::Driving;
    ad->PackageName = "com.studio.truckgame";  // the app's own element of Driving.xml, with its push ids
    auto* nc = root->AddComponent<game::NotificationController>();
    nc->LocalNotifications = {"m"};
    nc->RewardTypeList = {game::NotificationController::RewardType::None};
    nc->RewardCoins = {0};
    e.CreateObject("LCMoreGames", root)->AddComponent<game::LCMoreGames>();
    reader = root->AddComponent<game::XMLReader>();
    root->SetActive(true);
    e.Frame(1.0 / 60);
  }

  // Fresh clients now and then: the fake keeps every request it was sent.
  void Clients() {
    auto web = std::make_shared<platform::FakeWebClient>();
    platform::InstallWebClient(e, web);
    platform::InstallPushClient(
        e, platform::MakeHttpPushClient(e, web, {"https://push.invalid/api/v1/notifications", "fuzz-key"}));
  }

  // Every reading that starts the push client schedules and posts again, as a first start does.
  void ForgetReminders() {
    game::NotificationController::ResetProcessState();
    e.store().DeleteKey(game::keys::kFirstTime);
    e.store().DeleteKey("NotificationTime");
  }
};

void CheckReport(const game::XMLReader::ReadReport& r) {
  if (!r.parsed && r.parseError.empty()) std::abort();
  if (r.parsed && !r.complete && r.stopReason.empty()) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static World* w = new World;  // one game for the whole run, as in a long session
  static int runs = 0;
  if (++runs % 256 == 0) w->Clients();
  w->ForgetReminders();
  const std::string text(reinterpret_cast<const char*>(data), size);
  w->reader->TakeCommonText(text);
  CheckReport(w->reader->commonReport);
  w->reader->TakeMenuAdText(text);
  CheckReport(w->reader->menuReport);
  // Whatever the text started (image downloads, the push client) runs and ends.
  for (int i = 0; i < 3; ++i) w->e.Frame(1.0 / 60);
  w->quiet.Clear();
  return 0;
}
