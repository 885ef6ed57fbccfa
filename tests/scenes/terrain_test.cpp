// The land beside the roads: flat where the roads run, with relief away from them, the same every
// run, and solid where it rises.
#include "scenes/play/terrain.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics.h"
#include "scenes/play/build_helpers.h"

namespace {

using scenes::Route;
using scenes::Scenery;
using scenes::play::Terrain;

Route Straight() {
  Route r;
  for (int i = 0; i <= 100; ++i) {
    r.points.push_back(engine::Vec3(0, 0, 10.f * float(i)));
    r.distance.push_back(10.f * float(i));
  }
  return r;
}

TEST(Terrain, FlatAlongTheRoadRisingAwayFromItTheSameEveryTime) {
  Route road = Straight();
  for (Scenery s : {Scenery::Forest, Scenery::Snow, Scenery::Desert, Scenery::Mountain, Scenery::Coast}) {
    SCOPED_TRACE(int(s));
    Terrain a({&road}, s, 7), b({&road}, s, 7), other({&road}, s, 8);
    float relief = 0;
    bool differs = false;
    for (float z = 0; z <= 1000; z += 25) {
      for (float x : {0.f, 6.f, -12.f, 20.f}) EXPECT_EQ(a.Height(x, z), 0) << x << "," << z;  // road and shoulders
      for (float x : {-300.f, -150.f, 150.f, 300.f}) {
        EXPECT_EQ(a.Height(x, z), b.Height(x, z));
        relief = std::max(relief, std::abs(a.Height(x, z)));
        differs = differs || a.Height(x, z) != other.Height(x, z);
      }
    }
    EXPECT_GT(relief, 4) << "hills, dunes or a shore away from the road";
    EXPECT_TRUE(differs) << "another seed, other land";
    EXPECT_NEAR(a.DistanceToRoad(150, 500), 150, 8);
  }
}

TEST(Terrain, RisingGroundIsSolid) {
  engine::Engine e;
  Route road = Straight();
  Terrain t({&road}, Scenery::Mountain, 3);
  t.Build(e.CreateObject("Map"));
  e.Frame(1.0 / 60);
  // The highest of a row of points far from the road: a ray from above stops on the hill's face.
  engine::Vec3 top(0);
  for (float x = 150; x <= 350; x += 10)
    for (float z = 200; z <= 800; z += 10)
      if (t.Height(x, z) > top.y) top = engine::Vec3(x, t.Height(x, z), z);
  ASSERT_GT(top.y, 10);
  engine::RaycastHit hit;
  ASSERT_TRUE(e.physics().Raycast(top + engine::Vec3(0, 50, 0), {0, -1, 0}, &hit, 200, engine::kAllLayers));
  EXPECT_NEAR(hit.point.y, top.y, 5.0f);  // the tiles' 12 m facets cut the peak a little
  EXPECT_EQ(hit.gameObject->layer, scenes::play::kLayerTerrain);
}

}  // namespace
