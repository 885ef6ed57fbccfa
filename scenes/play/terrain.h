#pragma once
// The ground of a map: the roads run level at height 0 on a gravel verge, and the land beside them is
// cut or filled to meet the lie of the land: a cutting with a ditch where the land rises, an embankment
// where it falls, then hills, mountains or dunes (or lakes and the sea) away from them, by the map's
// scenery, from a fixed seed so every run of a level has the same land. Pads level the ground where
// a landmark stands. Drawn as tiles of a faceted heightfield in vertex colours (grass, rock, snow,
// sand by height and slope) and, along each road, a finer strip that carries the road's cross-section
// (earthworks.*); both carry mesh colliders matching what they draw.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math.h"
#include "engine/render.h"
#include "scenes/levels/level_data.h"

namespace engine {
class GameObject;
}

namespace scenes::play {

// Levelled ground round a landmark, blended into the land round it over `blend` metres.
struct Pad {
  engine::Vec3 centre;
  float radius;
  float blend = 22;
};

class Terrain {
 public:
  // Roads of kRoadHalfWidth along `roads` (the driven line and the traffic's ring), the land `margin`
  // metres round them.
  Terrain(const std::vector<const Route*>& roads, Scenery scenery, uint32_t seed, float margin = 400,
          std::vector<Pad> pads = {});

  // The ground's height at a world point as built: 0 on the roads and their verges, the cuttings'
  // ditches and faces, the embankments' slopes, then the land (outside the map, 0).
  float Height(float x, float z) const;
  // The height at a point taken as `edge` metres beyond the nearest road's edge.
  float HeightAtEdge(float x, float z, float edge) const;
  // The lie of the land before the roads were built (with the pads levelled).
  float Natural(float x, float z) const;
  // Metres to the nearest road's centre line (from a grid of the map, to within a few metres).
  float DistanceToRoad(float x, float z) const;
  // Metres beyond the nearest road's edge (negative on the road), exact near the roads.
  float EdgeDistance(float x, float z) const;
  // Metres beyond the road's edge, along a section of the road from `origin` on its centre line by
  // `dir` a metre, where the built ground last leaves the land within `reach`: the top of a cutting's
  // face or the foot of an embankment's (the ditch's foot when nothing is built beyond it).
  float FaceEnd(engine::Vec3 origin, engine::Vec3 dir, float reach) const;
  // True where the land lies as it was: not a road, a verge, a ditch or a cutting's or embankment's face.
  bool OnNaturalGround(float x, float z) const;
  // The height of the land as drawn (flat facets between the grid's points or the road strips' points,
  // a little off Height between them), with that facet's normal and the colour it is drawn in.
  float DrawnHeight(float x, float z, engine::Vec3* normal = nullptr, engine::Color* colour = nullptr) const;
  Scenery scenery() const { return scenery_; }
  // The land's colour at a point of the ground with normal n (before light), as its tiles are drawn.
  engine::Color ColourAt(engine::Vec3 p, engine::Vec3 n) const;
  // The colour of the ground drawn by the road strips at p: the verge's gravel, the ditch, a cutting's
  // face (earth, or rock on mountains and in the snow), an embankment's, or the land's own.
  engine::Color StripColour(engine::Vec3 p, engine::Vec3 n) const;
  // Where water stands (lakes, the sea), or a very low value when the map has none.
  float waterLevel() const { return water_; }
  // The roads' centre lines as built on.
  const std::vector<std::vector<engine::Vec3>>& lines() const { return lines_; }

  // The road's cross-section: how far the flat verge reaches beyond the road's edge, and how far
  // the strips drawn along the roads reach (the tiles' grid lies under them within it).
  static constexpr float kVerge = 2.8f;
  static constexpr float kStripReach = 31;
  static constexpr float kDive = 3, kDiveDepth = 2.5f;  // how far beyond it, and how deep, they dive

  // The tiles, the road strips, the water and their colliders under parent.
  void Build(engine::GameObject* parent) const;

  // The terrain of the played level's map 1 or 2 as last built, for whatever stands on it (scenery,
  // landmarks, the shared themes); null before one is.
  static const Terrain* OfMap(int mapIndex);
  static const Terrain& SetMap(int mapIndex, std::unique_ptr<Terrain> t);

  // The height the tiles' grid takes at a point: the ground, sunk under the road strips.
  float GridHeight(float x, float z) const;

 private:
  float Relief(float x, float z) const;
  float NearRelief(float x, float z) const;
  float Sample(const std::vector<float>& grid, float x, float z) const;
  float Section(float edge, float natural) const;
  // A tile's mesh without the triangles the road strips cover; `solid` marks those that need colliders.
  // Whether the road strips may cover some of the tile centred here.
  bool NearStrips(engine::Vec3 centre) const;
  engine::Mesh LeaveToStrips(engine::Mesh&& m, engine::Vec3 centre, std::vector<bool>* solid) const;

  Scenery scenery_;
  uint32_t seed_;
  std::vector<std::vector<engine::Vec3>> lines_;
  std::vector<Pad> pads_;
  engine::Vec3 lo_{0}, hi_{0};  // the map's extent on x/z
  float cell_ = 8;
  int nx_ = 0, nz_ = 0;
  std::vector<float> distance_;  // to the nearest road, per grid point
  float water_ = -1e9f;
  // The roads' segments in buckets, for exact distances near them.
  struct Segment {
    engine::Vec2 a, b;
  };
  std::vector<Segment> segments_;
  std::vector<std::vector<uint32_t>> buckets_;
  int bx_ = 0, bz_ = 0;
};

}  // namespace scenes::play
