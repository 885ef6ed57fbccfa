#pragma once
// The real play scene, opened headless on one level with a fixed frame time, for scenario tests.
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/menus/level_selection.h"
#include "kit/drive_controller.h"
#include "scenes/scenes.h"

namespace leveltest {

class PlayScene {
 public:
  explicit PlayScene(int level, int truck = -1) {
    game::GameEnums::ResetProcessState();
    if (truck >= 0) game::GameEnums::currentVehicleNum = truck;
    game::LevelSelection::levelToLoad = level;
    scenes::RegisterGameScenes(e);
    e.LoadScene(scenes::kPlaySceneName);
    e.ApplyPendingLoad();
    Frames(1);  // start steps: the level, truck and trailer are set up
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  void Seconds(double s) { Frames(int(s * 60 + 0.5)); }
  game::GameManager* gm() const { return game::GameManager::instance; }
  game::LevelManager* lm() const { return game::LevelManager::instance; }
  kit::DriveController* dc() const { return gm()->myTruckController; }
  bool TruckFrozen() const { return gm()->myTruck->GetComponent<engine::Rigidbody>()->isKinematic; }
  // Clicks the one active, interactable button bound to the handler; false when there is none.
  bool Press(const std::string& handler, const std::string& arg = {}) {
    engine::Button* found = nullptr;
    int n = 0;
    e.ForEachObject([&](engine::GameObject* o) {
      if (!o->activeInHierarchy()) return;
      for (auto* b : o->GetComponents<engine::Button>())
        if (b->interactable && b->handler == handler && b->argument == arg) {
          found = b;
          ++n;
        }
    });
    if (n != 1) return false;
    found->Press();
    return true;
  }
  // A tagged trigger volume of the active level's map (the first one found).
  engine::GameObject* Zone(const std::string& tag) const {
    for (auto* o : e.FindObjectsWithTag(tag))
      if (o->GetComponent<engine::Collider>()) return o;
    return nullptr;
  }

  engine::Engine e;
};

}  // namespace leveltest
