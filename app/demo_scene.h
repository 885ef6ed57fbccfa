#pragma once
// The demonstration scene "Demo" at build position 0. The program registers it before the game's
// scenes, so the game's own first scene replaces it as soon as one is registered.
namespace engine {
class Engine;
}

namespace app {

inline constexpr const char* kDemoSceneName = "Demo";

void RegisterDemoScene(engine::Engine& engine);

}  // namespace app
