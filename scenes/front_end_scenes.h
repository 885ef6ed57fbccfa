#pragma once
// The front-end scenes: menu, level selection, garage, level complete and level fail.
namespace engine {
class Engine;
}

namespace scenes {

// Which garage page "0_Upgrade" holds: the showroom (default) or the camera tour.
struct UpgradeSceneSettings {
  static inline bool cameraTour = false;
};

void BuildMenuScene(engine::Engine& e);
void BuildLevelSelectionScene(engine::Engine& e);
void BuildUpgradeScene(engine::Engine& e);
void BuildLevelCompleteScene(engine::Engine& e);
void BuildLevelFailScene(engine::Engine& e);

}  // namespace scenes
