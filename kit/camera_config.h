#pragma once
// Per-truck framing of the chase camera: sits on the truck's root object. With automatic on, the camera
// frames the rig from its size (ChaseCamera's frameShare and framePitch); otherwise it keeps distance and
// height, measured from the middle of the rig (the truck and whatever it pulls).
#include "engine/component.h"

namespace kit {

class CameraConfig : public engine::Component {
 public:
  bool automatic = true;
  float distance = 12;  // m behind the rig's middle in third-person
  float height = 4;     // m above it
};

}  // namespace kit
