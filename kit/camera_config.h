#pragma once
// Per-truck framing of the chase camera: sits on the truck's root object. With automatic on, the camera
// frames the truck from its size; otherwise it keeps distance and height.
#include "engine/component.h"

namespace kit {

class CameraConfig : public engine::Component {
 public:
  bool automatic = true;
  float distance = 12;  // m behind the truck in third-person
  float height = 4;     // m above it
};

}  // namespace kit
