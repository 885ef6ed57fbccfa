// Ray queries: exact ray tests per shape, closest and all hits on a layer mask.
#include <algorithm>
#include <cmath>

#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include "engine/physics/world_impl.h"

namespace engine {

// Slab test in the box's own frame: the segment is clipped against each axis in turn, keeping the
// latest entry tmin and the earliest exit tmax as fractions of the way from from to to. With half
// extent 1 on x, a ray from x = -5 to 5 gives t1 = 0.4 and t2 = 0.6, so frac is 0.4 and the normal
// is -x. frac and normal are written only on a hit.
bool PhysicsWorld::Impl::RayBox(const btVector3& from, const btVector3& to, const btBoxShape* box, const btTransform& tf,
                   float& frac, btVector3& normal) {
  btVector3 h = box->getHalfExtentsWithMargin();
  // Into the box's frame: the rotation's transpose is its inverse (v * B is B's transpose times v).
  const btMatrix3x3& basis = tf.getBasis();
  btVector3 a = (from - tf.getOrigin()) * basis, d = (to - from) * basis;
  float tmin = 0, tmax = 1;
  int axis = -1;
  for (int i = 0; i < 3; ++i) {
    // Parallel to this pair of faces: dividing would give infinity or NaN, and the ray is either
    // between them for its whole length or misses.
    if (std::abs(d[i]) < 1e-12f) {
      if (a[i] < -h[i] || a[i] > h[i]) return false;
      continue;
    }
    float inv = 1 / float(d[i]);
    float t1 = float(-h[i] - a[i]) * inv, t2 = float(h[i] - a[i]) * inv;
    // Travelling towards the negative side, the ray meets the +h face first.
    if (t1 > t2) std::swap(t1, t2);
    // Strictly greater, so axis stays -1 unless the ray enters the box after its start.
    if (t1 > tmin) {
      tmin = t1;
      axis = i;
    }
    tmax = std::min(tmax, t2);
    if (tmin > tmax) return false;
  }
  if (axis < 0) return false;  // starts inside: no hit, as for every other shape
  btVector3 n(0, 0, 0);
  n[axis] = d[axis] > 0 ? -1 : 1;
  normal = tf.getBasis() * n;
  frac = tmin;
  return true;
}

bool PhysicsWorld::Impl::RayShape(const btVector3& from, const btVector3& to, btCollisionObject* obj, const btCollisionShape* shape,
                     const btTransform& tf, float& frac, btVector3& normal) {
  if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
    return RayBox(from, to, static_cast<const btBoxShape*>(shape), tf, frac, normal);
  // BuildMesh leaves a triangle mesh without its tree, and the ray test below walks that tree.
  ReadyMesh(shape);
  btCollisionWorld::ClosestRayResultCallback cb(from, to);
  // Convex shapes are cast with GJK instead of Bullet's default sub-simplex method, which is
  // faster but approximate.
  cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
  btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                  btTransform(btQuaternion::getIdentity(), to), obj, shape, tf, cb);
  if (!cb.hasHit()) return false;
  frac = float(cb.m_closestHitFraction);
  normal = cb.m_hitNormalWorld;
  return true;
}

RayNeighbourhood::RayNeighbourhood() = default;
RayNeighbourhood::~RayNeighbourhood() = default;
RayNeighbourhood::RayNeighbourhood(RayNeighbourhood&&) noexcept = default;
RayNeighbourhood& RayNeighbourhood::operator=(RayNeighbourhood&&) noexcept = default;

// The first callback picks the objects worth testing, the second collects their hits. With
// closestOnly, out must come in empty, since an entry already there would compete as a hit; ties
// keep the first one reported.
void PhysicsWorld::Impl::Query(Vec3 origin, Vec3 dir, float len, uint32_t mask, bool triggers, bool closestOnly, std::vector<RawHit>& out,
                               RayGrid::Near* near) {
  auto inMask = [&](int l) { return !LayerOk(l) || ((mask >> l) & 1u); };
  CastRay(
      ToBt(origin), ToBt(origin + dir * len),
      [&](const ObjRec* r) {
        // A body's colliders may sit on different layers, so the body passes here and each
        // collider is checked against the mask when hit.
        if (r->kind == ObjRec::Body) return true;
        if (r->trigger && !triggers) return false;
        return inMask(LayerOf(r));
      },
      [&](const ObjRec* r, Collider* c, float f, Vec3 n) {
        if (r->kind == ObjRec::Body && !inMask(c->gameObject()->layer)) return;
        if (closestOnly && !out.empty()) {
          if (f < out[0].fraction) out[0] = {c, f, n};
          return;
        }
        out.push_back({c, f, n});
      },
      near);
}

// dir must be of unit length: a fraction of 0.25 on a len of 40 gives a distance of 10 along it.
void PhysicsWorld::Impl::FillHit(RaycastHit& h, const RawHit& r, Vec3 origin, Vec3 dir, float len) {
  h.collider = r.c;
  h.gameObject = r.c->gameObject();
  Rigidbody* rb = r.c->internal_ ? r.c->internal_->owner : nullptr;
  h.rigidbody = rb;
  h.rigidbodyObject = rb ? rb->gameObject() : nullptr;
  h.distance = r.fraction * len;
  h.point = origin + dir * h.distance;
  h.normal = glm::length(r.normal) > 0 ? glm::normalize(r.normal) : Vec3(0, 1, 0);
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers, RayNeighbourhood* neighbourhood) {
  float l = glm::length(direction);
  // Written as negated comparisons so that NaN is turned away too.
  if (!(l > 1e-9f) || !(maxDistance > 0)) return false;
  impl_->Reconcile();
  Vec3 dir = direction / l;
  // An infinite length would make the end point and the distances infinite or NaN.
  float len = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  auto& hits = impl_->scratchHits;
  hits.clear();
  RayGrid::Near* near = nullptr;
  if (neighbourhood) {
    auto& k = neighbourhood->kept;
    if (!k) k = std::make_unique<RayNeighbourhood::Kept>();
    // What is kept belongs to one world, so it is dropped when the caller brings it to another.
    if (k->world != impl_.get()) *k = RayNeighbourhood::Kept{impl_.get(), {}};
    near = &k->near;
  }
  impl_->Query(origin, dir, len, layerMask, triggers == QueryTriggers::Collide, true, hits, near);
  if (hits.empty()) return false;
  if (hit) impl_->FillHit(*hit, hits[0], origin, dir, len);
  return true;
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                                 QueryTriggers triggers) {
  std::vector<RaycastHit> out;
  float l = glm::length(direction);
  if (!(l > 1e-9f) || !(maxDistance > 0)) return out;
  impl_->Reconcile();
  Vec3 dir = direction / l;
  float len = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  std::vector<Impl::RawHit> hits;
  impl_->Query(origin, dir, len, layerMask, triggers == QueryTriggers::Collide, false, hits);
  // Hits arrive in the order objects are tested, not by distance; equal fractions end up in no
  // particular order.
  std::sort(hits.begin(), hits.end(), [](auto& a, auto& b) { return a.fraction < b.fraction; });
  for (auto& h : hits) {
    RaycastHit r;
    impl_->FillHit(r, h, origin, dir, len);
    out.push_back(r);
  }
  return out;
}

void PhysicsWorld::SyncTransforms() {
  impl_->Reconcile();
  if (engine_.poseEpoch != impl_->lastEpoch) impl_->SyncMoved();
  // Read again after SyncMoved, so any epoch change made during that call is not taken for a new
  // move next time.
  impl_->lastEpoch = engine_.poseEpoch;
}

}  // namespace engine
