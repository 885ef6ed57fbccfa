#pragma once
// The 15 levels as compiled-in data: each map's route as corner points (x, z in metres, relative to
// the map's origin), the tagged zones along it, the time limit and the scenery. The builder turns the
// corners into a smooth driven line (Route) that the road, the route map and the autopilot share.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/math.h"

namespace scenes {

struct ZoneSpec {
  const char* tag;  // trigger tag, exactly as the truck's dispatcher tests it
  float at;         // metres along the map's route
};

struct MapSpec {
  std::vector<engine::Vec2> corners;  // empty: the level has no such map
  std::vector<ZoneSpec> zones;
  const char* themeName = "";  // object name of the map's scenery; on a second map it selects the sky
};

enum class Scenery { Forest, Snow, Desert, City, Farm, Coast, Mountain, Industrial };

struct LevelSpec {
  int number;
  float timeLimit;  // seconds
  MapSpec map1;
  MapSpec map2;
  Scenery ownScenery;  // levels 11..15 carry their own; others use the shared theme
  int busyness;        // scenery props per 100 m of road
};

// Where each map's origin lies in the world: the maps never overlap.
inline constexpr float kMap2OffsetX = 6000.0f;
// Corner rounding radius of the driven line, metres.
inline constexpr float kCornerRadius = 32.0f;
// Road half width, metres.
inline constexpr float kRoadHalfWidth = 6.0f;

// Level number 1..15 -> its data.
const LevelSpec& Level(int number);
inline constexpr int kLevelCount = 15;

// The driven line of a map: points every few metres with their distance along the line.
struct Route {
  std::vector<engine::Vec3> points;  // world space, y = 0
  std::vector<float> distance;       // metres from the start, same length as points
  float length() const { return distance.empty() ? 0.f : distance.back(); }
  // World point and unit heading at s metres along the line (clamped).
  engine::Vec3 PointAt(float s) const;
  engine::Vec3 HeadingAt(float s) const;
  // The same, found from hint (the point index of an earlier, nearby ask; updated): a caller that
  // walks along the line asks many times a frame, a step or two apart.
  engine::Vec3 PointAt(float s, size_t& hint) const;
  engine::Vec3 HeadingAt(float s, size_t& hint) const;

 private:
  // The first index i >= 1 with distance[i] >= s (the last when none), searched from hint.
  size_t IndexAt(float s, size_t& hint) const;
};

// The smooth line through a map's corners, placed at the map's origin.
Route BuildRoute(const MapSpec& map, engine::Vec3 origin);
// Origin of map 1 or 2 of every level.
engine::Vec3 MapOrigin(int mapIndex);

}  // namespace scenes
