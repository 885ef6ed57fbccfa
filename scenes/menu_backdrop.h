#pragma once
// The main menu's backdrop: the player's truck with a trailer, parked on a stretch of road through
// green hills late in the afternoon, the camera slowly circling it. Built from the same models the
// road uses.
namespace engine {
class Engine;
}

namespace scenes {

void BuildMenuBackdrop(engine::Engine& e);

}  // namespace scenes
