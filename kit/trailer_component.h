#pragma once
// The kit's trailer: sits on the trailer body next to its Rigidbody and ConfigurableJoint. While enabled
// and connected it lets the trailer's wheels follow the pulling truck; disabling it (a parked trailer)
// holds the trailer's wheels braked. Connect/Disconnect are conveniences over the joint.
#include "engine/physics.h"

namespace kit {

class TrailerComponent : public engine::Component {
 public:
  engine::ConfigurableJoint* joint() const;
  engine::Rigidbody* rigidbody() const;
  // Whether the joint holds the trailer to a body.
  bool attached() const;
  // Connects the joint to the body at the current relative pose; nullptr disconnects.
  void Connect(engine::Rigidbody* truck);
  void Disconnect() { Connect(nullptr); }

  void OnCreate() override;
};

}  // namespace kit
