#pragma once
// Shared fixture of the front-end page tests: an engine with the game's scenes, a recording log, an
// optional sound manager and orchestrator, and helpers to run time and press buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/menus/level_selection.h"
#include "game/promotion/ad_manager.h"
#include "scenes/scenes.h"

namespace pagetest {

inline const char* PageName(game::PageType t) {
  switch (t) {
    case game::PageType::Menu: return "Menu";
    case game::PageType::LvlSelection: return "LvlSelection";
    case game::PageType::Upgrade: return "Upgrade";
    case game::PageType::InGame: return "InGame";
    case game::PageType::LC: return "LC";
    case game::PageType::LF: return "LF";
    case game::PageType::PreLF: return "PreLF";
  }
  return "?";
}

class PageTest : public ::testing::Test {
 protected:
  engine::Engine e;
  engine::LogCapture log;
  bool standInPlayScene = true;  // a test of the real play scene clears it in its constructor
  bool hasPlayScene = false;     // the build has the real play scene

  void SetUp() override {
    game::GameEnums::ResetProcessState();
    game::LevelSelection::levelToLoad = 0;
    scenes::RegisterGameScenes(e);
    // The play scene, as far as the front end needs it: something light to load by name.
    hasPlayScene = e.HasScene(scenes::kPlaySceneName);
    if (standInPlayScene) e.RegisterScene(scenes::kPlaySceneName, scenes::kPlayScene, [](engine::Engine& en) { en.CreateObject("Play"); });
  }

  // The orchestrator, persistent like the first scene's.
  void AddOrchestrator() {
    auto* o = e.CreateObject("AdManager");
    o->AddComponent<game::AdManager>();
    o->DontDestroyOnLoad();
  }

  // A sound manager with the sources the pages use.
  game::Sound_Manager* AddSoundManager() {
    auto* o = e.CreateObject("SoundManager");
    o->SetActive(false);
    auto src = [&](const char* name) {
      auto* c = e.CreateObject(name, o);
      auto* s = c->AddComponent<engine::AudioSource>();
      s->clip = name;
      s->loop = true;
      return s;
    };
    auto* sm = o->AddComponent<game::Sound_Manager>();
    sm->Sound_menu = src("Sound_menu");
    sm->Sound_Button = src("Sound_Button");
    sm->Sound_Win = src("Sound_Win");
    sm->Sound_Fail = src("Sound_Fail");
    o->SetActive(true);
    return sm;
  }

  void Load(const std::string& scene) {
    e.LoadScene(scene);
    e.ApplyPendingLoad();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  // Runs until the game clock reaches t seconds after `since` (frame granularity).
  void RunUntil(double since, double t) {
    while (e.time().time < since + t - 1e-9) e.Frame(1.0 / 60);
  }
  void Run(double seconds) { RunUntil(e.time().time, seconds); }

  // The active button bound to handler (and argument).
  engine::Button* Btn(const std::string& handler, const std::string& arg = {}) {
    engine::Button* found = nullptr;
    e.ForEachObject([&](engine::GameObject* o) {
      if (found || !o->activeInHierarchy()) return;
      if (auto* b = o->GetComponent<engine::Button>(); b && b->handler == handler && b->argument == arg) found = b;
    });
    return found;
  }
  void Press(const std::string& handler, const std::string& arg = {}) {
    auto* b = Btn(handler, arg);
    ASSERT_NE(b, nullptr) << "no active button " << handler << " " << arg;
    b->Press();
  }
  engine::GameObject* Obj(const std::string& path) {
    auto* o = e.FindObject(path);
    EXPECT_NE(o, nullptr) << path;
    return o;
  }
  std::string TextOf(const std::string& path) {
    auto* o = Obj(path);
    auto* t = o ? o->GetComponent<engine::Text>() : nullptr;
    return t ? t->text : "<no text>";
  }
  bool Shown(const std::string& path) {
    auto* o = Obj(path);
    return o && o->activeInHierarchy();
  }
  // Page reports heard by the orchestrator, by page type.
  int Reports(game::PageType t) const {
    return log.Count(std::string("RunActions pageType=") + PageName(t)) +
           log.Count("RunActions pageType=" + std::to_string(int(t)) + " ");
  }
};

}  // namespace pagetest
