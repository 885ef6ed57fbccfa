#pragma once
// On the chase camera: a level opens with the truck seen from ahead and to the driver's side, so the
// trailer it is to back onto shows behind it (seen from behind, the parked trailer would fill the
// bottom of the screen and its marker the top). Once the trailer is coupled, or the truck drives off
// forward, the view swings round behind the rig; a view the player picks ends it at once.
#include "engine/component.h"

namespace kit {
class ChaseCamera;
}

namespace game {

class LevelStartView : public engine::Component {
 public:
  kit::ChaseCamera* camera = nullptr;
  float startYaw = 145;      // degrees of the camera's orbit: its view looks back past the truck's side
  float startPitch = 8;      // degrees added to the framing's own pitch, to see over the cab
  float swingSpeed = 110;    // degrees per second back to behind the rig
  float driveOffKmh = 12;    // forward speed at which the truck counts as driving off

  void Start() override;
  void Update() override;
  bool done() const { return done_; }

 private:
  bool swinging_ = false, done_ = false;
};

}  // namespace game
