#pragma once
// Bullet's dynamics world without its per-step walks over the static colliders.
#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <new>

namespace engine {

// Every step Bullet walks all its collision objects three times (boxes, kinematic states, island
// tags) and the static colliders, thousands with the scenery and the road, are most of them; each
// walk only looks at a static one to leave it alone. These overrides walk the other objects, in the
// world's own order (so islands and contacts come out as before), and leave a static object in the
// state Bullet's walks would: island tag -1, companion -2, hit fraction 1. A static collider never
// moves on its own; game code's moves update its box (PhysicsWorld::Impl::SyncMoved).
class MoverWorld : public btDiscreteDynamicsWorld {
 public:
  MoverWorld(btDispatcher* d, btBroadphaseInterface* b, btConstraintSolver* s, btCollisionConfiguration* c)
      : btDiscreteDynamicsWorld(d, b, s, c) {
    // Swapped the way the base allocated its own, so that its destructor frees ours.
    m_islandManager->~btSimulationIslandManager();
    btAlignedFree(m_islandManager);
    m_islandManager = new (btAlignedAlloc(sizeof(Islands), 16)) Islands(this);
  }

  // Sleeping static objects that are not rigid bodies: Bullet's walks change nothing on them.
  static bool Fixed(const btCollisionObject* o) {
    return o->isStaticObject() && !btRigidBody::upcast(o) && o->getActivationState() == ISLAND_SLEEPING;
  }
  int moverCount() { return Movers().size(); }

  void addCollisionObject(btCollisionObject* o, int group, int mask) override {
    btDiscreteDynamicsWorld::addCollisionObject(o, group, mask);
    dirty_ = true;
  }
  void addRigidBody(btRigidBody* b) override {
    btDiscreteDynamicsWorld::addRigidBody(b);
    dirty_ = true;
  }
  void addRigidBody(btRigidBody* b, int group, int mask) override {
    btDiscreteDynamicsWorld::addRigidBody(b, group, mask);
    dirty_ = true;
  }
  // Removal moves the last object into the freed slot: the order changes.
  void removeCollisionObject(btCollisionObject* o) override {
    btDiscreteDynamicsWorld::removeCollisionObject(o);
    dirty_ = true;
  }
  void removeRigidBody(btRigidBody* b) override {
    btDiscreteDynamicsWorld::removeRigidBody(b);
    dirty_ = true;
  }

  void updateAabbs() override {
    if (getForceUpdateAllAabbs()) return btDiscreteDynamicsWorld::updateAabbs();
    auto& m = Movers();
    for (int i = 0; i < m.size(); ++i)
      if (m[i]->isActive()) updateSingleAabb(m[i]);
  }

 protected:
  void saveKinematicState(btScalar dt) override {
    auto& m = Movers();
    for (int i = 0; i < m.size(); ++i) {
      btRigidBody* b = btRigidBody::upcast(m[i]);
      if (b && b->getActivationState() != ISLAND_SLEEPING && b->isKinematicObject()) b->saveKinematicState(dt);
    }
  }

 private:
  struct Islands : btSimulationIslandManager {
    explicit Islands(MoverWorld* w) : world(w) {}
    MoverWorld* world;
    void updateActivationState(btCollisionWorld* cw, btDispatcher* d) override {
      auto& m = world->Movers();
      int index = 0;
      for (int i = 0; i < m.size(); ++i) {
        btCollisionObject* o = m[i];
        if (!o->isStaticOrKinematicObject()) o->setIslandTag(index++);
        o->setCompanionId(-1);
        o->setHitFraction(1);
      }
      initUnionFind(index);
      findUnions(d, cw);
    }
    void storeIslandActivationState(btCollisionWorld*) override {
      auto& m = world->Movers();
      int index = 0;
      for (int i = 0; i < m.size(); ++i) {
        btCollisionObject* o = m[i];
        if (!o->isStaticOrKinematicObject()) {
          o->setIslandTag(getUnionFind().find(index));
          getUnionFind().getElement(index).m_sz = o->getWorldArrayIndex();
          o->setCompanionId(-1);
          ++index;
        } else {
          o->setIslandTag(-1);
          o->setCompanionId(-2);
        }
      }
    }
  };

  btAlignedObjectArray<btCollisionObject*>& Movers() {
    if (!dirty_) return movers_;
    dirty_ = false;
    movers_.resize(0);
    for (int i = 0; i < m_collisionObjects.size(); ++i) {
      btCollisionObject* o = m_collisionObjects[i];
      if (!Fixed(o)) {
        movers_.push_back(o);
        continue;
      }
      o->setIslandTag(-1);
      o->setCompanionId(-2);
      o->setHitFraction(1);
    }
    return movers_;
  }

  btAlignedObjectArray<btCollisionObject*> movers_;  // the objects that are not Fixed, in the world's order
  bool dirty_ = true;
};

}  // namespace engine
