#pragma once
// The HUD's speedometer: the player truck's speed in km/h, its gear (N with the engine off, R in
// reverse, D and the gear's number going forward) and the engine's revs as a bar that turns red near
// the limit. Texts are written only when what they show changes.
#include "engine/component.h"
#include "engine/ui.h"

namespace kit {
class DriveController;
}

namespace game {

class Speedometer : public engine::Component {
 public:
  engine::Text* speedText = nullptr;  // "62"
  engine::Text* gearText = nullptr;   // "N", "R", "D3"
  engine::Image* revsBar = nullptr;   // filled from the left with the revs
  engine::Color revsColor{0.95f, 0.75f, 0.1f, 1};
  engine::Color redlineColor{0.82f, 0.22f, 0.2f, 1};
  float redline = 0.88f;              // share of the highest revs where the bar turns red
  // The truck read; the play scene's truck when left empty.
  kit::DriveController* truck = nullptr;

  void Update() override;

  // What the gear read-out shows for a truck: "N", "R" or "D" and the 1-based forward gear.
  static void GearName(const kit::DriveController& truck, char (&out)[8]);

 private:
  int shownSpeed_ = -1;
  char shownGear_[8] = {};
};

}  // namespace game
