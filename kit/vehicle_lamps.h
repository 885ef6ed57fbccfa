#pragma once
// The lamps of a truck or trailer, lit from its drive controller's dashboard state: headlamps with the
// lights, tail lamps dim with the lights and bright while braking, each side's indicators blinking
// (0.35 s on, 0.35 s off, as the dashboard's arrows) when that side or the hazards are on. Each lamp
// group is a renderer with a material of its own, whose emission this sets.
#include "engine/component.h"
#include "engine/render.h"

namespace kit {

class DriveController;

class VehicleLamps : public engine::Component {
 public:
  engine::MeshRenderer* head = nullptr;
  engine::MeshRenderer* tail = nullptr;
  engine::MeshRenderer* left = nullptr;
  engine::MeshRenderer* right = nullptr;
  // The controller whose state the lamps show; when unset, the one on this object, else the active
  // player vehicle (a trailer's lamps follow the truck that pulls it).
  DriveController* controller = nullptr;

  void LateUpdate() override;

 private:
  static void Light(engine::MeshRenderer* r, float level, engine::Color glow);
};

}  // namespace kit
