#include "engine/physics/ray_grid.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <vector>

namespace {

// Boxes of all sizes over a few hundred metres (some larger than the grid files in cells), filed in
// a collision world so that they have broadphase boxes as the physics world's do.
struct Field {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btCollisionWorld world{&dispatcher, &broadphase, &config};
  std::vector<std::unique_ptr<btBoxShape>> shapes;
  std::vector<std::unique_ptr<btCollisionObject>> objects;
  engine::RayGrid grid{true};

  Field() {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> pos(-150, 150), size(0.2f, 6), height(-2, 3);
    for (int i = 0; i < 400; ++i) {
      float big = i % 97 == 0 ? 150.f : 1.f;  // a few cover hundreds of cells
      Add(btVector3(pos(rng), height(rng), pos(rng)), btVector3(size(rng) * big, size(rng) * 0.3f, size(rng) * big));
    }
    Refile();
  }
  btCollisionObject* Add(btVector3 at, btVector3 half) {
    shapes.push_back(std::make_unique<btBoxShape>(half));
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(shapes.back().get());
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    world.addCollisionObject(o.get());
    objects.push_back(std::move(o));
    return objects.back().get();
  }
  void Refile() {
    world.updateAabbs();
    grid.Rebuild([&](auto&& file) {
      for (auto& o : objects) file(o.get());
    });
  }
  // The set each way, order aside.
  void Expect(const btVector3& from, const btVector3& to, engine::RayGrid::Near& near) {
    engine::RayGrid::Seg seg(from, to - from);
    std::vector<btCollisionObject*> walk, kept;
    grid.Collect(from, to, seg, walk);
    grid.CollectNear(seg, near, kept);
    std::sort(walk.begin(), walk.end());
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(walk, kept) << "ray from " << from.x() << ", " << from.z();
  }
};

// A wheel's ray creeps along (and now and then jumps, as a reset truck does) while its kept candidates
// are reused and refilled: every step they must be exactly what the cell walk finds.
TEST(RayGrid, KeptCandidatesOfACreepingRayAreWhatTheWalkFinds) {
  Field f;
  engine::RayGrid::Near near;
  std::mt19937 rng(11);
  std::uniform_real_distribution<float> jump(-140, 140), wobble(-0.4f, 0.4f);
  btVector3 at(0, 2, 0);
  int walked = 0;
  for (int step = 0; step < 4000; ++step) {
    if (step % 500 == 0) at = btVector3(jump(rng), 2, jump(rng));
    at += btVector3(0.3f + wobble(rng) * 0.1f, wobble(rng) * 0.05f, 0.2f + wobble(rng) * 0.1f);
    f.Expect(at, at - btVector3(wobble(rng), 3.5f, wobble(rng)), near);
    if (::testing::Test::HasFatalFailure()) return;
    ++walked;
  }
  EXPECT_EQ(walked, 4000);
}

// A box moved or added where the kept candidates were taken is found after the grid is refiled.
TEST(RayGrid, KeptCandidatesFollowAChangedGrid) {
  Field f;
  engine::RayGrid::Near near;
  const btVector3 from(10.5f, 40, -20.5f), to(10.5f, 36, -20.5f);  // above everything
  f.Expect(from, to, near);
  btCollisionObject* moved = f.objects[5].get();
  moved->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(10.5f, 38, -20.5f)));
  btCollisionObject* added = f.Add(btVector3(10.5f, 37, -20.5f), btVector3(1, 0.2f, 1));
  f.Refile();
  engine::RayGrid::Seg seg(from, to - from);
  std::vector<btCollisionObject*> kept;
  f.grid.CollectNear(seg, near, kept);
  EXPECT_NE(std::find(kept.begin(), kept.end(), moved), kept.end());
  EXPECT_NE(std::find(kept.begin(), kept.end(), added), kept.end());
  f.Expect(from, to, near);
}

}  // namespace
