// Props that must read as what they are from the play camera: the run-off barriers outside the
// traffic ring's corners as a red and white board standing as tall as the collider that stops a
// vehicle, not a flat red slab; a snowbank as snow piled up, not a white slab.
#include "scenes/art/props.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <tuple>

namespace {

TEST(Props, RunOffBarrierStandsAsTallAsItsColliderInRedAndWhite) {
  auto mesh = scenes::art::RunOffBarrier(8).mesh;
  ASSERT_TRUE(mesh);
  engine::Vec3 lo(1e9f), hi(-1e9f);
  for (auto v : mesh->vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
  EXPECT_NEAR(lo.y, 0, 0.01f);
  EXPECT_NEAR(hi.y, 1.2f, 0.01f);
  EXPECT_NEAR(hi.x - lo.x, 8, 0.01f);
  EXPECT_LE(hi.z - lo.z, 1.f);
  std::set<std::tuple<int, int, int>> colours;
  for (auto c : mesh->colors) colours.insert({int(c.r * 10), int(c.g * 10), int(c.b * 10)});
  EXPECT_TRUE(colours.count({8, 1, 1})) << "no red";
  EXPECT_TRUE(colours.count({9, 9, 9})) << "no white";
}

// A drift's top is rounded and uneven (little of it near its highest point, where a slab's flat top
// would all be), it runs into the ground, and its flanks are shaded apart from its sunlit top.
TEST(Props, SnowbankIsARoundedUnevenShadedDrift) {
  for (int variant : {0, 1, 2, 5}) {
    SCOPED_TRACE(variant);
    auto mesh = scenes::art::Snowbank(variant).mesh;
    ASSERT_TRUE(mesh);
    float lo = 1e9f, hi = -1e9f, dimmest = 1e9f, brightest = -1e9f;
    for (auto v : mesh->vertices) lo = std::min(lo, v.y), hi = std::max(hi, v.y);
    int above = 0, nearTop = 0;
    for (auto v : mesh->vertices)
      if (v.y > 0.05f) ++above, nearTop += v.y > hi - 0.1f;
    for (auto c : mesh->colors) dimmest = std::min(dimmest, c.r + c.g + c.b), brightest = std::max(brightest, c.r + c.g + c.b);
    EXPECT_LT(lo, 0);
    EXPECT_GT(hi, 0.7f);
    EXPECT_LT(hi, 1.8f);
    ASSERT_GT(above, 0);
    EXPECT_LT(float(nearTop) / float(above), 0.1f) << nearTop << " of " << above << " near the top";
    EXPECT_GT(brightest - dimmest, 0.2f) << "one flat colour";
  }
}

// The far look of the props turned on a lathe (trees, cacti): the same shape in fewer triangles, as
// tall and about as wide.
TEST(Props, CoarseMeshesKeepTheShapeInFewerTriangles) {
  using namespace scenes::art;
  const std::pair<const char*, std::function<PropMeshes()>> props[] = {
      {"broadleaf", [] { return BroadleafTree(1); }}, {"conifer", [] { return Conifer(0, true); }},
      {"birch", [] { return Birch(2); }},              {"cactus", [] { return Cactus(1); }},
  };
  auto bounds = [](const engine::MeshPtr& m) {
    engine::Vec3 lo(1e30f), hi(-1e30f);
    for (const auto& v : m->vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    return hi - lo;
  };
  for (const auto& [name, make] : props) {
    PropMeshes p = WithCoarse(make);
    for (auto [fine, coarse] : {std::pair{p.mesh, p.coarseMesh}, std::pair{p.second, p.coarseSecond}}) {
      ASSERT_EQ(!fine, !coarse) << name;
      if (!fine) continue;
      EXPECT_LT(coarse->indices.size(), fine->indices.size()) << name;
      engine::Vec3 f = bounds(fine), c = bounds(coarse);
      EXPECT_NEAR(c.y, f.y, 0.05f * f.y) << name;
      EXPECT_GT(std::min(c.x, c.z), 0.7f * std::min(f.x, f.z)) << name;  // a lathe of 4 facets is a little narrower one way
    }
  }
  // Nothing else is built coarse once the far look is made.
  EXPECT_EQ(BroadleafTree(1).mesh->indices.size(), WithCoarse([] { return BroadleafTree(1); }).mesh->indices.size());
}

// A large prop (no coarse meshes: its halved facets would show) leaves out only its thin parts in
// the distance: the crane its mast's bracing and hook cable, the tank its ladder, each standing as
// tall and as long. One with no thin part, or too few to be worth a second copy (the warehouse's
// roller-door slats), has no far mesh.
TEST(Props, LargePropsLeaveOutOnlyTheirThinPartsFarAway) {
  using namespace scenes::art;
  struct Case {
    const char* name;
    std::function<PropMeshes()> make;
    float keptAtMost;  // share of the triangles the far mesh keeps; 0: it has none
  };
  const Case cases[] = {{"crane", [] { return TowerCrane(32); }, 0.2f},
                        {"tank", [] { return StorageTank(4); }, 0.5f},
                        {"warehouse", [] { return Warehouse(26, 10, 34, {0.6f, 0.6f, 0.6f, 1}); }, 0},
                        {"rock", [] { return Rock(0, false); }, 0}};
  auto bounds = [](const engine::MeshPtr& m) {
    engine::Vec3 lo(1e30f), hi(-1e30f);
    for (const auto& v : m->vertices) lo = glm::min(lo, v), hi = glm::max(hi, v);
    return std::pair{lo, hi};
  };
  for (const Case& c : cases) {
    PropMeshes p = WithCoarse(c.make);
    ASSERT_TRUE(p.mesh) << c.name;
    ASSERT_EQ(p.thinMesh != nullptr, c.keptAtMost > 0) << c.name;
    if (!p.thinMesh) continue;
    EXPECT_LE(float(p.thinMesh->indices.size()), c.keptAtMost * float(p.mesh->indices.size())) << c.name;
    auto [flo, fhi] = bounds(p.mesh);
    auto [tlo, thi] = bounds(p.thinMesh);
    EXPECT_NEAR(thi.y, fhi.y, 0.05f) << c.name;
    EXPECT_NEAR(thi.z - tlo.z, fhi.z - flo.z, 0.05f) << c.name;
  }
}

}  // namespace
