#pragma once
// Display models of the 15 garage trucks: the driven trucks' own exterior models (no physics).
#include "engine/math.h"

namespace engine {
class GameObject;
}

namespace scenes {

// How far the trucks' tyres reach below the chassis centre, m.
inline constexpr float kShowroomWheelBottom = 1.25f;

// A truck model named "Truck<i>" under parent at the local position, facing +z, its tyres 1 m below
// that position.
engine::GameObject* MakeShowroomTruck(engine::GameObject* parent, int index, engine::Vec3 localPos);

}  // namespace scenes
