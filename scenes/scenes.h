#pragma once
// Registers every scene of the game with its build position:
// 0 first scene, 1 "0_MenuScene", 2 "0_LevelSelection", 3 "0_Upgrade", 4 the play scene,
// 5 "0_LevelComplete", 6 "0_LevelFail", then the framework's sample scenes.
#include <string>

namespace engine {
class Engine;
}

namespace scenes {

inline constexpr int kFirstScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kLevelSelection = 2;
inline constexpr int kUpgrade = 3;
inline constexpr int kPlayScene = 4;
inline constexpr int kLevelComplete = 5;
inline constexpr int kLevelFail = 6;
inline constexpr const char* kPlaySceneName = "GamePlay";

void RegisterGameScenes(engine::Engine& engine);

// Opens the named scene as the start-up would have left the game there: the first scene's persistent
// objects (the framework, the sound manager) are built first and count the menu as opened, so the
// start-up opens no menu over it. The load is applied at once.
void OpenSceneWithFramework(engine::Engine& engine, const std::string& name);

}  // namespace scenes
