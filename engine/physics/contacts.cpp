// Which pairs meet (bodies, kinematic riders, the layer matrix), and the contact and trigger
// notifications gathered after each step.
#include <algorithm>
#include <utility>

#include "engine/physics/world_impl.h"

namespace engine {

// Decides whether two objects may meet at all, for both the broadphase filter and NearCallback.
// The tests run from structural to configurable: each side needs a record, at least one side needs
// a body, and the layer matrix has the last word. A static trigger therefore never reports a
// static collider.
bool PhysicsWorld::Impl::PairWanted(const btCollisionObject* o0, const btCollisionObject* o1) const {
  const ObjRec* r0 = RecOf(o0);
  const ObjRec* r1 = RecOf(o1);
  if (!r0 || !r1) return false;
  Rigidbody* b0 = r0->rb;
  Rigidbody* b1 = r1->rb;
  if (!b0 && !b1) return false;             // static with static
  // Both being null was ruled out just above, so equality here means one shared body.
  if (b0 == b1) return false;               // a body with its own triggers
  // Two solids that are both non-dynamic could not push each other, so the pair is dropped.
  // Trigger pairs skip this test, which lets a kinematic body still set off a trigger.
  if (!r0->trigger && !r1->trigger && !Dynamic(r0) && !Dynamic(r1)) return false;
  // A kinematic body carried under another body (a trailer snapped onto its truck) rides along
  // without shoving its carrier.
  if (!r0->trigger && !r1->trigger && b0 && b1 && b0->internal_ && b1->internal_ &&
      (b0->internal_->kinematic || b1->internal_->kinematic) &&
      (b0->gameObject()->IsChildOf(b1->gameObject()) || b1->gameObject()->IsChildOf(b0->gameObject())))
    return false;
  int l0 = LayerOf(r0), l1 = LayerOf(r1);
  // A layer outside 0 to kLayerCount - 1 has no entry in the matrix, so such a pair is let through
  // without a lookup.
  if (l0 < 0 || l0 >= kLayerCount || l1 < 0 || l1 >= kLayerCount) return true;
  return !owner->GetIgnoreLayerCollision(l0, l1);
}

bool PhysicsWorld::Impl::needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const {
  return PairWanted(static_cast<btCollisionObject*>(p0->m_clientObject),
                    static_cast<btCollisionObject*>(p1->m_clientObject));
}

void PhysicsWorld::Impl::NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
  auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
  auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
  auto* self = static_cast<Dispatcher&>(d).impl;
  // The matrix and kinematic flags may have changed since the pair was made.
  if (self && !self->PairWanted(o0, o1)) return;
  ReadyMesh(o0->getCollisionShape());
  ReadyMesh(o1->getCollisionShape());
  btCollisionDispatcher::defaultNearCallback(pair, d, info);
}

// Drops the id from last step's lists. Gather finds trigger exits by walking those lists, so a
// forgotten pair raises no OnTriggerExit.
void PhysicsWorld::Impl::ForgetPairs(uint32_t id) {
  for (auto* m : {&contacts, &triggers})
    std::erase_if(*m, [&](auto& kv) { return kv.second.idA == id || kv.second.idB == id; });
}

// Maps a contact point's child index to a collider, which relies on solids having the same order
// as the compound's children. With three solids, index 2 gives the third, while -1 or 7 falls back
// to the first. Returns nullptr only when a body has no solids.
Collider* PhysicsWorld::Impl::ChildCollider(const ObjRec* r, int index) const {
  if (r->kind == ObjRec::Single) return r->single;
  auto& s = r->rb->internal_->solids;
  if (s.empty()) return nullptr;
  if (index >= 0 && index < int(s.size())) return s[size_t(index)];
  return s[0];
}

namespace {
// Binary search, so the list must be sorted by key; Gather sorts both lists before keeping them.
bool Has(const PhysicsWorld::Impl::Pairs& sorted, uint64_t key) {
  auto it = std::lower_bound(sorted.begin(), sorted.end(), key, [](const auto& p, uint64_t k) { return p.first < k; });
  return it != sorted.end() && it->first == key;
}
}  // namespace

