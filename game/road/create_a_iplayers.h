#pragma once
// Places one randomly chosen traffic model at each spawn point of the map when the scene starts.
#include <vector>

#include "engine/component.h"

namespace game {

class MovingAICar;

class CreateAIplayers : public engine::Component {
 public:
  static CreateAIplayers* Obj;

  std::vector<engine::GameObject*> Allvehicles;        // spawn points
  std::vector<engine::GameObject*> Waypointscontainers;
  std::vector<MovingAICar*> Allmovingvehilces;

  void Start() override;
  void OnDestroy() override;
};

}  // namespace game
