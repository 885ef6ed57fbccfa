// Every button of every shipped scene plays the click sound once, shown pages and hidden ones alike.
#include <set>
#include <string>
#include <vector>

#include "game/core/sound_manager.h"
#include "promotion/promo_fixture.h"

namespace promo_test {
namespace {

// Buttons that stay silent on purpose: the pause page's (its design keeps the paused game quiet), the
// horn (its own sound is the answer), and the platform's overlays (an advertisement, a web page).
bool SilentByDesign(const std::string& handler) {
  for (const char* prefix : {"PausePage.", "AdOverlay.", "NativeBridgeHost."})
    if (handler.rfind(prefix, 0) == 0) return true;
  return handler == "GameManager.HornbtnClicked";
}

TEST_F(PromoTest, EveryButtonOfTheShippedScenesClicks) {
  BootQuiet();
  std::set<std::string> silent;
  int checked = 0;
  for (const char* scene : {"0_MenuScene", "0_LevelSelection", "0_Upgrade", scenes::kPlaySceneName,
                            "0_LevelComplete", "0_LevelFail", "MenuSample", "LevelSelectionSample", "UpgradeSample",
                            "InGameSample"}) {
    engine.LoadScene(scene);
    engine.ApplyPendingLoad();
    Frame();
    std::vector<engine::Button*> buttons;
    engine.ForEachObject([&](engine::GameObject* o) {
      for (auto* b : o->GetComponents<engine::Button>())
        if (!b->handler.empty() && !SilentByDesign(b->handler)) buttons.push_back(b);
    });
    for (auto* b : buttons) {
      auto* click = game::Sound_Manager::_instance->Sound_Button;
      const int before = click->playCount();
      b->Click();  // hidden ones too: each is shown at some point
      ++checked;
      if (click->playCount() != before + 1) silent.insert(std::string(scene) + ": " + b->handler + (b->argument.empty() ? "" : " " + b->argument));
    }
  }
  EXPECT_GT(checked, 50);
  EXPECT_TRUE(silent.empty()) << [&] {
    std::string s = "not one click:";
    for (auto& h : silent) s += "\n  " + h;
    return s;
  }();
}

}  // namespace
}  // namespace promo_test
