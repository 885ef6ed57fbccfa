#pragma once
// A signal marker of the map placed before a junction on a traffic approach: tagged "Greensignal"
// while the junction shows green to that approach and "Redsignal" otherwise, so the markers change in
// step with the lamps (traffic reads the tags; the junction publishes nothing itself).
#include "engine/component.h"

namespace game {

class TrafficSignalJunction;

class SignalMarker : public engine::Component {
 public:
  TrafficSignalJunction* junction = nullptr;
  int group = 1;  // the junction's signal group of this approach

  void OnEnable() override { Apply(); }
  void Update() override { Apply(); }

 private:
  void Apply();
};

}  // namespace game
