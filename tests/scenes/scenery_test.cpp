// Scenery beside a road: it stands on the land, keeps off the road, and what stands near the road is
// solid (a truck that leaves the road hits trees, rocks, posts and buildings).
#include "scenes/play/scenery.h"

#include <gtest/gtest.h>

#include <utility>

#include "engine/engine.h"
#include "engine/physics.h"
#include "scenes/play/terrain.h"

namespace {

using scenes::Route;
using scenes::Scenery;

Route Straight() {
  Route r;
  for (int i = 0; i <= 150; ++i) {
    r.points.push_back(engine::Vec3(0, 0, 10.f * float(i)));
    r.distance.push_back(10.f * float(i));
  }
  return r;
}

TEST(Scenery, StandsOnTheLandClearOfTheRoadSolidNearIt) {
  for (Scenery s : {Scenery::Forest, Scenery::Snow, Scenery::Desert, Scenery::City, Scenery::Farm, Scenery::Coast,
                    Scenery::Mountain, Scenery::Industrial}) {
    SCOPED_TRACE(int(s));
    engine::Engine e;
    Route road = Straight();
    scenes::play::Terrain ground({&road}, s, 5);
    auto* map = e.CreateObject("Map");
    scenes::play::BuildScenery(map, {&road}, s, 6, 11, {}, &ground);
    auto* group = map->Find("Scenery");
    ASSERT_NE(group, nullptr);
    int props = 0, near = 0, solidNear = 0;
    for (auto* p : group->children()) {
      engine::Vec3 at = p->position();
      ++props;
      EXPECT_GT(std::abs(at.x), 8.f) << p->name << " stands on the road";  // lamps stand on the verge
      if (p->name.rfind("Field", 0) == 0) continue;  // fields lie on the land by their own heights
      // On the lowest ground under its footprint (half its scale round it: no side floats on a slope;
      // buildings stretched to their size are placed at scale 1), sunk into it by no more than a
      // twentieth of its size.
      engine::Vec3 sc = p->localScale();
      float r = 0.5f * (sc.x == sc.y && sc.y == sc.z ? sc.x : 1.f), sink = 0.05f * std::max({sc.x, sc.y, sc.z, 1.f});
      float low = ground.DrawnHeight(at.x, at.z);
      for (auto [dx, dz] : {std::pair{r, 0.f}, {-r, 0.f}, {0.f, r}, {0.f, -r}}) low = std::min(low, ground.DrawnHeight(at.x + dx, at.z + dz));
      EXPECT_LE(at.y, low + 0.01f) << p->name;
      EXPECT_GE(at.y, low - sink - 0.01f) << p->name;
      if (std::abs(at.x) < 30) {
        ++near;
        solidNear += p->GetComponent<engine::BoxCollider>() != nullptr;
      }
    }
    EXPECT_GT(props, 50);
    // Bushes, snowdrifts and fences may be driven through; most of what stands near the road may not.
    if (near > 0) EXPECT_GE(float(solidNear), 0.5f * float(near)) << solidNear << " of " << near;
  }
}

// Props cast shade on the land: patches lying on the ground as it is drawn, darker than it at their
// middle and of its own colour at their rim (no ring shows round them), clear of the road.
TEST(Scenery, CastsShadeOnTheLandInTheLandsOwnColour) {
  for (Scenery s : {Scenery::Forest, Scenery::Mountain, Scenery::City}) {
    SCOPED_TRACE(int(s));
    engine::Engine e;
    Route road = Straight();
    scenes::play::Terrain ground({&road}, s, 5);
    auto* map = e.CreateObject("Map");
    scenes::play::BuildScenery(map, {&road}, s, 6, 11, {}, &ground);
    auto* shades = map->Find("SceneryShade");
    ASSERT_NE(shades, nullptr);
    size_t patches = 0;
    for (auto* o : shades->children()) {
      const auto& m = *o->GetComponent<engine::MeshRenderer>()->mesh;
      ASSERT_EQ(m.vertices.size() % 17, 0u);  // a middle and two rings of eight
      for (size_t base = 0; base < m.vertices.size(); base += 17, ++patches)
        for (size_t k = 0; k < 17; ++k) {
          engine::Vec3 p = o->TransformPoint(m.vertices[base + k]);
          engine::Color land;
          float h = ground.DrawnHeight(p.x, p.z, nullptr, &land);
          EXPECT_NEAR(p.y, h + 0.06f, 0.01f);
          EXPECT_GT(std::abs(p.x), 6.f) << "shade on the road";
          const engine::Color& c = m.colors[base + k];
          if (k == 0) EXPECT_LT(c.g, land.g * 0.7f) << "the middle is darker";
          if (k > 8) EXPECT_NEAR(c.g, land.g, 0.02f) << "the rim is the land's colour";
        }
    }
    EXPECT_GT(patches, 30u);
  }
}

}  // namespace
