#pragma once
// The ground of a map: flat where the roads run, rising into hills, mountains or dunes (or falling
// to lakes and the sea) away from them, by the map's scenery, from a fixed seed so every run of a
// level has the same land. Drawn as tiles of a faceted heightfield in vertex colours (grass, rock,
// snow, sand by height and slope); tiles with relief carry mesh colliders, so hills are solid.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "scenes/levels/level_data.h"

namespace engine {
class GameObject;
}

namespace scenes::play {

class Terrain {
 public:
  // Flat along `roads` (the driven line and the traffic's ring) and `margin` metres round them.
  Terrain(const std::vector<const Route*>& roads, Scenery scenery, uint32_t seed, float margin = 400);

  // The ground's height at a world point (0 along the roads; outside the map, 0).
  float Height(float x, float z) const;
  // Metres to the nearest road (from a grid of the map, to within a few metres).
  float DistanceToRoad(float x, float z) const;
  // The height of the land as its tiles draw it (flat facets between the grid's points, a little off
  // Height between them), with that facet's normal and the colour it is drawn in.
  float DrawnHeight(float x, float z, engine::Vec3* normal = nullptr, engine::Color* colour = nullptr) const;
  Scenery scenery() const { return scenery_; }
  // The land's colour at a point of the ground with normal n (before light), as its tiles are drawn.
  engine::Color ColourAt(engine::Vec3 p, engine::Vec3 n) const;
  // Where water stands (lakes, the sea), or a very low value when the map has none.
  float waterLevel() const { return water_; }

  // The tiles, the water and their colliders under parent.
  void Build(engine::GameObject* parent) const;

  // The terrain of the played level's map 1 or 2 as last built, for whatever stands on it (scenery,
  // landmarks, the shared themes); null before one is.
  static const Terrain* OfMap(int mapIndex);
  static const Terrain& SetMap(int mapIndex, std::unique_ptr<Terrain> t);

 private:
  float Relief(float x, float z) const;
  float Sample(const std::vector<float>& grid, float x, float z) const;

  Scenery scenery_;
  uint32_t seed_;
  engine::Vec3 lo_{0}, hi_{0};  // the map's extent on x/z
  float cell_ = 8;
  int nx_ = 0, nz_ = 0;
  std::vector<float> distance_;  // to the nearest road, per grid point
  float water_ = -1e9f;
};

}  // namespace scenes::play
