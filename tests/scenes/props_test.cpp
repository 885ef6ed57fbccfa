// The run-off barriers outside the traffic ring's corners read as barriers: a red and white board
// standing on the ground as tall as the collider that stops a vehicle, not a flat red slab.
#include "scenes/art/props.h"

#include <gtest/gtest.h>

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

}  // namespace
