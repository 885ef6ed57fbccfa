// Reading the configuration documents at start-up: XML parsing alone, and the game's full reading of
// the common and category documents into the orchestrator.
#include <benchmark/benchmark.h>

#include <fstream>
#include <sstream>

#include "engine/engine.h"
#include "game/notifications/notification_controller.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/xml_reader.h"
#include "platform/push_client.h"
#include "platform/service_slots.h"
#include "platform/web_client.h"
#include "platform/xml_document.h"
#include "support/fake_push_client.h"
#include "support/fake_web_client.h"

namespace {

// Reads the whole file unchanged, in binary mode. A file that cannot be opened gives an empty
// string, not an error.
std::string Doc(const char* name) {
  std::ifstream f(std::string(TRUCK_SOURCE_DIR) + "/tests/data/config/" + name, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}

void BM_ParseCommonDocument(benchmark::State& state) {
  std::string text = Doc("allcomman.xml");
  for (auto _ : state) {
    // A new document for each pass, so its construction and destruction are timed along with the
    // parse and no pass starts from an earlier tree.
    platform::XmlDocument doc;
    benchmark::DoNotOptimize(doc.Parse(text));
  }
  // Adds a bytes-per-second figure: 1,000 passes over a 2,000-byte text count as 2,000,000 bytes.
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(text.size()));
}
BENCHMARK(BM_ParseCommonDocument);

void BM_ReadBothDocuments(benchmark::State& state) {
  std::string common = Doc("common_no_optional.xml"), category = Doc("category_no_menu_ad.xml");
  engine::Engine e;
  platform::InstallWebClient(e, std::make_shared<platform::FakeWebClient>());
  auto push = std::make_shared<platform::FakePushClient>();
  push->ids.pushToken.clear();  // each push start asks for ids and stops there
  platform::InstallPushClient(e, push);
  auto* root = e.CreateObject("AdManager");
  // Kept inactive while the components are added and their fields filled, so the object is
  // activated only once the whole set is in place.
  root->SetActive(false);
  auto* ad = root->AddComponent<game::AdManager>();
  ad->PackageName = "com.studio.truckgame";
  ad->IsMenuLoaded = true;
  root->AddComponent<game::NotificationController>()->LocalNotifications = {"m"};
  auto* reader = root->AddComponent<game::XMLReader>();
  root->SetActive(true);
  // The same reader and managers serve every pass, so later passes read over the state left by
  // earlier ones. Poll is inside the loop, so its cost is timed too.
  for (auto _ : state) {
    reader->TakeCommonText(common);
    reader->TakeMenuAdText(category);
    push->Poll();
  }
}
BENCHMARK(BM_ReadBothDocuments);

}  // namespace

BENCHMARK_MAIN();
