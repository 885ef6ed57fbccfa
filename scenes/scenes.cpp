/*
 * Registers the game's scenes under their names and build positions, and can open one of them
 * directly by loading the first scene beforehand.
 */
#include "scenes/scenes.h"

#include "engine/engine.h"
#include "game/promotion/ad_manager.h"
#include "scenes/front_end_scenes.h"
#include "scenes/play_scene.h"
#include "scenes/promo_scenes.h"

namespace scenes {

// Each scene's builder lives in its own file; add it here with its build position.
void RegisterGameScenes(engine::Engine& engine) {
  engine.RegisterScene(kFirstSceneName, kFirstScene, BuildFirstScene);
  engine.RegisterScene("0_MenuScene", kMenuScene, BuildMenuScene);
  engine.RegisterScene("0_LevelSelection", kLevelSelection, BuildLevelSelectionScene);
  engine.RegisterScene("0_Upgrade", kUpgrade, BuildUpgradeScene);
  engine.RegisterScene(kPlaySceneName, kPlayScene, BuildPlayScene);
  engine.RegisterScene("0_LevelComplete", kLevelComplete, BuildLevelCompleteScene);
  engine.RegisterScene("0_LevelFail", kLevelFail, BuildLevelFailScene);
  RegisterSampleScenes(engine);
}

}  // namespace scenes

namespace scenes {

void OpenSceneWithFramework(engine::Engine& engine, const std::string& name) {
  // The first load must be applied before the flag is set, as the first scene brings the framework
  // objects; the second load would otherwise be requested before they exist.
  engine.LoadScene(kFirstScene);
  engine.ApplyPendingLoad();
  // Set between the two loads, so the named scene already finds the menu counted as opened.
  if (game::AdManager::instance) game::AdManager::instance->IsMenuLoaded = true;
  engine.LoadScene(name);
  engine.ApplyPendingLoad();
}

}  // namespace scenes
