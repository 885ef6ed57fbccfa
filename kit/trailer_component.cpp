#include "kit/trailer_component.h"

namespace kit {

engine::ConfigurableJoint* TrailerComponent::joint() const { return GetComponent<engine::ConfigurableJoint>(); }
engine::Rigidbody* TrailerComponent::rigidbody() const { return GetComponent<engine::Rigidbody>(); }

bool TrailerComponent::attached() const {
  auto* j = joint();
  return j && j->connectedBody() && isActiveAndEnabled();
}

void TrailerComponent::Connect(engine::Rigidbody* truck) {
  if (auto* j = joint()) j->SetConnectedBody(truck);
}

void TrailerComponent::OnCreate() {
  // A trailer needs its joint; one with default limits is added when the template has none.
  if (!joint()) gameObject()->AddComponent<engine::ConfigurableJoint>();
}

}  // namespace kit
