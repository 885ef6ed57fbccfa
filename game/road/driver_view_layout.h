#pragma once
// Where the play screen's read-outs and buttons stand while the driver view is on. The cab's steering
// wheel and the hands on it fill the bottom middle of the screen, where the chase view keeps the
// speedometer and the engine switch, so those move to the top left (the minimap's place, which the
// driver view hides) and back again when the view changes back.
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace game {

class DriverViewLayout : public engine::Component {
 public:
  struct Move {
    engine::GameObject* object = nullptr;
    engine::Vec2 position{0};  // local canvas position in the driver view
    engine::Vec2 edges{0};     // the window edges it keeps to there (engine::Anchor)
  };
  static DriverViewLayout* instance;
  std::vector<Move> moves;  // set by the scene

  void OnCreate() override;
  void OnDestroy() override;
  // Puts every object of `moves` in its driver-view place, or back where the scene put it; repeated
  // calls for the same view change nothing.
  void Apply(bool driverView);

 private:
  struct Home {
    engine::Vec3 position;
    engine::Vec2 edges;
  };
  std::vector<Home> homes_;
  bool driverView_ = false;
};

}  // namespace game
