#pragma once
// Display models of the 15 garage trucks, built from procedural meshes (no physics).
#include "engine/math.h"

namespace engine {
class GameObject;
}

namespace scenes {

// A truck model named "Truck<i>" under parent at the local position, facing +z.
engine::GameObject* MakeShowroomTruck(engine::GameObject* parent, int index, engine::Vec3 localPos);

}  // namespace scenes
