#pragma once
// The joint that holds one body to another.
#include "engine/component.h"
#include "engine/math.h"

namespace engine {

class Rigidbody;

// Holds its body to the connected body (or to the world when there is none): the anchors coincide
// (linear motion locked) and each rotation axis is free or limited to +-limit degrees. The connected
// anchor is taken from the current relative pose whenever the connected body changes. An unconnected
// joint holds nothing (the body moves freely), so clearing the connected body frees the body.
class ConfigurableJoint : public Component {
 public:
  Vec3 anchor{0};          // in this object's local space
  float yawLimit = 70;     // about the local y axis, degrees; >= 180 is free
  float pitchLimit = 15;   // about the local x axis
  float rollLimit = 8;     // about the local z axis
  bool enableCollision = false;  // whether the two bodies collide with each other

  ~ConfigurableJoint() override;
  Rigidbody* connectedBody() const { return connected_; }
  // Connects at the current relative pose; nullptr frees the body.
  void SetConnectedBody(Rigidbody* body);

  void OnEnable() override;
  void OnDisable() override;

  struct Internal;
  Internal* internal_ = nullptr;
  bool dirty_ = false;

 private:
  Rigidbody* connected_ = nullptr;
};

}  // namespace engine
