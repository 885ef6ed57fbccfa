#pragma once
// The cockpit's instruments: the speedometer's and the rev counter's needles, and seven-segment
// read-outs of the speed in km/h and of the gear ("n" with the engine off, "r" in reverse, "d" and the
// gear's number going forward). On the cockpit model, so it runs only while the driver view shows.
#include <vector>

#include "engine/component.h"
#include "engine/render.h"

namespace kit {
class DriveController;
}

namespace game {

class DashboardGauges : public engine::Component {
 public:
  kit::DriveController* carController = nullptr;  // the truck's, found on the root object at start
  engine::GameObject* speedNeedle = nullptr;      // needles turn about their local z, clockwise up
  engine::GameObject* revNeedle = nullptr;
  float speedDialMax = 120;  // km/h at the end of the speedometer's scale
  float revDialMax = 3000;   // rpm at the end of the rev counter's
  float dialSweep = 270;     // degrees of a dial from its zero to its end
  // Seven renderers a digit (segments a..g): the speed's hundreds, tens and units; the gear's letter
  // and number.
  std::vector<std::vector<engine::MeshRenderer*>> speedDigits;
  std::vector<std::vector<engine::MeshRenderer*>> gearDigits;
  engine::MaterialPtr segmentOn, segmentOff;

  void Start() override;
  void Update() override;

  // Segments lit for a character: digits, 'd', 'r', 'n' and ' ' (bit i for segment a + i).
  static unsigned Segments(char c);
  // What the dashboard shows: the three speed characters then the two gear characters.
  const char* shown() const { return shown_; }

 private:
  void Show(std::vector<engine::MeshRenderer*>& digit, char c);
  char shown_[6] = "     ";
};

}  // namespace game
