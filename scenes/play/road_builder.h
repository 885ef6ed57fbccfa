#pragma once
// Roads laid along a driven line: the level's route and the traffic's ring are both built here, one
// solid box on the road layer per straight run of the line (the line's rounded corners are runs of a
// few metres), with painted edge lines where a road asks for them.
#include <string>
#include <vector>

#include "scenes/levels/level_data.h"
#include "scenes/play/build_helpers.h"

namespace scenes::play {

// One straight run of a line, from a to b.
struct RoadRun {
  Vec3 a, b;
};

// The line's straight runs, merged so that a straight is one run; leadIn and runOut add a run of that
// length before the first point and after the last, along the line's heading there.
std::vector<RoadRun> StraightRuns(const Route& line, float leadIn = 0, float runOut = 0);

struct RoadStyle {
  std::string pieceName;  // pieces are named pieceName1, pieceName2, ...
  float halfWidth = kRoadHalfWidth;
  float top = 0.02f;       // height of the surface
  bool edgeLines = false;  // painted edges on runs longer than 8 m, named EdgeL<i> and EdgeR<i>
};

// Builds the road as the object `name` under parent, one piece per run.
GameObject* BuildRoad(GameObject* parent, const std::string& name, const std::vector<RoadRun>& runs,
                      const RoadStyle& style);

// Right of a horizontal heading (y up).
inline Vec3 RightOf(Vec3 heading) { return Vec3(heading.z, 0, -heading.x); }

}  // namespace scenes::play