// Compares this step's manifolds with the pairs kept from the previous step. A key absent last
// time yields an enter event, and a trigger key that has vanished yields an exit. Solid pairs have
// no exit event.
void PhysicsWorld::Impl::Gather() {
  events.clear();
  nextContacts.clear();
  nextTriggers.clear();
  met.Clear();
  int nm = dispatcher.getNumManifolds();
  for (int i = 0; i < nm; ++i) {
    btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
    int np = m->getNumContacts();
    if (np == 0) continue;
    const ObjRec* r0 = RecOf(m->getBody0());
    const ObjRec* r1 = RecOf(m->getBody1());
    if (!r0 || !r1) continue;
    bool trig = r0->trigger || r1->trigger;
    if (!trig && ((r0->kind == ObjRec::Body && !r0->rb->internal_->hasSolids) ||
                  (r1->kind == ObjRec::Body && !r1->rb->internal_->hasSolids)))
      continue;
    // Distance is negative when penetrating, so the smallest is the deepest point; its colliders
    // stand for the pair.
    float best = 1e9f;
    int bi = 0;
    for (int k = 0; k < np; ++k)
      if (m->getContactPoint(k).getDistance() < best) {
        best = float(m->getContactPoint(k).getDistance());
        bi = k;
      }
    // Triggers need touching or overlap, while solids count up to a 0.02 m gap. At a distance of
    // 0.01 a solid pair is in contact but a trigger pair is not.
    if (trig ? best > 0 : best > 0.02f) continue;
    // Keep the lower id first so both orders of a pair meet in one entry.
    bool swap = r0->id > r1->id;
    const ObjRec* lo = swap ? r1 : r0;
    const ObjRec* hi = swap ? r0 : r1;
    uint64_t key = PairKey(r0->id, r1->id);
    const btManifoldPoint& bp = m->getContactPoint(bi);
    Collider* c0 = ChildCollider(r0, bp.m_index0);
    Collider* c1 = ChildCollider(r1, bp.m_index1);
    if (!c0 || !c1) continue;
    PairInfo pi{swap ? c1 : c0, swap ? c0 : c1, lo->id, hi->id};
    // The pair's contact event, when it has one (several manifolds of one pair merge).
    uint32_t* eventOf = met.Find(key);
    // Fresh means met neither earlier in this step nor in the previous one.
    bool fresh = !eventOf && !Has(trig ? triggers : contacts, key);
    if (!eventOf) {
      (trig ? nextTriggers : nextContacts).emplace_back(key, pi);
      eventOf = &met.Add(key);
    }
    if (trig) {
      if (fresh) events.push_back({true, false, pi.a, pi.b, {}, {}});
      continue;
    }
    // New contact: both sides learn the points.
    if (!fresh && *eventOf == PairTable::kNone) continue;
    // A further manifold of a new pair finds the index already set and only adds its points.
    if (*eventOf == PairTable::kNone) {
      Event ev{false, false, c0, c1, {}, {}};
      // The solver has already altered the current velocities, so the stored preVel is used. With
      // v0 = (5,0,0) against a static collider, ca gets (5,0,0) and cb gets (-5,0,0).
      Vec3 v0 = r0->kind == ObjRec::Body ? r0->rb->internal_->preVel : Vec3(0);
      Vec3 v1 = r1->kind == ObjRec::Body ? r1->rb->internal_->preVel : Vec3(0);
      Rigidbody* b0 = r0->kind == ObjRec::Body ? r0->rb : r0->rb;
      Rigidbody* b1 = r1->kind == ObjRec::Body ? r1->rb : r1->rb;
      ev.ca = Collision{c1, b1, c1->gameObject(), v0 - v1, {}};
      ev.cb = Collision{c0, b0, c0->gameObject(), v1 - v0, {}};
      events.push_back(std::move(ev));
      *eventOf = uint32_t(events.size() - 1);
    }
    // Looked up by index because push_back may move the events.
    Event& ev = events[*eventOf];
    for (int k = 0; k < np; ++k) {
      const btManifoldPoint& p = m->getContactPoint(k);
      // The deepest point already passed this limit, so each manifold adds at least one point.
      if (p.getDistance() > 0.02f) continue;
      Collider* pc0 = ChildCollider(r0, p.m_index0);
      Collider* pc1 = ChildCollider(r1, p.m_index1);
      Vec3 pt = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
      Vec3 n = FromBt(p.m_normalWorldOnB);  // from body 1 towards body 0
      ev.ca.contacts.push_back({pt, n, pc0, pc1, float(p.getDistance())});
      ev.cb.contacts.push_back({pt, -n, pc1, pc0, float(p.getDistance())});
    }
  }
  auto byKey = [](const auto& a, const auto& b) { return a.first < b.first; };
  std::sort(nextContacts.begin(), nextContacts.end(), byKey);
  std::sort(nextTriggers.begin(), nextTriggers.end(), byKey);
  // Must run before the swap, while triggers still holds the previous step's pairs.
  for (auto& [key, pi] : triggers)
    if (!Has(nextTriggers, key)) events.push_back({true, true, pi.a, pi.b, {}, {}});
  contacts.swap(nextContacts);
  triggers.swap(nextTriggers);
}

namespace {
// Calls f on the collider's own object, then on its body's object if that is a different one;
// objects between the two hear nothing. The loop goes by index and rereads the size, since a
// handler may add components.
template <class F>
void Deliver(Collider* c, F&& f) {
  GameObject* o = c->gameObject();
  auto send = [&](GameObject* g) {
    for (size_t i = 0; i < g->components().size(); ++i) {
      Component* comp = g->components()[i].get();
      if (comp->createdInternal && !comp->destroyedInternal) f(comp);
    }
  };
  send(o);
  // Read after the first send, because a handler there may have detached the collider and cleared
  // internal_.
  Rigidbody* rb = c->internal_ ? c->internal_->owner : nullptr;
  if (rb && rb->gameObject() != o) send(rb->gameObject());
}
}  // namespace

// Side a hears first. Both sides are checked again before b is told, so a handler on a that
// disables either collider cancels b's call.
void PhysicsWorld::Impl::Dispatch(std::vector<Event>& events) {
  for (auto& ev : events) {
    // A handler may have switched either side off since.
    if (!ev.a->internal_ || !ev.b->internal_) continue;
    if (ev.trigger) {
      if (ev.exit) {
        Deliver(ev.a, [&](Component* c) { c->OnTriggerExit(ev.b); });
        if (ev.b->internal_ && ev.a->internal_) Deliver(ev.b, [&](Component* c) { c->OnTriggerExit(ev.a); });
      } else {
        Deliver(ev.a, [&](Component* c) { c->OnTriggerEnter(ev.b); });
        if (ev.b->internal_ && ev.a->internal_) Deliver(ev.b, [&](Component* c) { c->OnTriggerEnter(ev.a); });
      }
      continue;
    }
    Deliver(ev.a, [&](Component* c) { c->OnCollisionEnter(ev.ca); });
    if (ev.b->internal_ && ev.a->internal_) Deliver(ev.b, [&](Component* c) { c->OnCollisionEnter(ev.cb); });
  }
}

GameObject* Collision::object() const {
  if (rigidbody) return rigidbody->gameObject();
  return gameObject;
}

}  // namespace engine
