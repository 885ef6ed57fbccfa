// The land beside the roads: a level verge, then cuttings and embankments where the land rises or
// falls, relief away from the road, the same every run; the drawn ground meets the road's edge with
// nothing over the road and no holes, and its colliders lie where it is drawn.
#include "scenes/play/terrain.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "scenes/play/build_helpers.h"

namespace {

using engine::Vec3;
using scenes::Route;
using scenes::Scenery;
using scenes::play::Terrain;
constexpr float kHalf = scenes::kRoadHalfWidth;

Route Line(std::vector<Vec3> corners) {
  Route r;
  for (size_t i = 0; i < corners.size(); ++i) {
    if (i > 0) {
      Vec3 a = corners[i - 1], b = corners[i];
      int n = std::max(1, int(glm::length(b - a) / 5));
      for (int k = 1; k <= n; ++k) {
        r.points.push_back(a + (b - a) * (float(k) / float(n)));
        r.distance.push_back(r.distance.back() + glm::length(b - a) / float(n));
      }
    } else {
      r.points.push_back(corners[0]);
      r.distance.push_back(0);
    }
  }
  return r;
}
Route Straight() { return Line({Vec3(0), Vec3(0, 0, 1000)}); }

TEST(Terrain, LevelVergeThenCuttingsAndEmbankmentsReliefAwayTheSameEveryTime) {
  Route road = Straight();
  std::map<Scenery, float> steepestCut;
  for (Scenery s : {Scenery::Forest, Scenery::Snow, Scenery::Desert, Scenery::Mountain, Scenery::Coast}) {
    SCOPED_TRACE(int(s));
    Terrain a({&road}, s, 7), b({&road}, s, 7), other({&road}, s, 8);
    float relief = 0;
    bool differs = false;
    int cuts = 0, fills = 0;
    for (float z = 0; z <= 1000; z += 10) {
      // The road and its verge are level, on both sides.
      for (float x : {0.f, kHalf, kHalf + Terrain::kVerge - 0.05f, -kHalf - Terrain::kVerge + 0.05f}) EXPECT_EQ(a.Height(x, z), 0) << x << "," << z;
      for (float side : {-1.f, 1.f}) {
        float h = a.Height(side * (kHalf + 12), z);
        cuts += h > 1.5f;
        fills += h < -1.5f;
        // A face's steepest rise, metre by metre from the ditch.
        for (float e = Terrain::kVerge + 1; e < 14; e += 1) {
          float rise = a.Height(side * (kHalf + e + 1), z) - a.Height(side * (kHalf + e), z);
          steepestCut[s] = std::max(steepestCut[s], rise);
        }
      }
      for (float x : {-300.f, -150.f, 150.f, 300.f}) {
        EXPECT_EQ(a.Height(x, z), b.Height(x, z));
        relief = std::max(relief, std::abs(a.Height(x, z)));
        differs = differs || a.Height(x, z) != other.Height(x, z);
      }
    }
    // Along a kilometre the road runs through cuttings and over embankments (the dunes are low).
    EXPECT_GT(cuts, 5);
    if (s != Scenery::Desert && s != Scenery::Mountain) EXPECT_GT(fills, 5);  // mountains are mostly cut
    EXPECT_GT(relief, 4) << "hills, dunes or a shore away from the road";
    EXPECT_TRUE(differs) << "another seed, other land";
    EXPECT_NEAR(a.DistanceToRoad(150, 500), 150, 8);
    EXPECT_NEAR(a.EdgeDistance(20, 500), 20 - kHalf, 0.01f);
  }
  // Rock stands steeper than earth, earth than sand.
  EXPECT_GT(steepestCut[Scenery::Mountain], 1.5f * steepestCut[Scenery::Forest]);
  EXPECT_GT(steepestCut[Scenery::Forest], 1.3f * steepestCut[Scenery::Desert]);
}

TEST(Terrain, PadsLevelTheGroundForALandmark) {
  Route road = Straight();
  Terrain t({&road}, Scenery::Mountain, 7, 400, {{Vec3(40, 0, 500), 15}});
  for (Vec3 d : {Vec3(0), Vec3(14, 0, 0), Vec3(0, 0, -14), Vec3(-12, 0, 6)}) EXPECT_NEAR(t.Height(40 + d.x, 500 + d.z), 0, 1e-4f);
  EXPECT_TRUE(t.OnNaturalGround(40, 500));
  EXPECT_FALSE(t.OnNaturalGround(kHalf + 1, 500)) << "the verge";
}

// The height of triangle abc over (x, z), or NaN when (x, z) lies outside it.
float TriangleTop(Vec3 a, Vec3 b, Vec3 c, float x, float z) {
  float d = (b.z - c.z) * (a.x - c.x) + (c.x - b.x) * (a.z - c.z);
  if (std::abs(d) < 1e-9f) return NAN;
  float u = ((b.z - c.z) * (x - c.x) + (c.x - b.x) * (z - c.z)) / d;
  float v = ((c.z - a.z) * (x - c.x) + (a.x - c.x) * (z - c.z)) / d;
  if (u < -1e-4f || v < -1e-4f || u + v > 1 + 1e-4f) return NAN;
  return u * a.y + v * b.y + (1 - u - v) * c.y;
}

// Every triangle the terrain draws, in world space, bucketed on x/z for lookups.
struct Drawn {
  struct Tri {
    Vec3 a, b, c;
  };
  std::map<std::pair<int, int>, std::vector<Tri>> cells;
  static std::pair<int, int> Key(float x, float z) { return {int(std::floor(x / 8)), int(std::floor(z / 8))}; }

