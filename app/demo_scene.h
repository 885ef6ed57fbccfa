#pragma once
// The demonstration scene "Demo" at build position 0. The program registers it before the game's
// scenes, so the game's own first scene takes position 0 as soon as one is registered; the demo then
// moves to a spare position and stays reachable by name (truckgame --scene Demo).
namespace engine {
class Engine;
}

namespace app {

inline constexpr const char* kDemoSceneName = "Demo";
inline constexpr int kDemoSpareBuildIndex = 99;

// Registers the demo at build position 0 (before the game's scenes are registered).
void RegisterDemoScene(engine::Engine& engine);
// After the game's scenes: puts the demo back at its spare position if the game took position 0.
void KeepDemoScene(engine::Engine& engine);

}  // namespace app
