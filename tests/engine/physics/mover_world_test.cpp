#include "engine/physics/mover_world.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// One scene built twice, in Bullet's own world and in ours, with the same calls in the same order:
// static boxes mixed in among the bodies, some removed (which reorders Bullet's object list), bodies
// that may fall asleep, a kinematic pusher and a static box moved by hand. Every pose must come out
// bit for bit the same, else skipping the statics changed islands, boxes or kinematic velocities.
template <class World>
struct Scene {
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  World world{&dispatcher, &broadphase, &solver, &config};
  btBoxShape small{btVector3(0.5f, 0.5f, 0.5f)}, slab{btVector3(40, 0.5f, 40)}, post{btVector3(0.3f, 2, 0.3f)};
  std::vector<std::unique_ptr<btCollisionObject>> statics;
  std::vector<std::unique_ptr<btRigidBody>> bodies;
  std::vector<std::unique_ptr<btDefaultMotionState>> states;

  btCollisionObject* Static(btCollisionShape* s, btVector3 at) {
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(s);
    o->setWorldTransform(btTransform(btQuaternion::getIdentity(), at));
    o->setCollisionFlags(o->getCollisionFlags() | btCollisionObject::CF_STATIC_OBJECT);
    o->setActivationState(ISLAND_SLEEPING);
    world.addCollisionObject(o.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    statics.push_back(std::move(o));
    return statics.back().get();
  }
  btRigidBody* Body(btVector3 at, float mass, bool maySleep) {
    btVector3 inertia(0, 0, 0);
    if (mass > 0) small.calculateLocalInertia(mass, inertia);
    states.push_back(std::make_unique<btDefaultMotionState>(btTransform(btQuaternion::getIdentity(), at)));
    auto b = std::make_unique<btRigidBody>(mass, states.back().get(), &small, inertia);
    if (mass == 0) {
      b->setCollisionFlags(b->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      b->setActivationState(DISABLE_DEACTIVATION);
    } else if (!maySleep) {
      b->setActivationState(DISABLE_DEACTIVATION);
    }
    world.addRigidBody(b.get());
    bodies.push_back(std::move(b));
    return bodies.back().get();
  }

  std::vector<btTransform> Run() {
    world.setForceUpdateAllAabbs(false);
    Static(&slab, btVector3(0, -0.5f, 0));
    std::vector<btCollisionObject*> posts;
    for (int i = 0; i < 12; ++i) {
      posts.push_back(Static(&post, btVector3(float(i % 4) * 3 - 4.5f, 2, float(i / 4) * 3 - 3)));
      Body(btVector3(float(i % 4) * 3 - 3, 1 + float(i % 3), float(i / 4) * 3 - 3), 1, i % 2 == 0);
    }
    btRigidBody* pusher = Body(btVector3(-12, 0.6f, 0), 0, false);
    // Removing from the middle moves the last objects into the freed slots.
    for (int i : {3, 7, 0}) world.removeCollisionObject(posts[size_t(i)]);
    for (int step = 0; step < 240; ++step) {
      btTransform t;
      pusher->getMotionState()->getWorldTransform(t);
      t.setOrigin(t.getOrigin() + btVector3(0.08f, 0, 0));
      static_cast<btDefaultMotionState*>(pusher->getMotionState())->setWorldTransform(t);
      if (step == 120) {
        // A static box moved by hand, as game code does: its box is updated by the caller.
        posts[5]->setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0, 0.6f, 0)));
        world.updateSingleAabb(posts[5]);
      }
      if (step == 150) Static(&post, btVector3(4, 2, 4));
      world.stepSimulation(1.f / 60, 0, 1.f / 60);
    }
    std::vector<btTransform> out;
    for (auto& b : bodies) out.push_back(b->getWorldTransform());
    return out;
  }
};

TEST(MoverWorld, StepsExactlyAsBulletsOwnWorld) {
  auto plain = std::make_unique<Scene<btDiscreteDynamicsWorld>>();
  auto ours = std::make_unique<Scene<engine::MoverWorld>>();
  std::vector<btTransform> a = plain->Run(), b = ours->Run();
  ASSERT_EQ(a.size(), b.size());
  bool moved = false, slept = false;
  for (size_t i = 0; i < a.size(); ++i) {
    for (int k = 0; k < 3; ++k) EXPECT_EQ(a[i].getOrigin()[k], b[i].getOrigin()[k]) << "body " << i << " axis " << k;
    EXPECT_EQ(a[i].getRotation(), b[i].getRotation()) << "body " << i;
    moved |= (a[i].getOrigin() - plain->states[i]->m_startWorldTrans.getOrigin()).length() > 1;
    slept |= plain->bodies[i]->getActivationState() == ISLAND_SLEEPING;
    EXPECT_EQ(plain->bodies[i]->getActivationState(), ours->bodies[i]->getActivationState()) << "body " << i;
  }
  EXPECT_TRUE(moved);  // the pusher shoved boxes along: kinematic velocities took part
  EXPECT_TRUE(slept);  // islands went to sleep: their bookkeeping took part
  // Only the bodies and the kinematic pusher are walked, not the static boxes.
  EXPECT_EQ(ours->world.moverCount(), int(ours->bodies.size()));
}

}  // namespace
