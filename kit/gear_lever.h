#pragma once
// The dashboard's gear lever: a scroll bar 0..1 on the same object. Its position is
// ceil(2 x value): 0 at 0, 1 up to 0.5, 2 above. When the position changes, the active player vehicle
// goes to semi-automatic gears; position 2 selects reverse, 1 the first forward gear, 0 nothing.
#include <functional>

#include "engine/component.h"

namespace kit {

class GearLever : public engine::Component {
 public:
  int position = 0;  // last position taken
  // Set by the play scene: called with the new position after the gear change (the D/R icon).
  std::function<void(int)> onPositionChanged;

  static int PositionOf(float value);
  // Takes the lever's value (the scroll bar calls this whenever its value changes).
  void OnValueChanged(float value);
  void OnCreate() override;
};

}  // namespace kit