  explicit Drawn(engine::GameObject* root) { Walk(root); }
  void Walk(engine::GameObject* o) {
    if (auto* r = o->GetComponent<engine::MeshRenderer>(); r && r->mesh && o->name.rfind("Water", 0) != 0) {
      const auto& m = *r->mesh;
      for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        Tri t{o->TransformPoint(m.vertices[m.indices[i]]), o->TransformPoint(m.vertices[m.indices[i + 1]]),
              o->TransformPoint(m.vertices[m.indices[i + 2]])};
        float x0 = std::min({t.a.x, t.b.x, t.c.x}), x1 = std::max({t.a.x, t.b.x, t.c.x});
        float z0 = std::min({t.a.z, t.b.z, t.c.z}), z1 = std::max({t.a.z, t.b.z, t.c.z});
        for (int i2 = Key(x0, 0).first; i2 <= Key(x1, 0).first; ++i2)
          for (int j = Key(0, z0).second; j <= Key(0, z1).second; ++j) cells[{i2, j}].push_back(t);
      }
    }
    for (auto* c : o->children()) Walk(c);
  }
  // The highest drawn surface over (x, z), or NaN where nothing is drawn.
  float Top(float x, float z) const {
    float best = NAN;
    auto it = cells.find(Key(x, z));
    if (it == cells.end()) return best;
    for (const Tri& t : it->second)
      if (float y = TriangleTop(t.a, t.b, t.c, x, z); !std::isnan(y) && !(y <= best)) best = y;
    return best;
  }
};

// Across the road and out to the land, along a road with a bend and round its ends: nothing is drawn
// over the road, the land meets the road's edge at its height, no hole shows anywhere, the grid does
// not break through the strips, and a ray from above stops where the ground is drawn.
TEST(Terrain, DrawnGroundMeetsTheRoadEdgeWithoutHolesAndIsSolidWhereDrawn) {
  scenes::MapSpec bent;
  bent.corners = {{0, 0}, {0, 400}, {300, 700}, {300, 1000}};
  Route road = scenes::BuildRoute(bent, Vec3(0));
  for (Scenery s : {Scenery::Forest, Scenery::Mountain, Scenery::Coast}) {
    SCOPED_TRACE(int(s));
    engine::Engine e;
    Terrain t({&road}, s, 11);
    auto* map = e.CreateObject("Map");
    t.Build(map);
    e.Frame(1.0 / 60);
    Drawn drawn(map);
    int holes = 0, overRoad = 0, offEdge = 0, offGround = 0, rayMisses = 0, rayOff = 0;
    auto check = [&](Vec3 p, float edge) {
      float top = drawn.Top(p.x, p.z);
      if (std::isnan(top)) return void(holes += edge > -0.05f);  // the road's pieces cover it
      if (edge < -0.3f) return void(overRoad += top > 0.005f);  // hidden under the road's surface
      if (edge < 0.5f) offEdge += std::abs(top) > 0.03f;
      // The strips' facets cut the corners of a face's foot and top by up to a metre.
      const float tolerance = edge < Terrain::kVerge - 0.8f ? 0.05f : 1.3f;
      offGround += std::abs(top - t.DrawnHeight(p.x, p.z)) > tolerance;
      engine::RaycastHit hit;
      if (!e.physics().Raycast(Vec3(p.x, top + 30, p.z), {0, -1, 0}, &hit, 80, engine::kAllLayers)) return void(++rayMisses);
      rayOff += std::abs(hit.point.y - top) > 0.02f;
    };
    for (float s2 = -60; s2 <= road.length() + 60; s2 += 4.9f) {
      float along = std::clamp(s2, 0.f, road.length());
      Vec3 h = road.HeadingAt(along), right(h.z, 0, -h.x), p = road.PointAt(along) + h * (s2 - along);
      for (float x = -70; x <= 70; x += 1.7f) {
        Vec3 q = p + right * x;
        check(q, t.EdgeDistance(q.x, q.z));
      }
    }
    EXPECT_EQ(holes, 0);
    EXPECT_EQ(overRoad, 0);
    EXPECT_EQ(offEdge, 0);
    EXPECT_EQ(offGround, 0);
    EXPECT_EQ(rayMisses, 0);
    EXPECT_EQ(rayOff, 0);
  }
}

