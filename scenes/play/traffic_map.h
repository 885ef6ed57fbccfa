#pragma once
// Traffic of a level's first map: a one-way ring road that crosses the driven route twice on its first
// straight, with a signalled junction at each crossing, the waypoint chain the traffic follows, spawn
// points, red/green signal markers kept in step with the lamps, coasting triggers before the
// junctions, and barriers outside the corners. Levels from the third on have it.
#include <vector>

#include "scenes/levels/level_data.h"

namespace engine {
class GameObject;
}

namespace scenes::play {

struct TrafficPlan {
  bool active = false;
  Route ring;            // closed: its last point is its first
  float crossAt[2] = {};  // metres along the driven route where the ring crosses it
  int vehicles = 0;
  float halfWidth = 70;  // the ring's reach either side of the route
};

// Where the traffic of the level goes (deterministic; also used to keep scenery off the ring).
TrafficPlan PlanTraffic(int level, const Route& route);
// Builds the level's traffic under its first map.
void BuildTraffic(engine::GameObject* map, const Route& route, int level);

}  // namespace scenes::play
