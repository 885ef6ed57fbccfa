#pragma once
// A soft shadow on the ground under a vehicle, fallen away from the play scene's sun: a dark quad
// with feathered edges kept flat under its owner (software rendering cannot afford a shadow map; a
// vehicle on a road is what a shadow is seen under). The shadow is an object of its own, not a part
// of the vehicle's model: it shows while its owner is active.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {
class GameObject;
}

namespace scenes::play {

// The play scene's sun (the Light's Euler angles) and the way its light travels.
inline constexpr engine::Vec3 kSunEuler{50, 30, 0};
engine::Vec3 SunDirection();

class GroundShadow : public engine::Component {
 public:
  float rideHeight = 0;  // the owner's origin above the ground it stands on
  float height = 2;      // how tall the body that casts it stands
  engine::Vec3 centre{0};  // the footprint's centre in the owner's space
  engine::GameObject* blob = nullptr;

  void LateUpdate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  ~GroundShadow() override;

  // Adds the shadow of a body `width` by `length` (centred at `centre`, owner-local) standing
  // `height` tall, its owner's origin `rideHeight` above the ground.
  static GroundShadow* Add(engine::GameObject* owner, float width, float length, engine::Vec3 centre,
                           float rideHeight, float height);
};

}  // namespace scenes::play