// A cutting's face and an embankment's are drawn as built up to the line where they meet the land,
// along the whole road: the strips' facets do not cut that line into teeth between their sections.
// (The ditch's foot, a fixed line of every section, is left to the test above.)
TEST(Terrain, DrawnFacesMeetTheLandAlongAnEvenLine) {
  Route road = Straight();
  for (Scenery s : {Scenery::Forest, Scenery::Snow, Scenery::Mountain, Scenery::Coast}) {
    SCOPED_TRACE(int(s));
    engine::Engine e;
    Terrain t({&road}, s, 7);
    auto* map = e.CreateObject("Map");
    t.Build(map);
    Drawn drawn(map);
    float worst = 0, worstAt = 0, worstEdge = 0;
    int faces = 0;
    for (float z = 40; z <= 960; z += 2.9f)
      for (float side : {-1.f, 1.f})
        for (float edge = Terrain::kVerge + 1.3f; edge < Terrain::kStripReach - 4; edge += 0.53f) {
          const float x = side * (kHalf + edge), h = t.Height(x, z);
          // The worked ground and the land just beyond its top or foot.
          const bool near = std::abs(h - t.Natural(x, z)) > 0.05f ||
                            std::abs(t.Height(x - side * 2, z) - t.Natural(x - side * 2, z)) > 0.05f;
          if (!near) continue;
          ++faces;
          const float off = std::abs(drawn.Top(x, z) - h);
          if (off > worst) worst = off, worstAt = z, worstEdge = edge;
        }
    EXPECT_GT(faces, 300);
    EXPECT_LT(worst, 0.25f) << "metres off the built ground, at z = " << worstAt << " edge " << worstEdge;
  }
}

// The tiles' grid, sunk under the road strips, keeps the colour of the land above it: its triangles
// rise from under the strips to the land beyond them, and a lake bed's colour there showed as dark
// smears beside the snow's roads.
TEST(Terrain, GroundBesideTheStripsIsNotColouredAsALakeBed) {
  Route road = Straight();
  engine::Engine e;
  Terrain t({&road}, Scenery::Snow, 7);
  auto* map = e.CreateObject("Map");
  t.Build(map);
  int seen = 0, dark = 0;
  std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
    if (auto* r = o->GetComponent<engine::MeshRenderer>(); r && r->mesh && o->name.rfind("Tile", 0) == 0) {
      const engine::Mesh& m = *r->mesh;
      for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {  // each facet in its own colour
        const Vec3 p = o->TransformPoint((m.vertices[m.indices[i]] + m.vertices[m.indices[i + 1]] + m.vertices[m.indices[i + 2]]) / 3.f);
        if (t.EdgeDistance(p.x, p.z) > 60 || t.Height(p.x, p.z) < t.waterLevel() + 0.5f) continue;
        ++seen;
        const engine::Color c = m.colors[m.indices[i]];
        dark += c.r + c.g + c.b < 1.2f;  // the bed; steep rock is lighter
      }
    }
    for (auto* c : o->children()) walk(c);
  };
  walk(map);
  EXPECT_GT(seen, 1000);
  EXPECT_EQ(dark, 0);
}

