#include "scenes/scenes.h"

#include "engine/engine.h"

namespace scenes {

// Each scene's builder lives in its own file; add it here with its build position.
void RegisterGameScenes(engine::Engine& engine) {}

}  // namespace scenes
