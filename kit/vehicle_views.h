#pragma once
// The truck's own view operations, called by the chase camera at the end of each camera update:
// EnableDriverView in first-person mode; DisableDriverView in third-person, fixed, cinematic and top
// modes; neither in wheel and free-orbit modes. The game's truck manager derives from it.
#include "engine/component.h"

namespace kit {

class VehicleViews : public engine::Component {
 public:
  virtual void EnableDriverView() {}
  virtual void DisableDriverView() {}
};

}  // namespace kit