TEST(Terrain, RisingGroundIsSolid) {
  engine::Engine e;
  Route road = Straight();
  Terrain t({&road}, Scenery::Mountain, 3);
  t.Build(e.CreateObject("Map"));
  e.Frame(1.0 / 60);
  // The highest of a row of points far from the road: a ray from above stops on the hill's face.
  Vec3 top(0);
  for (float x = 150; x <= 350; x += 10)
    for (float z = 200; z <= 800; z += 10)
      if (t.Height(x, z) > top.y) top = Vec3(x, t.Height(x, z), z);
  ASSERT_GT(top.y, 10);
  engine::RaycastHit hit;
  ASSERT_TRUE(e.physics().Raycast(top + Vec3(0, 50, 0), {0, -1, 0}, &hit, 200, engine::kAllLayers));
  EXPECT_NEAR(hit.point.y, top.y, 5.0f);  // the tiles' 12 m facets cut the peak a little
  EXPECT_EQ(hit.gameObject->layer, scenes::play::kLayerTerrain);
}

// The height of a mesh placed at `at` over (x, z), or NaN where it draws nothing.
float TopOf(const engine::Mesh& m, Vec3 at, float x, float z) {
  float best = NAN;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    float y = TriangleTop(m.vertices[m.indices[i]] + at, m.vertices[m.indices[i + 1]] + at, m.vertices[m.indices[i + 2]] + at, x, z);
    if (!std::isnan(y) && !(y <= best)) best = y;
  }
  return best;
}

// Far from the roads a tile has a coarse mesh for the distance, under three fifths of its triangles; near
// them (where the road strips cut into it) it has none. Whichever of two neighbours is drawn coarse,
// their shared edge meets at one height all along it (a crack would show the sky's ground colour
// through the hills), and the coarse land keeps close to the fine.
TEST(Terrain, FarTilesGoCoarseWithoutCracksAtTheirEdges) {
  Route road = Straight();
  engine::Engine e;
  Terrain t({&road}, Scenery::Mountain, 5);
  auto* map = e.CreateObject("Map");
  t.Build(map);
  std::map<std::pair<int, int>, engine::MeshRenderer*> tiles;  // by their centres, 120 m apart
  double off = 0;  // metres between the coarse land and the fine, summed over the samples
  int samples = 0;
  std::function<void(engine::GameObject*)> walk = [&](engine::GameObject* o) {
    if (o->name.rfind("Tile", 0) == 0)
      if (auto* r = o->GetComponent<engine::MeshRenderer>()) {
        Vec3 c = o->position();
        tiles[{int(std::lround(c.x)), int(std::lround(c.z))}] = r;
      }
    for (auto* k : o->children()) walk(k);
  };
  walk(map);
  int coarse = 0, near = 0;
  for (auto& [at, r] : tiles) {
    Vec3 c = r->gameObject()->position();
    if (t.DistanceToRoad(c.x, c.z) < 130) {
      near += r->coarseMesh != nullptr;
      continue;
    }
    if (!r->coarseMesh) continue;
    ++coarse;
    EXPECT_LT(r->coarseMesh->indices.size() * 5, r->mesh->indices.size() * 3) << c.x << "," << c.z;
    EXPECT_GT(r->coarseDistance, 300);
    for (float x = -55; x <= 55; x += 5.3f)
      for (float z = -55; z <= 55; z += 5.3f)
        if (float d = std::abs(TopOf(*r->coarseMesh, c, c.x + x, c.z + z) - TopOf(*r->mesh, c, c.x + x, c.z + z)); d >= 0) {
          off += d;
          ++samples;
        }
  }
  EXPECT_GT(coarse, 20);
  EXPECT_EQ(near, 0);
  EXPECT_LT(off / std::max(samples, 1), 1.0) << "the coarse land strays from the fine";
  int cracks = 0, edges = 0;
  for (auto& [at, r] : tiles)
    for (auto [dx, dz] : {std::pair{120, 0}, std::pair{0, 120}}) {
      auto other = tiles.find({at.first + dx, at.second + dz});
      if (other == tiles.end() || (!r->coarseMesh && !other->second->coarseMesh)) continue;
      ++edges;
      Vec3 a = r->gameObject()->position(), b = other->second->gameObject()->position();
      for (const auto* ma : {r->mesh.get(), r->coarseMesh.get()})
        for (const auto* mb : {other->second->mesh.get(), other->second->coarseMesh.get()}) {
          if (!ma || !mb) continue;
          // Along the shared edge, between the grid's points as well as on them.
          for (float s = -59.5f; s <= 59.5f; s += 1.7f) {
            float x = dx ? a.x + 60 : a.x + s, z = dx ? a.z + s : a.z + 60;
            float ha = TopOf(*ma, a, x, z), hb = TopOf(*mb, b, x, z);
            cracks += !(std::abs(ha - hb) < 0.01f);
          }
        }
    }
  EXPECT_GT(edges, 20);
  EXPECT_EQ(cracks, 0);
}

}  // namespace
