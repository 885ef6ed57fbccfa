#pragma once
// The play scene: the chosen level driven with the chosen truck.
namespace engine {
class Engine;
}

namespace scenes {

void BuildPlayScene(engine::Engine& e);

}  // namespace scenes
