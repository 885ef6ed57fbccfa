/*
 * Runs rigid bodies, colliders, joints and wheels on top of a Bullet world and answers ray casts
 * against it. Bodies and colliders only register themselves; Reconcile builds their Bullet objects
 * later, before a step or a query. Step then pushes settings and moves made by game code into
 * Bullet, applies wheel forces, simulates once, writes poses back to the objects and finally
 * reports new contacts and triggers. Dirty flags, pose stamps and epochs decide what is rebuilt or
 * moved. Ray casts use two grids instead of Bullet's tree, and whatever changes a box has to mark
 * its grid dirty.
 */
#include "engine/physics.h"

#include <btBulletCollisionCommon.h>
#include <btBulletDynamicsCommon.h>
#include <BulletCollision/NarrowPhaseCollision/btRaycastCallback.h>

#include <algorithm>
#include <cmath>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif
#include <string>
#include <unordered_map>

#include "engine/engine.h"
#include "engine/log.h"

namespace engine {

namespace {

btVector3 ToBt(Vec3 v) { return btVector3(v.x, v.y, v.z); }
Vec3 FromBt(const btVector3& v) { return Vec3(float(v.x()), float(v.y()), float(v.z())); }
// Bullet's constructor takes x, y, z, w while Quat takes w first, so the two conversions reorder
// the parts: the identity is (0, 0, 0, 1) on one side and (1, 0, 0, 0) on the other.
btQuaternion ToBt(Quat q) { return btQuaternion(q.x, q.y, q.z, q.w); }
Quat FromBt(const btQuaternion& q) { return Quat(float(q.w()), float(q.x()), float(q.y()), float(q.z())); }
btTransform MakeTf(Vec3 p, Quat q) { return btTransform(ToBt(q), ToBt(p)); }
// Guards the bit shifts and the ignore_ lookups. A layer outside the range has no bit in the
// matrix, and callers let such a layer collide with everything.
bool LayerOk(int l) { return l >= 0 && l < kLayerCount; }
bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
bool Finite(Quat q) { return std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) && std::isfinite(q.w); }
// A value that would poison the simulation is refused with a log line.
bool Accept(const Component* c, const char* what, Vec3 v) {
  if (Finite(v)) return true;
  LogWarning(std::string("Physics: ") + what + " on '" + c->gameObject()->name + "' is not a finite vector; ignored");
  return false;
}

// Sum of the pose versions of the object and its ancestors: changes whenever game code moves any of
// them (physics write-backs are re-recorded right after they happen).
uint64_t ChainStamp(const GameObject* o) {
  // The +1 per object makes the length of the chain count too: with all versions at zero, two
  // objects give 2 and three give 3, so an extra parent above also changes the stamp. Stamps are
  // only compared for equality; they have no order, and the unsigned sum may wrap.
  uint64_t s = 0;
  for (; o; o = o->parent()) s += o->poseVersion() * 0x9e3779b97f4a7c15ull + 1;
  return s;
}

// Number of ancestors, 0 for a root. Sorting bodies by it puts a body before those below it in the
// hierarchy, which the write-back in Step relies on.
int DepthOf(const GameObject* o) {
  int d = 0;
  for (o = o->parent(); o; o = o->parent()) ++d;
  return d;
}

// A mirrored object has a negative scale, but box, sphere and capsule sizes must be positive, so
// the sign is dropped.
Vec3 AbsScale(const GameObject* o) { return glm::abs(o->lossyScale()); }

// Kinematic bodies report the pose we set; dynamic ones ignore Bullet's interpolated write.
struct PoseState : btMotionState {
  // The pose Bullet reads for a kinematic body during a step, so it has to be set before
  // stepSimulation. It is the pose of the centre of mass, not of the object's origin.
  btTransform target = btTransform::getIdentity();
  void getWorldTransform(btTransform& t) const override { t = target; }
  void setWorldTransform(const btTransform& t) override { target = t; }
};

}  // namespace

// The user pointer of every Bullet object we add.
struct ObjRec {
  // The kind tells which pointer to use: a Body stands for all solid colliders of one rigidbody,
  // so a hit on it needs a child index to name the collider, while a Single names its own. The
  // record sits inside the heap-allocated Internal, so its address stays good as a user pointer
  // for as long as that Internal lives.
  enum Kind { Body, Single } kind = Single;
  Rigidbody* rb = nullptr;     // Body: the body; Single: the body a trigger follows (nullptr: static)
  Collider* single = nullptr;  // Single: its collider
  uint32_t id = 0;
  bool trigger = false;
};

// Bullet side of one rigidbody, made by CreateBody and deleted by DestroyBody; a null internal_
// means the body is not in the world yet, or no longer. Bullet keeps raw pointers to the motion
// state and to the shape held here, so both must stay alive while the body is in the world.
struct Rigidbody::Internal {
  ObjRec rec;
  PoseState ms;
  std::unique_ptr<btCompoundShape> compound;
  std::unique_ptr<btSphereShape> placeholder;
  std::unique_ptr<btRigidBody> body;
  std::vector<Collider*> solids;    // compound children, in child order
  std::vector<Collider*> triggers;  // trigger colliders that follow the body
  bool hasSolids = false;
  bool kinematic = false;
  // Last mass handed to Bullet. The value -1 matches no mass that ApplyMass can produce and so
  // forces it to work out the inertia again, as is needed after a change of shape.
  float massApplied = -1;
  bool gravityApplied = true;
  // Centre of mass the compound was built around, in the body object's axes. Bullet's body origin
  // is this point, so a conversion between object pose and Bullet pose has to add or subtract it,
  // rotated.
  Vec3 comApplied{0};
  bool shapeDirty = true;
  // Set while DestroyBody detaches the colliders, so that DetachCollider does not rebuild a body
  // that is about to go.
  bool dying = false;
  // ChainStamp of the object at the last sync or write-back. A different value now means that game
  // code moved the object or one of its ancestors.
  uint64_t stamp = 0;
  int depth = 0;
  // Velocity just before the solver ran. Contact events take the impact speed from it, because the
  // velocity after the step has already been changed by the hit.
  Vec3 preVel{0};
  int groundedWheels = 0;
  int wheelCount = 0;
  Quat wheelRot{1, 0, 0, 0};  // the body's rotation in the wheel pass of step wheelRotStep
  uint64_t wheelRotStep = 0;
};

// Bullet side of one collider, made by AttachCollider and freed by DetachCollider. A solid
// collider on a body has no obj, since its shape is a child of the body's compound; a static
// collider or a trigger has one of its own.
struct Collider::Internal {
  ObjRec rec;
  Rigidbody* owner = nullptr;
  std::unique_ptr<btCollisionShape> shape;
  std::unique_ptr<btCollisionShape> scaledShape;  // triangle meshes: the scaled wrapper
  std::unique_ptr<btTriangleIndexVertexArray> meshArray;
  // The triangle array reads these two buffers in place, so they have to live as long as the shape
  // and must not be resized once it is built.
  std::vector<btScalar> verts;
  std::vector<int> indices;
  std::unique_ptr<btCollisionObject> obj;  // own Bullet object (static colliders and triggers)
  // Pose of the shape relative to Bullet's body origin, which is the centre of mass, so
  // RebuildBody has to renew it when that centre moves.
  btTransform localInBody = btTransform::getIdentity();
  uint64_t stamp = 0;
  // Pose version of the collider's own object when it was last placed on its body. If the object
  // has a different one, SyncMoved rebuilds the compound.
  uint64_t ownVersion = 0;
  uint64_t seenWorld = ~0ull;  // static colliders: the object's world pose version last synced
  float volume = 0;
  Vec3 localCentre{0};  // in the owner's object space
  bool dirty = false;
};

struct ConfigurableJoint::Internal {
  std::unique_ptr<btGeneric6DofConstraint> constraint;
  btRigidBody* a = nullptr;
  btRigidBody* b = nullptr;
};

namespace {
struct PairInfo {
  Collider* a = nullptr;  // side of the lower id
  Collider* b = nullptr;
  uint32_t idA = 0, idB = 0;
};
// Gives one key for both orders: ids 7 and 3, either way round, put 3 in the high half and 7 in
// the low half. Ids are drawn from one counter shared by bodies and colliders, so the two kinds do
// not clash.
uint64_t PairKey(uint32_t a, uint32_t b) {
  if (a > b) std::swap(a, b);
  return (uint64_t(a) << 32) | b;
}
}  // namespace

namespace {
// Carries the world so the near callback can read the layer matrix.
struct Dispatcher : btCollisionDispatcher {
  explicit Dispatcher(btCollisionConfiguration* c) : btCollisionDispatcher(c) {}
  PhysicsWorld::Impl* impl = nullptr;
};
}  // namespace

namespace {
// Ray-cast index of broadphase proxies: a grid over x/z of their boxes. Bullet's tree walk was most of
// a ray's cost: the ground and the long road pieces overlap every node near the root, so each short
// wheel ray visited most of the tree. Boxes that would cover many cells (the ground) are tested by
// every ray instead. One grid holds the static colliders, spans them and is rebuilt only when they
// change; the other holds bodies and the triggers they carry and is rebuilt after every step, so it
// hashes its cells into a table of about two buckets per filed cell instead of spanning the bodies.
struct RayGrid {
  explicit RayGrid(bool s) : statics(s) {}
  // A box as the slab test reads it: the fourth lane is the segment's own 0..1 range (see Seg).
  struct alignas(16) Box {
    float lo[4], hi[4];
  };
  struct Entry {
    Box box;
    btCollisionObject* obj;
  };
  static constexpr float kCell = 12;
  static constexpr float kPad = 0.01f;  // absorbs rounding at box and cell edges
  static constexpr float kLargeCells = 400;
  static constexpr int kMaxCells = 512;  // per axis of the statics' grid
  static constexpr int kFar = 1 << 20;   // cell coordinates of the hashed grid are clamped to +-this
  static constexpr size_t kScan = 8;     // up to this many bodies are scanned, not filed

  const bool statics;
  uint32_t mask = 0;  // hashed grid: bucket count - 1
  bool dirty = true;
  std::vector<Entry> entries;
  std::vector<uint32_t> large, items, cellStart, cursor, seen;
  std::vector<Box> cellBoxes, largeBoxes;  // the boxes of items and of large, in their order: a cell is one run
  uint32_t rayNo = 0;
  float ox = 0, oz = 0, inv = 1 / kCell, cell = kCell;
  int nx = 1, nz = 1;

  // Estimates how many cells the box would cover. A box of 240 by 240 gives about 21 * 21 = 441,
  // above the limit of 400, and goes to the list that each ray tests; 216 by 216 gives about 361
  // and is filed in cells. A box without a finite size also counts as large, which keeps it out of
  // the loops over cells.
  static bool Large(const Entry& e) {
    float w = e.box.hi[0] - e.box.lo[0], d = e.box.hi[2] - e.box.lo[2];
    if (!std::isfinite(w) || !std::isfinite(d)) return true;
    return (w / kCell + 1) * (d / kCell + 1) > kLargeCells;
  }
  // The cast rounds down here because negative values have already been caught. Positions beyond
  // the grid land in the edge cells, so the index stays inside the array.
  static int Clamp(float v, int n) {
    if (!(v >= 0)) return 0;  // also NaN
    if (v >= float(n)) return n - 1;
    return int(v);
  }
  // Adding kFar first makes the sum positive, so the cast rounds down: -0.3 becomes 1048575.7,
  // then 1048575, then -1. A plain cast would give 0 and merge the two cells on either side of the
  // origin.
  static int Far(float v) {
    if (!(v > -kFar)) return -kFar;  // also NaN
    if (v >= kFar) return kFar;
    return int(double(v) + kFar) - kFar;  // floor without a library call: the sum is positive
  }
  int CellX(float x) const { return statics ? Clamp((x - ox) * inv, nx) : Far(x * inv); }
  int CellZ(float z) const { return statics ? Clamp((z - oz) * inv, nz) : Far(z * inv); }
  // The statics' grid has one slot per cell. The other grid folds cells into buckets, so distant
  // cells can share a bucket and one box can stand in it twice; the box test and the seen marks in
  // Collect sort that out.
  size_t Bucket(int ix, int iz) const {
    if (statics) return size_t(iz) * size_t(nx) + size_t(ix);
    return ((uint32_t(ix) * 73856093u) ^ (uint32_t(iz) * 19349663u)) & mask;
  }

  // Files `objects` (a callable that hands each object of this grid to its argument).
  template <class Objects>
  void Rebuild(Objects&& objects) {
    dirty = false;
    entries.clear();
    large.clear();
    float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    objects([&](btCollisionObject* o) {
      // Boxes are taken from Bullet's broadphase, so an object that moved must have had its box
      // updated before the rebuild. An object without a proxy is not in the world and is left out.
      const btBroadphaseProxy* h = o->getBroadphaseHandle();
      if (!h) return;
      Entry e;
      for (int k = 0; k < 3; ++k) {
        e.box.lo[k] = float(h->m_aabbMin[k]) - kPad;
        e.box.hi[k] = float(h->m_aabbMax[k]) + kPad;
      }
      e.box.lo[3] = 0;
      e.box.hi[3] = 1;
      e.obj = o;
      entries.push_back(e);
      if (Large(e)) {
        // Entries are numbered as they arrive, so large is in ascending order and the single
        // moving index li can skip its members in the passes below.
        large.push_back(uint32_t(entries.size() - 1));
        return;
      }
      x0 = std::min(x0, e.box.lo[0]);
      x1 = std::max(x1, e.box.hi[0]);
      z0 = std::min(z0, e.box.lo[2]);
      z1 = std::max(z1, e.box.hi[2]);
    });
    size_t li = 0;
    auto eachCell = [&](const Entry& e, auto&& f) {
      for (int iz = CellZ(e.box.lo[2]), ez = CellZ(e.box.hi[2]); iz <= ez; ++iz)
        for (int ix = CellX(e.box.lo[0]), ex = CellX(e.box.hi[0]); ix <= ex; ++ix) f(Bucket(ix, iz));
    };
    if (statics) {
      // With nothing to span, the grid collapses to one cell at the origin instead of taking a
      // negative extent from the start values.
      if (x0 > x1) x0 = x1 = z0 = z1 = 0;
      // Cells grow when the level is wider than 512 of them: a span of 12000 gives 12000 / 512,
      // about 23.4 per cell, instead of 12. This bounds the size of the array.
      cell = std::max({kCell, (x1 - x0) / kMaxCells, (z1 - z0) / kMaxCells});
      inv = 1 / cell;
      ox = x0;
      oz = z0;
      nx = std::clamp(int((x1 - x0) * inv) + 1, 1, kMaxCells);
      nz = std::clamp(int((z1 - z0) * inv) + 1, 1, kMaxCells);
      cellStart.assign(size_t(nx) * size_t(nz) + 1, 0);
    } else {
      size_t filed = 0;
      for (uint32_t i = 0; i < entries.size(); ++i) {
        if (li < large.size() && large[li] == i) {
          ++li;
          continue;
        }
        filed += size_t(CellX(entries[i].box.hi[0]) - CellX(entries[i].box.lo[0]) + 1) *
                 size_t(CellZ(entries[i].box.hi[2]) - CellZ(entries[i].box.lo[2]) + 1);
      }
      li = 0;
      // The bucket count stays a power of two so that a mask can replace the modulo in Bucket.
      // With 100 filed cells it doubles from 64 to 128 and then to 256, and mask becomes 255.
      size_t buckets = 64;
      while (buckets < 2 * filed) buckets *= 2;
      mask = uint32_t(buckets - 1);
      cellStart.assign(buckets + 1, 0);
    }
    // Filing is a counting sort. This pass counts into slot c + 1, the running sum turns counts
    // into start offsets, and the second pass writes each entry at its bucket's cursor. Counts of
    // 2, 0 and 3 give starts 0, 2, 2, 5, so bucket 2 owns items 2 to 4. Both passes must skip the
    // same large entries and walk the same cells, or items would be written out of place.
    for (uint32_t i = 0; i < entries.size(); ++i) {
      if (li < large.size() && large[li] == i) {
        ++li;
        continue;
      }
      eachCell(entries[i], [&](size_t c) { ++cellStart[c + 1]; });
    }
    for (size_t c = 1; c < cellStart.size(); ++c) cellStart[c] += cellStart[c - 1];
    items.resize(cellStart.back());
    cursor.assign(cellStart.begin(), cellStart.end() - 1);
    li = 0;
    for (uint32_t i = 0; i < entries.size(); ++i) {
      if (li < large.size() && large[li] == i) {
        ++li;
        continue;
      }
      eachCell(entries[i], [&](size_t c) { items[cursor[c]++] = i; });
    }
    cellBoxes.resize(items.size());
    for (size_t k = 0; k < items.size(); ++k) cellBoxes[k] = entries[items[k]].box;
    largeBoxes.resize(large.size());
    for (size_t k = 0; k < large.size(); ++k) largeBoxes[k] = entries[large[k]].box;
    // Marks hold ray numbers, so both restart together. A mark of 0 matches no ray, as Collect
    // numbers them from 1.
    seen.assign(entries.size(), 0);
    rayNo = 0;
  }

  // A segment from -> to, with what the slab test needs worked out once. An axis the segment does
  // not move along gets a huge inverse (not infinity, so 0 * it stays 0): its slab is then all or
  // nothing, without a branch.
  struct Seg {
    // Lane 3 is the segment's parameter itself (a = 0, inv = 1 against a box's 0..1), so the slab
    // test's start at 0..1 needs no extra step; its own box spans 0..1 there too.
    alignas(16) float a[4], inv[4], lo[4], hi[4];
    // Here d is the whole vector from start to end, not a unit direction, so the slab distances
    // come out as fractions of the segment: 0 at from and 1 at its end.
    explicit Seg(const btVector3& from, const btVector3& d) {
      for (int i = 0; i < 3; ++i) {
        a[i] = float(from[i]);
        inv[i] = std::abs(float(d[i])) < 1e-12f ? 1e18f : 1 / float(d[i]);
        lo[i] = std::min(a[i], a[i] + float(d[i]));
        hi[i] = std::max(a[i], a[i] + float(d[i]));
      }
      a[3] = lo[3] = 0;
      inv[3] = hi[3] = 1;
    }
    // Meets the box (slab test over the segment's own parameter, 0..1). Most boxes a ray's cells
    // hold lie beside or below the segment's own box: comparing the two boxes first is cheaper.
    bool Meets(const Box& b) const {
#if defined(__SSE__)
      __m128 bl = _mm_load_ps(b.lo), bh = _mm_load_ps(b.hi);
      // Rejects the box if the two boxes are apart on one of the axes. Lane 3 compares 0..1 with
      // 0..1 and so never rejects.
      if (_mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(bh, _mm_load_ps(lo)), _mm_cmpgt_ps(bl, _mm_load_ps(hi))))) return false;
      __m128 sa = _mm_load_ps(a), si = _mm_load_ps(inv);
      // The fractions at which the segment crosses the low and the high planes of each axis. A
      // negative direction swaps the two, so the min and max below sort them into entry and exit.
      __m128 u = _mm_mul_ps(_mm_sub_ps(bl, sa), si), v = _mm_mul_ps(_mm_sub_ps(bh, sa), si);
      __m128 t0 = _mm_min_ps(u, v), t1 = _mm_max_ps(u, v);
      // Folds four lanes into one: swapping the halves and then the neighbours leaves the latest
      // entry of all lanes in lane 0, and the same with min leaves the earliest exit. The segment
      // meets the box if the entry does not come after the exit.
      t0 = _mm_max_ps(t0, _mm_shuffle_ps(t0, t0, _MM_SHUFFLE(1, 0, 3, 2)));
      t0 = _mm_max_ss(t0, _mm_shuffle_ps(t0, t0, _MM_SHUFFLE(2, 3, 0, 1)));
      t1 = _mm_min_ps(t1, _mm_shuffle_ps(t1, t1, _MM_SHUFFLE(1, 0, 3, 2)));
      t1 = _mm_min_ss(t1, _mm_shuffle_ps(t1, t1, _MM_SHUFFLE(2, 3, 0, 1)));
      return _mm_comile_ss(t0, t1);
#else
      for (int i = 0; i < 3; ++i)
        if (b.hi[i] < lo[i] || b.lo[i] > hi[i]) return false;
      // The same test without SSE; starting at 0 and 1 does the work of lane 3.
      float t0 = 0, t1 = 1;
      for (int i = 0; i < 3; ++i) {
        float u = (b.lo[i] - a[i]) * inv[i], v = (b.hi[i] - a[i]) * inv[i];
        t0 = std::max(t0, std::min(u, v));
        t1 = std::min(t1, std::max(u, v));
      }
      return t0 <= t1;
#endif
    }
  };

  // Adds every object of this grid whose box the segment meets, each once (the grid must be current).
  void Collect(const btVector3& from, const btVector3& to, const Seg& seg, std::vector<btCollisionObject*>& out) {
    // A new number per ray makes the old marks stale without clearing the array. When the counter
    // wraps to 0, marks of long past rays could match again, so the array is cleared and counting
    // restarts at 1.
    if (++rayNo == 0) {
      std::fill(seen.begin(), seen.end(), 0);
      rayNo = 1;
    }
    if (!statics && entries.size() <= kScan) {
      // A handful of bodies: a scan beats the cell walk.
      for (const Entry& e : entries)
        if (seg.Meets(e.box)) out.push_back(e.obj);
      return;
    }
    // These boxes are filed in no cell, so they have to be tested here whatever cells the segment
    // crosses.
    for (size_t k = 0; k < largeBoxes.size(); ++k)
      if (seg.Meets(largeBoxes[k])) out.push_back(entries[large[k]].obj);
    // A box filed in several cells the segment visits is taken once.
    auto visit = [&](size_t c) {
      for (uint32_t k = cellStart[c], end = cellStart[c + 1]; k < end; ++k) {
        if (!seg.Meets(cellBoxes[k])) continue;
        uint32_t i = items[k];
        if (seen[i] == rayNo) continue;
        seen[i] = rayNo;
        out.push_back(entries[i].obj);
      }
    };
    // Most rays are short (wheels, bumpers, the ground under the bumper): every cell of the segment's
    // own box is then fewer than the column walk's sums, and within one static cell nothing is filed twice.
    int ix0 = CellX(seg.lo[0] - kPad), ix1 = CellX(seg.hi[0] + kPad);
    int iz0 = CellZ(seg.lo[2] - kPad), iz1 = CellZ(seg.hi[2] + kPad);
    // Only the statics' grid may do without the seen marks here: its cells are not hashed, so a
    // box stands in a cell once, while a hashed bucket can hold the same box twice.
    if (statics && ix0 == ix1 && iz0 == iz1) {
      size_t c = Bucket(ix0, iz0);
      for (uint32_t k = cellStart[c], end = cellStart[c + 1]; k < end; ++k)
        if (seg.Meets(cellBoxes[k])) out.push_back(entries[items[k]].obj);
      return;
    }
    // At most four cells are left, so all of them are visited without working out which ones the
    // segment really crosses.
    if (ix1 - ix0 <= 1 && iz1 - iz0 <= 1) {
      for (int iz = iz0; iz <= iz1; ++iz)
        for (int ix = ix0; ix <= ix1; ++ix) visit(Bucket(ix, iz));
      return;
    }
    btVector3 d = to - from;
    float fx = seg.a[0], fz = seg.a[2], dx = float(d.x()), dz = float(d.z());
    float xa = seg.lo[0], xb = seg.hi[0], za = seg.lo[2], zb = seg.hi[2];
    // Change of z per unit of x. A segment that hardly moves along x has no usable slope, so the
    // walk takes its full z range in the columns it touches.
    float slope = std::abs(dx) > 1e-6f ? dz / dx : 0;
    // Column by column: the z span of the segment inside each column it crosses (the edge columns
    // reach to infinity, as boxes outside the grid are filed in them).
    for (int ix = CellX(xa - kPad), ex = CellX(xb + kPad); ix <= ex; ++ix) {
      float s0 = za, s1 = zb;
      if (std::abs(dx) > 1e-6f) {
        bool first = statics && ix == 0, last = statics && ix == nx - 1;
        // The part of the segment inside this column. With ox = 0, cell = 12 and a segment from
        // (0, 0) to (36, 18) in x and z, the slope is 0.5; column 1 runs from x 12 to 24, so z
        // runs from 6 to 12, and with the padding rows 0 and 1 are visited. The hashed grid keeps
        // ox at 0 and cell at 12, so the same formula serves both.
        float c0 = first ? xa : std::max(xa, ox + float(ix) * cell);
        float c1 = last ? xb : std::min(xb, ox + float(ix + 1) * cell);
        float zA = fz + (c0 - fx) * slope, zB = fz + (c1 - fx) * slope;
        s0 = std::max(za, std::min(zA, zB));
        s1 = std::min(zb, std::max(zA, zB));
      }
      for (int iz = CellZ(s0 - kPad), ez = CellZ(s1 + kPad); iz <= ez; ++iz) visit(Bucket(ix, iz));
    }
  }
};
}  // namespace

// Holds the Bullet world, the registered components and the state carried from step to step. The
// Bullet members are declared in the order they depend on each other, so on destruction the world
// goes before the solver, broadphase and dispatcher it points to.
struct PhysicsWorld::Impl : btOverlapFilterCallback {
  PhysicsWorld* owner = nullptr;
  btDefaultCollisionConfiguration config;
  Dispatcher dispatcher{&config};
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
  RayGrid staticRays{true}, moverRays{false};

  std::vector<Rigidbody*> bodies;  // registered, sorted parents first after a reconcile
  std::vector<Collider*> colliders;
  std::vector<WheelCollider*> wheels;
  std::vector<ConfigurableJoint*> joints;
  // Tells Reconcile that bodies or colliders came, went or changed; while it is false, Reconcile
  // returns at once.
  bool structureDirty = false;
  bool jointsDirty = false;
  // The engine's pose epoch at the last sync. While the two are equal, no setter of game code has
  // run since and SyncMoved is skipped altogether.
  uint64_t lastEpoch = ~0ull;
  uint32_t nextId = 1;
  std::unordered_map<uint64_t, PairInfo> contacts, triggers;

  Impl() {
    world.setGravity(btVector3(0, -9.81f, 0));
    // With this callback installed Bullet asks needBroadphaseCollision about a new pair instead of
    // comparing group and mask bits.
    world.getPairCache()->setOverlapFilterCallback(this);
    dispatcher.setNearCallback(&Impl::NearCallback);
    world.getSolverInfo().m_splitImpulse = 1;
    // A moving box's tree leaf reaches half its size ahead along its motion, so a body is re-filed
    // (and tested against both trees for new pairs) every few steps instead of every step.
    broadphase.m_prediction = 0.5f;
    // Bullet then refreshes only the boxes of active objects, so sleeping static colliders cost
    // nothing per step. In return, whoever moves one must call updateSingleAabb.
    world.setForceUpdateAllAabbs(false);
  }

  // ---- filtering ----
  static ObjRec* RecOf(const btCollisionObject* o) { return static_cast<ObjRec*>(o->getUserPointer()); }

  // A body is filtered as a whole by the layer of its rigidbody's object. The layers of its child
  // colliders count only in Query, where a ray tests the children one by one.
  static int LayerOf(const ObjRec* r) {
    if (r->kind == ObjRec::Body) return r->rb->gameObject()->layer;
    return r->single->gameObject()->layer;
  }
  static bool Dynamic(const ObjRec* r) {
    return r->kind == ObjRec::Body && r->rb->internal_ && !r->rb->internal_->kinematic;
  }

  // Decides whether two objects may touch, first when the broadphase finds the pair and again
  // before each narrow-phase test. Without a trigger, at least one side must be a dynamic body.
  // With a trigger, it is enough that one side belongs to a rigidbody, kinematic or not, and that
  // the two do not share it. A layer outside the matrix is never filtered out.
  bool PairWanted(const btCollisionObject* o0, const btCollisionObject* o1) const {
    const ObjRec* r0 = RecOf(o0);
    const ObjRec* r1 = RecOf(o1);
    if (!r0 || !r1) return false;
    Rigidbody* b0 = r0->rb;
    Rigidbody* b1 = r1->rb;
    if (!b0 && !b1) return false;             // static with static
    if (b0 == b1) return false;               // a body with its own triggers
    if (!r0->trigger && !r1->trigger && !Dynamic(r0) && !Dynamic(r1)) return false;
    // A kinematic body carried under another body (a trailer snapped onto its truck) rides along
    // without shoving its carrier.
    if (!r0->trigger && !r1->trigger && b0 && b1 && b0->internal_ && b1->internal_ &&
        (b0->internal_->kinematic || b1->internal_->kinematic) &&
        (b0->gameObject()->IsChildOf(b1->gameObject()) || b1->gameObject()->IsChildOf(b0->gameObject())))
      return false;
    int l0 = LayerOf(r0), l1 = LayerOf(r1);
    if (l0 < 0 || l0 >= kLayerCount || l1 < 0 || l1 >= kLayerCount) return true;
    return !owner->GetIgnoreLayerCollision(l0, l1);
  }

  bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
    return PairWanted(static_cast<btCollisionObject*>(p0->m_clientObject),
                      static_cast<btCollisionObject*>(p1->m_clientObject));
  }

  static void NearCallback(btBroadphasePair& pair, btCollisionDispatcher& d, const btDispatcherInfo& info) {
    auto* o0 = static_cast<btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    auto* o1 = static_cast<btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    auto* self = static_cast<Dispatcher&>(d).impl;
    // The matrix and kinematic flags may have changed since the pair was made.
    if (self && !self->PairWanted(o0, o1)) return;
    btCollisionDispatcher::defaultNearCallback(pair, d, info);
  }

  // ---- shapes ----
  void BuildShape(Collider* c, Collider::Internal& in, bool onBody) {
    // Scale is baked into the size of the shape. The volume set beside the shape is the weight of
    // this collider in the automatic centre of mass, so a new kind of shape has to set both.
    Vec3 s = AbsScale(c->gameObject());
    float maxS = std::max({s.x, s.y, s.z});
    in.volume = 0;
    if (auto* b = dynamic_cast<BoxCollider*>(c)) {
      // Bullet wants half extents: size 2 at scale 3 gives 3 per axis, and a cube of that kind has
      // a volume of 8 * 27 = 216. The floor of 0.001 keeps a flat box from having no thickness at
      // all.
      Vec3 h = glm::max(glm::abs(b->size) * s * 0.5f, Vec3(0.001f));
      in.shape = std::make_unique<btBoxShape>(ToBt(h));
      in.volume = 8 * h.x * h.y * h.z;
    } else if (auto* sp = dynamic_cast<SphereCollider*>(c)) {
      // A sphere cannot be stretched, so the largest axis scale counts: radius 0.5 under scale (1,
      // 2, 1) becomes 1.
      float r = std::max(0.001f, std::abs(sp->radius) * maxS);
      in.shape = std::make_unique<btSphereShape>(r);
      in.volume = 4.18879f * r * r * r;
    } else if (auto* cap = dynamic_cast<CapsuleCollider*>(c)) {
      int axis = std::clamp(cap->direction, 0, 2);
      float along = s[axis];
      float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      float r = std::max(0.001f, std::abs(cap->radius) * across);
      // The height of the component includes the round ends, while Bullet's does not: height 2
      // with radius 0.5 leaves 1 for the straight part. If the height is less than two radii, the
      // straight part is 0 and the capsule is a sphere.
      float h = std::max(0.0f, std::abs(cap->height) * along - 2 * r);
      if (axis == 0) in.shape = std::make_unique<btCapsuleShapeX>(r, h);
      else if (axis == 1) in.shape = std::make_unique<btCapsuleShape>(r, h);
      else in.shape = std::make_unique<btCapsuleShapeZ>(r, h);
      in.volume = 3.14159f * r * r * h + 4.18879f * r * r * r;
    } else if (auto* mc = dynamic_cast<MeshCollider*>(c)) {
      // A mesh on a rigidbody is built as a convex hull whatever its own flag says, because
      // Bullet's triangle mesh shape is meant for objects that do not move.
      BuildMesh(mc, in, onBody || mc->convex, s);
    }
    if (!in.shape) {
      LogWarning("Physics: collider on '" + c->gameObject()->name + "' has no usable shape; using a small sphere");
      in.shape = std::make_unique<btSphereShape>(0.05f);
      in.volume = 0.0005f;
    }
    // Caps the margin at 0.04 and leaves a smaller one as it is.
    in.shape->setMargin(std::min<btScalar>(0.04f, in.shape->getMargin()));
  }

  void BuildMesh(MeshCollider* mc, Collider::Internal& in, bool convex, Vec3 s) {
    // Returning with no shape is how this method reports a mesh it cannot use; BuildShape then
    // puts a small sphere in its place.
    if (!mc->mesh || mc->mesh->vertices.empty()) return;
    const Mesh& m = *mc->mesh;
    Vec3 lo(1e30f), hi(-1e30f);
    for (auto v : m.vertices) {
      // The signed scale is used here, unlike for the other shapes, so a negative scale mirrors
      // the mesh.
      v *= mc->gameObject()->lossyScale();
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
      in.verts.push_back(v.x);
      in.verts.push_back(v.y);
      in.verts.push_back(v.z);
    }
    Vec3 ext = hi - lo;
    // The volume of the bounding box stands in for that of the mesh, as it serves only as a
    // weight. The floor lets a flat mesh still count.
    in.volume = std::max(1e-4f, ext.x * ext.y * ext.z);
    if (convex) {
      auto hull = std::make_unique<btConvexHullShape>(in.verts.data(), int(m.vertices.size()), sizeof(btScalar) * 3);
      hull->optimizeConvexHull();
      in.shape = std::move(hull);
      return;
    }
    for (uint32_t i : m.indices) {
      if (i >= m.vertices.size()) {
        LogWarning("Physics: mesh '" + m.name + "' has a bad triangle index; its collider is skipped");
        // The buffers were partly filled by now; they are emptied because no shape is going to
        // read them.
        in.verts.clear();
        in.indices.clear();
        return;
      }
      in.indices.push_back(int(i));
    }
    if (in.indices.size() < 3) return;
    in.meshArray = std::make_unique<btTriangleIndexVertexArray>(
        int(in.indices.size() / 3), in.indices.data(), int(3 * sizeof(int)), int(m.vertices.size()),
        in.verts.data(), int(3 * sizeof(btScalar)));
    in.shape = std::make_unique<btBvhTriangleMeshShape>(in.meshArray.get(), true);
  }

  // World pose of a collider's shape (object pose with the scaled centre offset).
  static btTransform ColliderWorld(const Collider* c) {
    const GameObject* o = c->gameObject();
    Quat r = o->rotation();
    Vec3 p = o->position() + r * (c->center * o->lossyScale());
    return MakeTf(p, r);
  }
  static btTransform ObjectWorld(const GameObject* o) { return MakeTf(o->position(), o->rotation()); }

  // ---- structure ----
  static Rigidbody* FindOwner(const Collider* c) {
    // Finds the nearest rigidbody, on the collider's object or above it, that has a Bullet body.
    // Testing internal_ passes over those that are not in the world, and is the reason why
    // Reconcile creates the bodies before it looks for owners.
    for (const GameObject* o = c->gameObject(); o; o = o->parent())
      for (auto& comp : o->components())
        if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()))
          if (rb->internal_) return rb;
    return nullptr;
  }

  // Makes a body with a placeholder sphere, mass 1 and no colliders. The real shape, mass and
  // centre come from RebuildBody, which shapeDirty asks for.
  void CreateBody(Rigidbody* rb) {
    auto* in = new Rigidbody::Internal;
    rb->internal_ = in;
    in->rec.kind = ObjRec::Body;
    in->rec.rb = rb;
    in->rec.id = nextId++;
    in->placeholder = std::make_unique<btSphereShape>(0.05f);
    in->compound = std::make_unique<btCompoundShape>();
    in->ms.target = ObjectWorld(rb->gameObject());
    btRigidBody::btRigidBodyConstructionInfo ci(1, &in->ms, in->placeholder.get(), btVector3(1, 1, 1));
    in->body = std::make_unique<btRigidBody>(ci);
    in->body->setUserPointer(&in->rec);
    // Bodies never fall asleep, so a force or velocity set by the game acts without waking the
    // body first.
    in->body->setActivationState(DISABLE_DEACTIVATION);
    // Keeps Bullet from giving the body the world's gravity when it is added, so that ApplyGravity
    // can switch gravity per body. Bullet's own damping is zero because Step applies drag itself.
    in->body->setFlags(in->body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    in->body->setDamping(0, 0);
    in->kinematic = false;
    in->shapeDirty = true;
    in->depth = DepthOf(rb->gameObject());
    world.addRigidBody(in->body.get());
    moverRays.dirty = true;
    // A velocity set before the body existed was parked by ApplyVelocity. It is handed over once
    // and cleared, so that creating the body again later does not apply it a second time.
    if (rb->pendingVelocity_ != Vec3(0) || rb->pendingAngular_ != Vec3(0)) {
      in->body->setLinearVelocity(ToBt(rb->pendingVelocity_));
      in->body->setAngularVelocity(ToBt(rb->pendingAngular_));
      rb->pendingVelocity_ = rb->pendingAngular_ = Vec3(0);
    }
  }

  void DestroyBody(Rigidbody* rb) {
    auto* in = rb->internal_;
    if (!in) return;
    // Joints on this body go first; they are rebuilt if both ends come back.
    for (auto* j : joints)
      if (j->internal_ && j->internal_->constraint &&
          (j->internal_->a == in->body.get() || j->internal_->b == in->body.get()))
        DropConstraint(j);
    // With dying set, DetachCollider leaves the body's lists alone and skips the rebuild, but
    // still frees each collider's Bullet side. The colliders stay registered with a null
    // internal_, so the next Reconcile attaches them to another body further up or makes them
    // static.
    in->dying = true;
    auto attached = in->solids;
    attached.insert(attached.end(), in->triggers.begin(), in->triggers.end());
    for (auto* c : attached) DetachCollider(c);
    world.removeRigidBody(in->body.get());
    moverRays.dirty = true;
    ForgetPairs(in->rec.id);
    delete in;
    rb->internal_ = nullptr;
    structureDirty = true;  // its colliders look for a new owner
    // Wheels may have this body in their cache. The new generation makes WheelBody look again, and
    // clearing the pointer covers GetWorldPose and GetLocalPose, which use it without comparing
    // generations.
    ++wheelGen;
    for (auto* w : wheels)
      if (w->cachedBody_ == rb) w->cachedBody_ = nullptr;
  }

  // Gives the collider its Bullet side in one of three forms. A solid on a body becomes a child of
  // the compound and needs no object, a trigger on a body gets a kinematic object that follows the
  // body, and a collider without a body gets a static object. The collider must be detached before
  // the call, as internal_ is overwritten.
  void AttachCollider(Collider* c, Rigidbody* owner) {
    auto* in = new Collider::Internal;
    c->internal_ = in;
    in->owner = owner;
    in->rec.kind = ObjRec::Single;
    in->rec.single = c;
    in->rec.rb = owner;
    in->rec.trigger = c->isTrigger;
    in->rec.id = nextId++;
    in->ownVersion = c->gameObject()->poseVersion();
    BuildShape(c, *in, owner != nullptr);
    if (owner && !c->isTrigger) {
      owner->internal_->solids.push_back(c);
      // The compound is not touched here: Reconcile rebuilds a dirty body once, after all its
      // colliders have been attached.
      owner->internal_->shapeDirty = true;
      return;
    }
    in->obj = std::make_unique<btCollisionObject>();
    btCollisionShape* shape = in->shape.get();
    in->obj->setCollisionShape(shape);
    in->obj->setUserPointer(&in->rec);
    in->obj->setFriction(c->friction);
    in->obj->setRestitution(c->bounciness);
    int flags = in->obj->getCollisionFlags();
    // Bullet still finds the overlaps that Gather needs, but the solver pushes nothing apart.
    if (c->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    if (owner) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
      owner->internal_->triggers.push_back(c);
      owner->internal_->shapeDirty = true;  // computes its place on the body
    } else {
      flags |= btCollisionObject::CF_STATIC_OBJECT;
      in->obj->setWorldTransform(ColliderWorld(c));
      in->stamp = ChainStamp(c->gameObject());
    }
    in->obj->setCollisionFlags(flags);
    // A static collider sleeps: Bullet then leaves its box alone each step (we update it when game
    // code moves it) and files it with the other fixed proxies.
    in->obj->setActivationState(owner ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    // The group and mask bits are left at wide values because the decision about pairs is made in
    // PairWanted.
    world.addCollisionObject(in->obj.get(), btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    staticRays.dirty = moverRays.dirty = true;
  }

  void DetachCollider(Collider* c) {
    auto* in = c->internal_;
    if (!in) return;
    if (in->owner && in->owner->internal_ && !in->owner->internal_->dying) {
      auto* bi = in->owner->internal_;
      std::erase(bi->solids, c);
      std::erase(bi->triggers, c);
      // A solid on a body has no obj, whatever isTrigger says at this moment: the flag may have
      // been switched since the collider was attached, and then the old form still has to be taken
      // apart.
      if (!c->isTrigger || !in->obj) {
        bi->shapeDirty = true;
        RebuildBody(in->owner);  // the compound must not keep a pointer to the shape we free
      }
    }
    if (in->obj) world.removeCollisionObject(in->obj.get());
    staticRays.dirty = moverRays.dirty = true;
    // The pairs are dropped without an event, so a collider switched off inside a trigger causes
    // no exit call.
    ForgetPairs(in->rec.id);
    delete in;
    c->internal_ = nullptr;
  }

  void ForgetPairs(uint32_t id) {
    for (auto* m : {&contacts, &triggers})
      std::erase_if(*m, [&](auto& kv) { return kv.second.idA == id || kv.second.idB == id; });
  }

  // Rebuilds a body's compound from its solid colliders, its centre of mass and mass properties.
  void RebuildBody(Rigidbody* rb) {
    auto* in = rb->internal_;
    if (!in) return;
    in->shapeDirty = false;
    GameObject* bo = rb->gameObject();
    Quat br = bo->rotation();
    Quat brInv = glm::inverse(br);
    Vec3 bp = bo->position();
    auto localOf = [&](Collider* c) {
      btTransform w = ColliderWorld(c);
      Vec3 p = brInv * (FromBt(w.getOrigin()) - bp);
      Quat q = brInv * FromBt(w.getRotation());
      return std::pair<Vec3, Quat>(p, q);
    };
    // Centre of mass: set by the game, else volume-weighted centre of the solid colliders.
    Vec3 com(0);
    if (rb->comSet_) {
      com = rb->com_;
    } else {
      // The centre is a weighted mean: volumes 8 and 2 at heights 0 and 5 give (0 * 8 + 5 * 2) /
      // 10 = 1. Storing it in com_ lets centerOfMass() report it, while comSet_ stays false so
      // that the next rebuild works it out again.
      float vol = 0;
      for (auto* c : in->solids) {
        auto [p, q] = localOf(c);
        com += p * c->internal_->volume;
        vol += c->internal_->volume;
      }
      com = vol > 0 ? com / vol : Vec3(0);
      rb->com_ = com;
    }
    in->comApplied = com;
    in->compound = std::make_unique<btCompoundShape>();
    for (auto* c : in->solids) {
      auto [p, q] = localOf(c);
      // Children are placed relative to the centre of mass, as that is the origin of a Bullet
      // body: with the centre at y = -0.5, a collider at y = 0 sits at +0.5 in the compound.
      // Adding them in the order of solids is what lets a child index name its collider later.
      c->internal_->localInBody = MakeTf(p - com, q);
      in->compound->addChildShape(c->internal_->localInBody, c->internal_->shape.get());
    }
    for (auto* c : in->triggers) {
      auto [p, q] = localOf(c);
      c->internal_->localInBody = MakeTf(p - com, q);
    }
    in->hasSolids = !in->solids.empty();
    btRigidBody* body = in->body.get();
    // The body leaves the world while its shape, flags and mass change and is added again below,
    // so that Bullet files it anew with a box that fits the new shape.
    world.removeRigidBody(body);
    moverRays.dirty = true;
    body->setCollisionShape(in->hasSolids ? static_cast<btCollisionShape*>(in->compound.get())
                                          : in->placeholder.get());
    int flags = body->getCollisionFlags();
    // A body without solid colliders has only the placeholder sphere as its shape, and that must
    // not push anything.
    if (in->hasSolids) flags &= ~btCollisionObject::CF_NO_CONTACT_RESPONSE;
    else flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    body->setCollisionFlags(flags);
    // A Bullet body has a single friction and bounciness, so the first solid collider speaks for
    // all of them.
    float friction = in->solids.empty() ? 0.6f : in->solids[0]->friction;
    body->setFriction(friction);
    body->setRestitution(in->solids.empty() ? 0 : in->solids[0]->bounciness);
    // The object's origin plus the rotated centre gives Bullet's pose; the write-back in Step does
    // the reverse. The motion state gets the same pose so that the two agree if the body is
    // kinematic.
    btTransform t = MakeTf(bp + br * com, br);
    body->setCenterOfMassTransform(t);
    in->ms.target = t;
    in->massApplied = -1;  // mass properties again
    ApplyMass(rb);
    // Swept-sphere CCD against fast motion through thin geometry.
    btVector3 lo, hi;
    // Bullet sweeps a sphere for a body that moves further in one step than the threshold. A
    // smallest extent of 1 gives a threshold of 0.5 and a sphere of radius 0.4; the floors keep
    // both above zero for very thin shapes, as zero would turn the sweep off.
    body->getCollisionShape()->getAabb(btTransform::getIdentity(), lo, hi);
    btVector3 ext = hi - lo;
    float minExt = float(std::min({ext.x(), ext.y(), ext.z()}));
    body->setCcdMotionThreshold(std::max(0.01f, 0.5f * minExt));
    body->setCcdSweptSphereRadius(std::max(0.01f, 0.4f * minExt));
    world.addRigidBody(body);
    moverRays.dirty = true;
    ApplyGravity(rb, true);
    in->depth = DepthOf(bo);
    in->stamp = ChainStamp(bo);
    // The placement just made reflects these versions; without noting them SyncMoved would rebuild
    // the body again at each sync.
    for (auto* c : in->solids) c->internal_->ownVersion = c->gameObject()->poseVersion();
    for (auto* c : in->triggers) c->internal_->ownVersion = c->gameObject()->poseVersion();
    PlaceTriggers(rb);
  }

  void ApplyMass(Rigidbody* rb) {
    auto* in = rb->internal_;
    // Bullet takes a mass of 0 to mean immovable, so a dynamic body whose mass is zero or less
    // gets 0.001 instead, while a kinematic one is given 0 on purpose.
    float m = rb->mass > 0 ? rb->mass : 0.001f;
    if (in->kinematic) {
      in->body->setMassProps(0, btVector3(0, 0, 0));
      in->massApplied = m;
      return;
    }
    if (m == in->massApplied) return;
    btVector3 inertia(0, 0, 0);
    in->body->getCollisionShape()->calculateLocalInertia(m, inertia);
    in->body->setMassProps(m, inertia);
    in->body->updateInertiaTensor();
    in->massApplied = m;
  }

  void ApplyGravity(Rigidbody* rb, bool force) {
    auto* in = rb->internal_;
    // Without force only a switch of useGravity has an effect, which makes the call in each step
    // cheap. Callers use force when something else changed: the world's gravity, the mass or the
    // way the body is filed.
    if (!force && in->gravityApplied == rb->useGravity) return;
    in->gravityApplied = rb->useGravity;
    in->body->setGravity(rb->useGravity ? ToBt(owner->gravity()) : btVector3(0, 0, 0));
  }

  void ApplyKinematic(Rigidbody* rb) {
    auto* in = rb->internal_;
    if (in->kinematic == rb->isKinematic) return;
    btRigidBody* body = in->body.get();
    // Bullet looks at the kinematic flag when a body is added, to choose its collision group, so
    // the flag is changed while the body is out of the world.
    world.removeRigidBody(body);
    moverRays.dirty = true;
    in->kinematic = rb->isKinematic;
    int flags = body->getCollisionFlags();
    if (in->kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    else flags &= ~btCollisionObject::CF_KINEMATIC_OBJECT;
    body->setCollisionFlags(flags);
    // Frozen where it stands, and released at rest: no velocity is kept either way.
    body->setLinearVelocity(btVector3(0, 0, 0));
    body->setAngularVelocity(btVector3(0, 0, 0));
    body->clearForces();
    // Bullet derives the velocity of a kinematic body from the change of its motion state pose, so
    // a stale pose here would read as a sudden jump.
    in->ms.target = body->getWorldTransform();
    body->setInterpolationWorldTransform(body->getWorldTransform());
    body->setInterpolationLinearVelocity(btVector3(0, 0, 0));
    body->setInterpolationAngularVelocity(btVector3(0, 0, 0));
    // The switch trades the real mass for 0 or back, so the remembered mass no longer tells what
    // Bullet has.
    in->massApplied = -1;
    ApplyMass(rb);
    world.addRigidBody(body);
    moverRays.dirty = true;
    ApplyGravity(rb, true);
    body->setActivationState(DISABLE_DEACTIVATION);
  }

  // Brings Bullet in line with the registered bodies and colliders. The order is fixed: bodies
  // first, since FindOwner sees only those that exist; then colliders, which mark their bodies
  // dirty; then one rebuild per dirty body; last the sort by depth, which needs internal_ on each
  // body. Step, the ray casts and SyncTransforms call it before they touch the world.
  void Reconcile() {
    if (!structureDirty) return;
    structureDirty = false;
    ++wheelGen;
    for (auto* rb : bodies)
      if (!rb->internal_) CreateBody(rb);
    for (auto* c : colliders) {
      Rigidbody* owner = FindOwner(c);
      // A collider is kept only if its owner, trigger flag and settings are unchanged. Otherwise
      // it is detached and attached anew, because these decide which Bullet objects it has.
      if (c->internal_ && c->internal_->owner == owner && !c->internal_->dirty &&
          c->internal_->rec.trigger == c->isTrigger)
        continue;
      DetachCollider(c);
      AttachCollider(c, owner);
    }
    for (auto* rb : bodies)
      if (rb->internal_ && rb->internal_->shapeDirty) RebuildBody(rb);
    for (auto* rb : bodies) rb->internal_->depth = DepthOf(rb->gameObject());
    // The sort is stable, so bodies of equal depth keep their order from one reconcile to the
    // next.
    std::stable_sort(bodies.begin(), bodies.end(),
                     [](Rigidbody* a, Rigidbody* b) { return a->internal_->depth < b->internal_->depth; });
    // Bodies may have been replaced, and a constraint is tied to two particular btRigidBody
    // objects.
    jointsDirty = true;
  }

  // Game code moved objects since the last step: teleport dynamic bodies and static colliders.
  void SyncMoved() {
    for (auto* rb : bodies) {
      auto* in = rb->internal_;
      bool rebuild = false;
      // A collider on a child object that was moved now sits elsewhere on the body, so the
      // compound has to be rebuilt. Colliders on the body's own object are left out, since they
      // move along with it.
      for (auto* c : in->solids)
        if (c->gameObject() != rb->gameObject() && c->gameObject()->poseVersion() != c->internal_->ownVersion)
          rebuild = true;
      for (auto* c : in->triggers)
        if (c->gameObject() != rb->gameObject() && c->gameObject()->poseVersion() != c->internal_->ownVersion)
          rebuild = true;
      if (rebuild) {
        // The rebuild also puts the body at its object's pose and records the new stamp, so the
        // teleport below is not needed.
        RebuildBody(rb);
        continue;
      }
      if (in->kinematic) continue;  // follows its object every step anyway
      uint64_t s = ChainStamp(rb->gameObject());
      if (s == in->stamp) continue;
      // Recorded before the check for a finite pose, so a broken pose is logged once and not again
      // until the object is moved.
      in->stamp = s;
      GameObject* o = rb->gameObject();
      if (!Finite(o->position()) || !Finite(o->rotation())) {
        LogWarning("Physics: '" + o->name + "' was moved to a non-finite pose; its body stays where it was");
        continue;
      }
      btTransform t = MakeTf(o->position() + o->rotation() * in->comApplied, o->rotation());
      // A teleport changes the pose only and keeps the velocity. Body, interpolation pose and
      // motion state have to agree, and the box must be updated before a ray can find the body in
      // its new place.
      in->body->setCenterOfMassTransform(t);
      in->body->setInterpolationWorldTransform(t);
      in->ms.target = t;
      world.updateSingleAabb(in->body.get());
      moverRays.dirty = true;
    }
    for (auto* c : colliders) {
      auto* in = c->internal_;
      if (!in || in->owner || !in->obj) continue;
      // Most static colliders never move: their kept world pose says so without a walk up the chain.
      const GameObject* o = c->gameObject();
      if (o->WorldPoseUnchangedSince(in->seenWorld)) continue;
      uint64_t s = ChainStamp(o);
      // The call also fills the object's pose cache, so the quick test above can succeed next
      // time. The stamp still has the last word, because a dropped cache does not prove that
      // anything moved.
      in->seenWorld = o->worldPoseVersion();
      if (s == in->stamp) continue;
      in->stamp = s;
      if (!Finite(c->gameObject()->position()) || !Finite(c->gameObject()->rotation())) {
        LogWarning("Physics: '" + c->gameObject()->name + "' was moved to a non-finite pose; its collider stays where it was");
        continue;
      }
      in->obj->setWorldTransform(ColliderWorld(c));
      world.updateSingleAabb(in->obj.get());
      staticRays.dirty = true;
    }
  }

  // Triggers on a body are separate Bullet objects that the solver does not carry along, so each
  // is set to the body's pose times its own place on the body.
  void PlaceTriggers(Rigidbody* rb) {
    auto* in = rb->internal_;
    const btTransform& bt = in->body->getWorldTransform();
    for (auto* c : in->triggers) {
      c->internal_->obj->setWorldTransform(bt * c->internal_->localInBody);
      c->internal_->obj->setInterpolationWorldTransform(bt * c->internal_->localInBody);
    }
  }

  // ---- joints ----
  void DropConstraint(ConfigurableJoint* j) {
    if (!j->internal_ || !j->internal_->constraint) return;
    // The world holds a raw pointer to the constraint, and the constraint refers to both bodies,
    // so it has to be taken out before it is freed and before either body goes.
    world.removeConstraint(j->internal_->constraint.get());
    j->internal_->constraint.reset();
    j->internal_->a = j->internal_->b = nullptr;
  }

  // Brings each joint's constraint in line with its component. It is dropped when an end is
  // missing, a body was exchanged, the joint is disabled or JointChanged marked it, and built
  // again if both bodies exist. A joint that still fits keeps its constraint and with it its rest
  // pose.
  void SyncJoints() {
    for (auto* j : joints) {
      if (!j->internal_) j->internal_ = new ConfigurableJoint::Internal;
      auto* ji = j->internal_;
      auto* self = j->GetComponent<Rigidbody>();
      Rigidbody* other = j->connectedBody();
      btRigidBody* a = self && self->internal_ ? self->internal_->body.get() : nullptr;
      btRigidBody* b = other && other->internal_ ? other->internal_->body.get() : nullptr;
      bool want = a && b && j->isActiveAndEnabled();
      if (ji->constraint && (!want || ji->a != a || ji->b != b || j->dirty_)) DropConstraint(j);
      j->dirty_ = false;
      if (!want || ji->constraint) continue;
      // Frames: the anchor on this body, and the same world frame seen from the connected body.
      btTransform frameA = MakeTf(j->anchor - self->internal_->comApplied, kIdentity);
      btTransform world_ = a->getWorldTransform() * frameA;
      btTransform frameB = b->getWorldTransform().inverse() * world_;
      ji->constraint = std::make_unique<btGeneric6DofConstraint>(*a, *b, frameA, frameB, true);
      auto* c = ji->constraint.get();
      c->setLinearLowerLimit(btVector3(0, 0, 0));
      c->setLinearUpperLimit(btVector3(0, 0, 0));
      // Bullet leaves an axis free if its lower limit lies above its upper one. A limit of 180
      // degrees or more returns -1 here and becomes the range 1 to -1, so free; 45 degrees becomes
      // about -0.785 to 0.785. Yaw is cut to 85 degrees first and so is never free.
      auto lim = [](float deg) { return deg >= 180 ? -1.0f : glm::radians(std::abs(deg)); };
      float px = lim(j->pitchLimit), py = lim(std::min(j->yawLimit, 85.0f)), pz = lim(j->rollLimit);
      c->setAngularLowerLimit(btVector3(px < 0 ? 1 : -px, py < 0 ? 1 : -py, pz < 0 ? 1 : -pz));
      c->setAngularUpperLimit(btVector3(px < 0 ? -1 : px, py < 0 ? -1 : py, pz < 0 ? -1 : pz));
      // The second argument switches off collision between the two joined bodies, hence the
      // negation.
      world.addConstraint(c, !j->enableCollision);
      ji->a = a;
      ji->b = b;
    }
    jointsDirty = false;
  }

  // ---- wheels ----
  uint64_t wheelGen = 1;  // bumped whenever bodies come or go: wheels look for theirs again

  // Pose versions from the wheel up to (not including) its body's object.
  static uint64_t MountStamp(const WheelCollider* w, const GameObject* bodyObj) {
    // The body's own object is left out on purpose: driving changes its pose all the time without
    // changing where the wheel sits on it.
    uint64_t s = 0;
    for (const GameObject* o = w->gameObject(); o && o != bodyObj; o = o->parent()) s += o->poseVersion() * 31 + 7;
    return s;
  }

  Rigidbody* WheelBody(WheelCollider* w) {
    // Body and mount come from a cache that holds as long as no body came or went (wheelGen) and
    // nothing between the wheel and its body was moved (the stamp). Otherwise both are looked up
    // again. The mount is kept in the body's rotated but unscaled axes.
    Rigidbody* rb = w->cacheGen_ == wheelGen ? w->cachedBody_ : nullptr;
    if (rb && MountStamp(w, rb->gameObject()) == w->cacheStamp_) return rb;
    rb = w->body();
    w->cachedBody_ = rb;
    w->cacheGen_ = wheelGen;
    if (!rb) return nullptr;
    GameObject* bo = rb->gameObject();
    w->cacheStamp_ = MountStamp(w, bo);
    w->localMount_ = glm::inverse(bo->rotation()) * (w->gameObject()->position() - bo->position());
    return rb;
  }

  uint64_t wheelPass = 0;
  void SimulateWheels(float dt) {
    if (wheels.empty()) return;
    ++wheelPass;
    // The counters restart here because pass 2 divides the mass by the number of simulated wheels,
    // which is known only after pass 1 has gone through all of them. This is also why the work is
    // split into two passes.
    for (auto* rb : bodies) rb->internal_->groundedWheels = rb->internal_->wheelCount = 0;
    Vec3 g = owner->gravity();
    // Pass 1: suspension rays. Registered wheels are the enabled ones on active objects.
    for (auto* w : wheels) {
      w->grounded_ = false;
      w->simulated_ = false;
      Rigidbody* rb = WheelBody(w);
      if (!rb || !rb->internal_ || w->radius <= 0) continue;
      auto* bi = rb->internal_;
      if (bi->kinematic) continue;  // a frozen body: its wheels keep their pose and push nothing
      w->simulated_ = true;
      ++bi->wheelCount;
      const btTransform& bt = bi->body->getWorldTransform();
      // The body's rotation once per step for all its wheels (a matrix to quaternion is not cheap).
      if (bi->wheelRotStep != wheelPass) {
        bi->wheelRot = FromBt(bt.getRotation());
        bi->wheelRotStep = wheelPass;
      }
      Quat br = bi->wheelRot;
      Vec3 up = br * Vec3(0, 1, 0);
      // The mount is worked out from Bullet's pose and not from the object's, since the object may
      // be showing a pose set by Interpolate.
      Vec3 mount = FromBt(bt.getOrigin()) + br * (w->localMount_ - bi->comApplied);
      w->mountWorld_ = mount;
      w->upWorld_ = up;
      // Just long enough to reach the ground under a fully extended wheel. Travel 0.3 and radius
      // 0.4 give 0.7; a hit at fraction 0.8 is then 0.56 away and leaves a suspension length of
      // 0.56 - 0.4 = 0.16.
      float len = w->suspensionDistance + w->radius;
      btVector3 from = ToBt(mount), to = ToBt(mount - up * len);
      int wl = w->gameObject()->layer;
      // Larger than a real hit fraction, which ends at 1, so a value above 1 after the cast means
      // that no ground was found.
      float bestF = 2;
      Vec3 bestN(0, 1, 0);
      Collider* bestC = nullptr;
      CastRay(
          from, to,
          [&](const ObjRec* r) {
            // The solid colliders of the wheel's own body do not count as ground, nor do triggers;
            // otherwise a mount near the chassis could stand on the chassis itself.
            if (r->trigger || (r->kind == ObjRec::Body && r->rb == rb)) return false;
            int l = LayerOf(r);
            return !(LayerOk(wl) && LayerOk(l) && owner->GetIgnoreLayerCollision(wl, l));
          },
          [&](const ObjRec*, Collider* c, float f, Vec3 n) {
            if (f < bestF) {
              bestF = f;
              bestN = n;
              bestC = c;
            }
          });
      w->prevLength_ = w->suspensionLength_;
      if (bestF > 1) {
        // Off the ground the wheel hangs at full travel, and the previous length is set alike so
        // that it holds no old value.
        w->suspensionLength_ = w->prevLength_ = w->suspensionDistance;
        continue;
      }
      w->grounded_ = true;
      float d = bestF * len;
      w->hit_.point = mount - up * d;
      w->hit_.normal = glm::length(bestN) > 0 ? glm::normalize(bestN) : up;
      w->hit_.collider = bestC;
      w->suspensionLength_ = std::clamp(d - w->radius, 0.0f, w->suspensionDistance);
      ++bi->groundedWheels;
    }
    // Pass 2: forces.
    for (auto* w : wheels) {
      if (!w->simulated_) continue;
      Rigidbody* rb = w->cachedBody_;
      auto* bi = rb->internal_;
      // The floor prevents a division by zero for a wheel without travel, here and in the default
      // spring.
      float travel = std::max(0.01f, w->suspensionDistance);
      w->compression_ = 1 - w->suspensionLength_ / travel;
      if (!w->grounded_) {
        // In the air the turning rate fades by 2 percent per step while the wheel goes on
        // spinning.
        w->rpm_ *= 0.98f;
        w->spin_ = std::fmod(w->spin_ + w->rpm_ * 6 * dt, 360.0f);
        w->hit_.force = 0;
        continue;
      }
      btRigidBody* body = bi->body.get();
      float m = rb->mass > 0 ? rb->mass : 0.001f;
      float share = m / float(std::max(1, bi->wheelCount));
      // Without a set spring, the stiffness is chosen so that the wheel carries its share of the
      // weight at half travel. A share of 250, gravity 9.81 and travel 0.3 give 250 * 9.81 / 0.15
      // = 16350, and 0.15 times that is the weight of the share again.
      float k = w->suspensionSpring > 0 ? w->suspensionSpring : share * glm::length(g) / (0.5f * travel);
      // The default damper is 0.6 of the critical value: 2 * 0.6 * sqrt(16350 * 250), about 2426,
      // for the same wheel.
      float c = w->suspensionDamper > 0 ? w->suspensionDamper : 2 * 0.6f * std::sqrt(k * share);
      Vec3 up = w->upWorld_;
      Quat br = bi->wheelRot;  // the pose has not changed since pass 1
      float compression = w->suspensionDistance - w->suspensionLength_;
      // The damper sees the body's motion at the mount, not the jump in ray length when the road
      // steps or a wheel lands (a massless wheel would otherwise kick the body).
      Vec3 mountVel = FromBt(body->getVelocityInLocalPoint(ToBt(w->mountWorld_) - body->getCenterOfMassPosition()));
      // Positive while the mount sinks towards the ground, so that the damper then adds to the
      // spring.
      float compVel = -glm::dot(mountVel, up);
      // The ground can push a wheel but not pull it, so a fast rebound gives no force instead of a
      // negative one.
      float fs = std::max(0.0f, k * compression + c * compVel);
      w->hit_.force = fs;
      Vec3 n = w->hit_.normal;
      Vec3 fwd = glm::angleAxis(glm::radians(w->steerAngle), up) * (br * Vec3(0, 0, 1));
      // The forward direction is laid into the plane of the ground, so that drive and brake forces
      // run along the slope and not into it.
      Vec3 f = fwd - n * glm::dot(fwd, n);
      if (glm::length(f) < 1e-4f) continue;
      f = glm::normalize(f);
      Vec3 s = glm::normalize(glm::cross(n, f));  // points to the wheel's right
      Vec3 p = w->hit_.point;
      Vec3 comW = FromBt(body->getCenterOfMassPosition());
      Vec3 v = FromBt(body->getVelocityInLocalPoint(ToBt(p - comW)));
      float vf = glm::dot(v, f), vs = glm::dot(v, s);
      w->hit_.forwardSlip = vf;
      w->hit_.sidewaysSlip = vs;
      float flong = w->motorTorque / w->radius;
      float fb = std::max(0.0f, w->brakeTorque) / w->radius;
      // The brake may take away no more than the speed that is there: share 250, speed 0.1 and a
      // step of 0.02 give a cap of 250 * 0.1 / 0.02 = 1250. A larger force would drive the body
      // backwards within the step, and it would tremble at rest.
      float stopF = share * std::abs(vf) / dt;
      if (fb > 0) flong -= (vf > 0 ? 1.0f : -1.0f) * std::min(fb, stopF);
      flong -= vf * share * 0.01f;  // rolling resistance
      // Aims to remove 60 percent of the sideways speed in one step, before the grip limit cuts it
      // down.
      float flat = -vs * share / dt * 0.6f;
      // Friction ellipse on the normal load.
      float ml = w->forwardGrip * fs, msd = w->sidewaysGrip * fs;
      // Each part is measured against its own limit. At 0.8 of the forward limit and 1.2 of the
      // sideways one, e is 0.64 + 1.44 = 2.08, and both are scaled by about 0.69. Hard braking
      // thus leaves less grip for cornering.
      float e = (ml > 0 ? (flong / ml) * (flong / ml) : 0) + (msd > 0 ? (flat / msd) * (flat / msd) : 0);
      if (e > 1) {
        float sc = 1 / std::sqrt(e);
        flong *= sc;
        flat *= sc;
      }
      Vec3 force = up * fs;
      // Tyre forces act nearer the centre of mass height: keeps tall trucks from rolling over.
      Vec3 tp = p + up * (glm::dot(comW - p, up) * 0.9f);
      Vec3 tyre = f * flong + s * flat;
      body->applyForce(ToBt(force), ToBt(p - comW));
      body->applyForce(ToBt(tyre), ToBt(tp - comW));
      // On the ground the turning rate follows from the speed over it: 10 units per second on a
      // radius of 0.5 is about 191 turns a minute. Times 6 that is degrees per second, as spin_
      // needs.
      w->rpm_ = vf / (2 * 3.14159265f * w->radius) * 60;
      w->spin_ = std::fmod(w->spin_ + w->rpm_ * 6 * dt, 360.0f);
    }
  }

  // ---- contacts ----
  struct Event {
    // One report to be sent later. For a contact, ca goes to a and cb to b; trigger events leave
    // both empty.
    bool trigger;
    bool exit;
    Collider* a;
    Collider* b;
    Collision ca, cb;
  };

  // Turns a child index from Bullet into a collider, which works because solids is kept in
  // compound order. An index out of range falls back to the first solid collider, and a body
  // without solids gives null.
  Collider* ChildCollider(const ObjRec* r, int index) const {
    if (r->kind == ObjRec::Single) return r->single;
    auto& s = r->rb->internal_->solids;
    if (s.empty()) return nullptr;
    if (index >= 0 && index < int(s.size())) return s[size_t(index)];
    return s[0];
  }

  // Turns Bullet's contact manifolds into events by comparing the pairs of this step with those of
  // the last. Only a new touch is reported, a lasting one is silent, and only triggers get an
  // exit. The events are collected first and sent by Dispatch, since a handler may change the
  // world while the manifolds would still be read.
  std::vector<Event> Gather() {
    std::vector<Event> events;
    std::unordered_map<uint64_t, PairInfo> nowContacts, nowTriggers;
    std::unordered_map<uint64_t, size_t> eventOf;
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
      // The deepest point decides whether the pair counts; distances are negative when shapes
      // overlap. A trigger needs a distance of 0 or less, while a solid contact may have a gap of
      // up to 0.02, so that a body resting on another does not seem to leave and land again.
      float best = 1e9f;
      int bi = 0;
      for (int k = 0; k < np; ++k)
        if (m->getContactPoint(k).getDistance() < best) {
          best = float(m->getContactPoint(k).getDistance());
          bi = k;
        }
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
      auto& now = trig ? nowTriggers : nowContacts;
      auto& before = trig ? triggers : contacts;
      // A touch is new if the pair is in neither this step's map nor the last one's. The pair is
      // noted for this step in both cases, or the next step would take it for new.
      bool fresh = !now.count(key) && !before.count(key);
      if (!now.count(key)) now[key] = pi;
      if (trig) {
        if (fresh) events.push_back({true, false, pi.a, pi.b, {}, {}});
        continue;
      }
      // New contact: both sides learn the points (several manifolds of one pair merge).
      auto it = eventOf.find(key);
      // A pair can also be known because an earlier manifold of this same step listed it. Then its
      // event is already open and gets these points too; without an open event the contact is an
      // old one.
      if (!fresh && it == eventOf.end()) continue;
      if (it == eventOf.end()) {
        Event ev{false, false, c0, c1, {}, {}};
        // An object without a body counts as standing still. Each side is given its own velocity
        // minus the other's, so the two reports are opposite.
        Vec3 v0 = r0->kind == ObjRec::Body ? r0->rb->internal_->preVel : Vec3(0);
        Vec3 v1 = r1->kind == ObjRec::Body ? r1->rb->internal_->preVel : Vec3(0);
        Rigidbody* b0 = r0->kind == ObjRec::Body ? r0->rb : r0->rb;
        Rigidbody* b1 = r1->kind == ObjRec::Body ? r1->rb : r1->rb;
        ev.ca = Collision{c1, b1, c1->gameObject(), v0 - v1, {}};
        ev.cb = Collision{c0, b0, c0->gameObject(), v1 - v0, {}};
        events.push_back(std::move(ev));
        // Keeps an index and not a pointer, as a later push_back may move the events.
        it = eventOf.emplace(key, events.size() - 1).first;
      }
      Event& ev = events[it->second];
      for (int k = 0; k < np; ++k) {
        const btManifoldPoint& p = m->getContactPoint(k);
        if (p.getDistance() > 0.02f) continue;
        Collider* pc0 = ChildCollider(r0, p.m_index0);
        Collider* pc1 = ChildCollider(r1, p.m_index1);
        Vec3 pt = (FromBt(p.getPositionWorldOnA()) + FromBt(p.getPositionWorldOnB())) * 0.5f;
        Vec3 n = FromBt(p.m_normalWorldOnB);  // from body 1 towards body 0
        ev.ca.contacts.push_back({pt, n, pc0, pc1, float(p.getDistance())});
        ev.cb.contacts.push_back({pt, -n, pc1, pc0, float(p.getDistance())});
      }
    }
    // Pairs of the last step that are missing now have ended. This has to run before the maps are
    // replaced below.
    for (auto& [key, pi] : triggers)
      if (!nowTriggers.count(key)) events.push_back({true, true, pi.a, pi.b, {}, {}});
    contacts = std::move(nowContacts);
    triggers = std::move(nowTriggers);
    return events;
  }

  template <class F>
  static void Deliver(Collider* c, F&& f) {
    // Reaches the components on the collider's own object and then those on its body's object if
    // that is another one, so a script beside the rigidbody hears of hits on child colliders.
    GameObject* o = c->gameObject();
    auto send = [&](GameObject* g) {
      // Goes by index and reads the size anew each time, since a handler may add components and so
      // move the storage of the vector.
      for (size_t i = 0; i < g->components().size(); ++i) {
        Component* comp = g->components()[i].get();
        if (comp->createdInternal && !comp->destroyedInternal) f(comp);
      }
    };
    send(o);
    Rigidbody* rb = c->internal_ ? c->internal_->owner : nullptr;
    if (rb && rb->gameObject() != o) send(rb->gameObject());
  }

  void Dispatch(std::vector<Event>& events) {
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

  // ---- ray casts ----
  // Exact for boxes: Bullet's iterative convex cast drifts by centimetres on large road boxes, which
  // shakes a suspension. Other shapes go through Bullet's single-shape test.
  static bool RayBox(const btVector3& from, const btVector3& to, const btBoxShape* box, const btTransform& tf,
                     float& frac, btVector3& normal) {
    btVector3 h = box->getHalfExtentsWithMargin();
    // Into the box's frame: the rotation's transpose is its inverse (v * B is B's transpose times v).
    const btMatrix3x3& basis = tf.getBasis();
    btVector3 a = (from - tf.getOrigin()) * basis, d = (to - from) * basis;
    // Entry and exit fractions are narrowed axis by axis. For a box of half size 1 at the origin
    // and a ray from x = -3 to x = 1, a is -3 and d is 4, so the entry is (-1 + 3) / 4 = 0.5 and
    // the exit (1 + 3) / 4 = 1. The axis of the latest entry gives the face that was hit, here the
    // one facing -x.
    float tmin = 0, tmax = 1;
    int axis = -1;
    for (int i = 0; i < 3; ++i) {
      // A ray parallel to two faces would lead to a division by zero. It has no entry on this axis
      // and only needs to run between the faces.
      if (std::abs(d[i]) < 1e-12f) {
        if (a[i] < -h[i] || a[i] > h[i]) return false;
        continue;
      }
      float inv = 1 / float(d[i]);
      float t1 = float(-h[i] - a[i]) * inv, t2 = float(h[i] - a[i]) * inv;
      if (t1 > t2) std::swap(t1, t2);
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

  static bool RayShape(const btVector3& from, const btVector3& to, btCollisionObject* obj, const btCollisionShape* shape,
                       const btTransform& tf, float& frac, btVector3& normal) {
    // Writes frac and normal only on a hit, so callers must not read them after false.
    if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE)
      return RayBox(from, to, static_cast<const btBoxShape*>(shape), tf, frac, normal);
    btCollisionWorld::ClosestRayResultCallback cb(from, to);
    cb.m_flags |= btTriangleRaycastCallback::kF_UseGjkConvexCastRaytest;
    btCollisionWorld::rayTestSingle(btTransform(btQuaternion::getIdentity(), from),
                                    btTransform(btQuaternion::getIdentity(), to), obj, shape, tf, cb);
    if (!cb.hasHit()) return false;
    frac = float(cb.m_closestHitFraction);
    normal = cb.m_hitNormalWorld;
    return true;
  }

  std::vector<btCollisionObject*> rayCandidates;

  // Every hit along from -> to on the objects accept() takes; a body's hits name the child collider.
  template <class Accept, class Visit>
  void CastRay(const btVector3& from, const btVector3& to, Accept&& accept, Visit&& visit) {
    // Works in two stages: the grids name candidates by their boxes, then the shapes of those that
    // accept() takes are tested themselves. Hits arrive in no order of distance, so visit has to
    // compare fractions. The candidate list is shared by all casts, so neither callback may start
    // another cast.
    btVector3 d = to - from;
    btScalar len = d.length();
    // Written as a negation so that a length that is not a number is turned away along with zero.
    if (!(len > 0)) return;
    rayCandidates.clear();
    // A grid is rebuilt only when a ray needs it, so many changes between two rays cost a single
    // rebuild.
    if (staticRays.dirty)
      staticRays.Rebuild([&](auto&& file) {
        for (Collider* c : colliders)
          if (c->internal_ && !c->internal_->owner && c->internal_->obj) file(c->internal_->obj.get());
      });
    if (moverRays.dirty)
      moverRays.Rebuild([&](auto&& file) {
        for (Rigidbody* rb : bodies) {
          if (!rb->internal_) continue;
          file(rb->internal_->body.get());
          for (Collider* c : rb->internal_->triggers)
            if (c->internal_ && c->internal_->obj) file(c->internal_->obj.get());
        }
      });
    RayGrid::Seg seg(from, to - from);
    staticRays.Collect(from, to, seg, rayCandidates);
    moverRays.Collect(from, to, seg, rayCandidates);
    for (auto* o : rayCandidates) {
      const ObjRec* r = RecOf(o);
      if (!r || !accept(r)) continue;
      float f;
      btVector3 n;
      if (r->kind == ObjRec::Body) {
        auto* bi = r->rb->internal_;
        if (!bi->hasSolids) continue;
        for (int i = 0; i < int(bi->solids.size()); ++i) {
          // Index i has to name the same collider in solids and in the compound, which RebuildBody
          // sees to. Each child is tested on its own so that a hit can name its collider.
          btTransform ct = o->getWorldTransform() * bi->compound->getChildTransform(i);
          if (RayShape(from, to, o, bi->compound->getChildShape(i), ct, f, n)) visit(r, bi->solids[size_t(i)], f, FromBt(n));
        }
      } else if (RayShape(from, to, o, o->getCollisionShape(), o->getWorldTransform(), f, n)) {
        visit(r, r->single, f, FromBt(n));
      }
    }
  }

  struct RawHit {
    Collider* c;
    float fraction;
    Vec3 normal;
  };
  std::vector<RawHit> scratchHits;  // reused by every closest-hit ray cast

  void Query(Vec3 origin, Vec3 dir, float len, uint32_t mask, bool triggers, bool closestOnly, std::vector<RawHit>& out) {
    // A layer outside the range passes whatever the mask; otherwise its bit decides, so layer 3
    // needs the bit of value 8.
    auto inMask = [&](int l) { return !LayerOk(l) || ((mask >> l) & 1u); };
    CastRay(
        ToBt(origin), ToBt(origin + dir * len),
        [&](const ObjRec* r) {
          // A body is let through as a whole, because its colliders may be on different layers;
          // the mask is applied to each of them when it is hit.
          if (r->kind == ObjRec::Body) return true;
          if (r->trigger && !triggers) return false;
          return inMask(LayerOf(r));
        },
        [&](const ObjRec* r, Collider* c, float f, Vec3 n) {
          if (r->kind == ObjRec::Body && !inMask(c->gameObject()->layer)) return;
          // Keeps a single hit that a nearer one replaces, so the closest-hit cast needs no
          // sorting. At equal fractions the first one found stays.
          if (closestOnly && !out.empty()) {
            if (f < out[0].fraction) out[0] = {c, f, n};
            return;
          }
          out.push_back({c, f, n});
        });
  }

  void FillHit(RaycastHit& h, const RawHit& r, Vec3 origin, Vec3 dir, float len) {
    h.collider = r.c;
    h.gameObject = r.c->gameObject();
    // A collider of a body is reported with the rigidbody that owns it, even if that sits on an
    // object further up; for a static collider both rigidbody fields are null.
    Rigidbody* rb = r.c->internal_ ? r.c->internal_->owner : nullptr;
    h.rigidbody = rb;
    h.rigidbodyObject = rb ? rb->gameObject() : nullptr;
    h.distance = r.fraction * len;
    h.point = origin + dir * h.distance;
    h.normal = glm::length(r.normal) > 0 ? glm::normalize(r.normal) : Vec3(0, 1, 0);
  }
};

// ---------------------------------------------------------------- world

PhysicsWorld::PhysicsWorld(Engine& e) : engine_(e), impl_(std::make_unique<Impl>()) {
  // Both links back must be set before an object enters the world, as the pair filter reads the
  // layer matrix through them.
  impl_->owner = this;
  impl_->dispatcher.impl = impl_.get();
}

// Takes things apart in the order of their dependencies: constraints first, then all objects and
// bodies out of the Bullet world, and only then are shapes and bodies freed. Cleared internal_
// pointers and registered_ flags show the components that nothing is left to remove.
PhysicsWorld::~PhysicsWorld() {
  // Components normally leave first; anything still here is freed with the world.
  for (auto* j : impl_->joints) {
    impl_->DropConstraint(j);
    delete j->internal_;
    j->internal_ = nullptr;
  }
  for (auto* c : impl_->colliders) {
    if (c->internal_ && c->internal_->obj) impl_->world.removeCollisionObject(c->internal_->obj.get());
  }
  for (auto* rb : impl_->bodies)
    if (rb->internal_) impl_->world.removeRigidBody(rb->internal_->body.get());
  for (auto* c : impl_->colliders) {
    delete c->internal_;
    c->internal_ = nullptr;
  }
  for (auto* rb : impl_->bodies) {
    delete rb->internal_;
    rb->internal_ = nullptr;
  }
  for (auto* w : impl_->wheels) w->registered_ = false;
}

void PhysicsWorld::SetGravity(Vec3 g) {
  gravity_ = g;
  impl_->world.setGravity(ToBt(g));
  // Bodies are flagged to ignore the world's gravity, so each one has to be told. Bodies created
  // later read gravity_ through ApplyGravity.
  for (auto* rb : impl_->bodies)
    if (rb->internal_) impl_->ApplyGravity(rb, true);
}

void PhysicsWorld::Step(double dtd) {
  float dt = float(dtd);
  if (dt <= 0) return;
  auto& I = *impl_;
  // The order matters from here on: structure first, so that each body has its internal_; then the
  // settings of each body; then moves by game code; then joints, whose frames are taken from the
  // poses just synced.
  I.Reconcile();
  for (auto* rb : I.bodies) {
    I.ApplyKinematic(rb);
    I.ApplyMass(rb);
    I.ApplyGravity(rb, false);
    // SetCenterOfMass sets no dirty flag, so a changed centre is noticed here by comparing it with
    // the applied one.
    if (rb->internal_->shapeDirty || (rb->comSet_ && rb->com_ != rb->internal_->comApplied)) I.RebuildBody(rb);
  }
  if (engine_.poseEpoch != I.lastEpoch) I.SyncMoved();
  if (I.jointsDirty) I.SyncJoints();
  for (auto* rb : I.bodies) {
    auto* in = rb->internal_;
    btRigidBody* body = in->body.get();
    GameObject* o = rb->gameObject();
    if (in->kinematic) {
      // A pose that is not finite leaves the last target in force, so the body stays where it was.
      if (Finite(o->position()) && Finite(o->rotation()))
        in->ms.target = MakeTf(o->position() + o->rotation() * in->comApplied, o->rotation());
    } else {
      // Damping as v' = v / (1 + drag * dt), once per step.
      if (rb->drag > 0) body->setLinearVelocity(body->getLinearVelocity() / (1 + rb->drag * dt));
      if (rb->angularDrag > 0) body->setAngularVelocity(body->getAngularVelocity() / (1 + rb->angularDrag * dt));
    }
    if (!in->triggers.empty()) {
      if (in->kinematic) {
        // Triggers of a kinematic body go where the body is going this step.
        const btTransform& t = in->ms.target;
        for (auto* c : in->triggers) c->internal_->obj->setWorldTransform(t * c->internal_->localInBody);
      } else {
        I.PlaceTriggers(rb);
      }
    }
  }
  I.SimulateWheels(dt);
  for (auto* rb : I.bodies) rb->internal_->preVel = FromBt(rb->internal_->body->getLinearVelocity());
  // With zero substeps Bullet advances once by exactly dt and keeps no clock of its own, so the
  // length of the step is entirely up to the caller.
  I.world.stepSimulation(dt, 0, dt);
  I.moverRays.dirty = true;  // every moving body has a new box
  ++steps_;
  // Write back, parents first, then note the versions we caused.
  for (auto* rb : I.bodies) {
    // A world pose is stored relative to the parent, so a body written before its parent's body
    // would be dragged along by the parent's later move. Kinematic bodies are led by their objects
    // and get nothing back.
    auto* in = rb->internal_;
    if (in->kinematic) continue;
    const btTransform& t = in->body->getWorldTransform();
    Quat q = FromBt(t.getRotation());
    Vec3 p = FromBt(t.getOrigin()) - q * in->comApplied;
    if (!Finite(p) || !Finite(q)) {
      // Never hand a broken pose to the game: put the body back where its object is, at rest.
      LogError("Physics: the body of '" + rb->gameObject()->name + "' left the finite world; reset at rest");
      GameObject* o = rb->gameObject();
      btTransform back = MakeTf(o->position() + o->rotation() * in->comApplied, o->rotation());
      in->body->setCenterOfMassTransform(back);
      in->body->setLinearVelocity(btVector3(0, 0, 0));
      in->body->setAngularVelocity(btVector3(0, 0, 0));
      continue;
    }
    rb->gameObject()->SetPoseFromPhysicsInternal(p, q);
  }
  // The write-backs raised the pose versions. Without new stamps they would look like moves by
  // game code, and the next sync would teleport the bodies for nothing.
  for (auto* rb : I.bodies) rb->internal_->stamp = ChainStamp(rb->gameObject());
  // Taken before the handlers run, so whatever they move is noticed by the next step.
  I.lastEpoch = engine_.poseEpoch;
  auto events = I.Gather();
  I.Dispatch(events);
}

void PhysicsWorld::Interpolate(double leftover) {
  // Shows bodies ahead of the last step by the time not yet simulated, moving them along their
  // present velocities. Only the objects get this pose; the Bullet body keeps its own, and the
  // next write-back replaces what was shown. Leftovers of zero, below zero or not a number do
  // nothing.
  if (!(leftover > 1e-6)) return;
  float t = float(leftover);
  bool moved = false;
  for (auto* rb : impl_->bodies) {
    auto* in = rb->internal_;
    if (!in || in->kinematic || rb->interpolation != RigidbodyInterpolation::Interpolate) continue;
    const btRigidBody* b = in->body.get();
    btTransform next;
    btTransformUtil::integrateTransform(b->getWorldTransform(), b->getLinearVelocity(), b->getAngularVelocity(), t, next);
    Quat q = FromBt(next.getRotation());
    Vec3 p = FromBt(next.getOrigin()) - q * in->comApplied;
    if (!Finite(p) || !Finite(q)) continue;
    rb->gameObject()->SetPoseFromPhysicsInternal(p, q);
    moved = true;
  }
  if (!moved) return;
  // Shown poses are ours, not moves by game code.
  for (auto* rb : impl_->bodies)
    if (rb->internal_) rb->internal_->stamp = ChainStamp(rb->gameObject());
}

bool PhysicsWorld::Raycast(Vec3 origin, Vec3 direction, RaycastHit* hit, float maxDistance, uint32_t layerMask,
                           QueryTriggers triggers) {
  float l = glm::length(direction);
  // Negated comparisons also turn away values that are not numbers, besides a direction without
  // length and a range of zero or less.
  if (!(l > 1e-9f) || !(maxDistance > 0)) return false;
  // Takes in colliders and bodies that were added or refreshed since the last step. It does not
  // look for objects that were only moved: the ray meets those where they were last synced, unless
  // SyncTransforms is called first.
  impl_->Reconcile();
  Vec3 dir = direction / l;
  // An infinite range is cut to 1e6, because a hit is measured as a fraction of the segment and
  // needs a finite length.
  float len = std::isfinite(maxDistance) ? maxDistance : 1e6f;
  auto& hits = impl_->scratchHits;
  hits.clear();
  impl_->Query(origin, dir, len, layerMask, triggers == QueryTriggers::Collide, true, hits);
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
  // Hits are found in the order of the candidates, so they are sorted here to give the nearest
  // first.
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
  // Lets a query between steps see objects at their present poses. Noting the epoch spares the
  // next step the same work if nothing moves in between.
  if (engine_.poseEpoch != impl_->lastEpoch) impl_->SyncMoved();
  impl_->lastEpoch = engine_.poseEpoch;
}


void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (!LayerOk(a) || !LayerOk(b)) {
    LogWarning("Physics: IgnoreLayerCollision(" + std::to_string(a) + ", " + std::to_string(b) +
               ") names a layer outside 0..31; ignored");
    return;
  }
  if (ignore) {
    // Both rows are written so that the matrix stays symmetric and the order of the layers in a
    // question does not matter: for layers 3 and 5, row 3 gets bit 5 and row 5 gets bit 3.
    ignore_[a] |= 1u << b;
    ignore_[b] |= 1u << a;
  } else {
    ignore_[a] &= ~(1u << b);
    ignore_[b] &= ~(1u << a);
  }
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
  if (!LayerOk(a) || !LayerOk(b)) return false;
  return (ignore_[a] >> b) & 1u;
}

uint32_t PhysicsWorld::LayerCollisionMask(int layer) const {
  if (!LayerOk(layer)) return kAllLayers;
  // The rows store what is ignored, so the inverted row is the mask of layers this one collides
  // with, in the form the ray casts take.
  return ~ignore_[layer];
}

void PhysicsWorld::AddBody(Rigidbody* rb) {
  // Adding a body twice has no effect. Its Bullet body is made by the next Reconcile; until then
  // internal_ is null and velocities are parked.
  if (std::find(impl_->bodies.begin(), impl_->bodies.end(), rb) != impl_->bodies.end()) return;
  impl_->bodies.push_back(rb);
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveBody(Rigidbody* rb) {
  auto it = std::find(impl_->bodies.begin(), impl_->bodies.end(), rb);
  if (it == impl_->bodies.end()) return;
  // Unregistered first, because DestroyBody marks the structure dirty and Reconcile would make a
  // new Bullet body for one still on the list.
  impl_->bodies.erase(it);
  impl_->DestroyBody(rb);
}

void PhysicsWorld::AddCollider(Collider* c) {
  if (std::find(impl_->colliders.begin(), impl_->colliders.end(), c) != impl_->colliders.end()) return;
  impl_->colliders.push_back(c);
  impl_->structureDirty = true;
}

void PhysicsWorld::RemoveCollider(Collider* c) {
  auto it = std::find(impl_->colliders.begin(), impl_->colliders.end(), c);
  if (it == impl_->colliders.end()) return;
  impl_->colliders.erase(it);
  impl_->DetachCollider(c);
}

void PhysicsWorld::RefreshCollider(Collider* c) {
  // Only leaves a mark: the next Reconcile detaches the collider and attaches it anew, and changed
  // settings take effect then.
  if (c->internal_) c->internal_->dirty = true;
  impl_->structureDirty = true;
}

void PhysicsWorld::AddWheel(WheelCollider* w) {
  if (w->registered_) return;
  w->registered_ = true;
  impl_->wheels.push_back(w);
}

void PhysicsWorld::RemoveWheel(WheelCollider* w) {
  if (!w->registered_) return;
  w->registered_ = false;
  w->cachedBody_ = nullptr;
  // Generations start at 1, so 0 matches none: the wheel has to look for its body again, and
  // GetWorldPose does not use the cached mount.
  w->cacheGen_ = 0;
  std::erase(impl_->wheels, w);
}

void PhysicsWorld::JointChanged(ConfigurableJoint* j) {
  // The first call also registers the joint. The constraint itself is changed by SyncJoints in the
  // next step.
  if (std::find(impl_->joints.begin(), impl_->joints.end(), j) == impl_->joints.end()) impl_->joints.push_back(j);
  j->dirty_ = true;
  impl_->jointsDirty = true;
}

void PhysicsWorld::RemoveJoint(ConfigurableJoint* j) {
  impl_->DropConstraint(j);
  std::erase(impl_->joints, j);
  delete j->internal_;
  j->internal_ = nullptr;
}

void PhysicsWorld::ApplyVelocity(Rigidbody* rb, Vec3 v, Vec3 w) {
  // Both vectors must be finite or neither is used, so a body is never left with half of the
  // change.
  if (!Accept(rb, "velocity", v) || !Accept(rb, "angular velocity", w)) return;
  // There is no body yet, so the velocity waits in the component until CreateBody hands it over.
  if (!rb->internal_) {
    rb->pendingVelocity_ = v;
    rb->pendingAngular_ = w;
    return;
  }
  if (rb->internal_->kinematic) return;
  rb->internal_->body->setLinearVelocity(ToBt(v));
  rb->internal_->body->setAngularVelocity(ToBt(w));
}

// ---------------------------------------------------------------- components

namespace {
// Gives null for a component that is not on an object yet; the destructors and Refresh test for
// the object before they use the result.
PhysicsWorld* WorldOf(const Component* c) {
  return c->gameObject() ? &c->gameObject()->engine().physics() : nullptr;
}
}  // namespace

Rigidbody::~Rigidbody() {
  if (internal_ && gameObject()) WorldOf(this)->RemoveBody(this);
}

void Rigidbody::OnEnable() { WorldOf(this)->AddBody(this); }

void Rigidbody::OnDisable() { WorldOf(this)->RemoveBody(this); }

Vec3 Rigidbody::velocity() const {
  if (!internal_) return pendingVelocity_;
  return FromBt(internal_->body->getLinearVelocity());
}
// ApplyVelocity takes both parts at once, so the one that is to stay is read back and passed
// along.
void Rigidbody::SetVelocity(Vec3 v) { WorldOf(this)->ApplyVelocity(this, v, angularVelocity()); }
Vec3 Rigidbody::angularVelocity() const {
  if (!internal_) return pendingAngular_;
  return FromBt(internal_->body->getAngularVelocity());
}
void Rigidbody::SetAngularVelocity(Vec3 w) { WorldOf(this)->ApplyVelocity(this, velocity(), w); }
Vec3 Rigidbody::centerOfMass() const { return com_; }
void Rigidbody::SetCenterOfMass(Vec3 local) {
  if (!Accept(this, "centre of mass", local)) return;
  com_ = local;
  comSet_ = true;
}
void Rigidbody::ResetCenterOfMass() {
  comSet_ = false;
  // The automatic centre is worked out in RebuildBody, so a rebuild is asked for and the next step
  // carries it out.
  if (internal_) internal_->shapeDirty = true;
}
Vec3 Rigidbody::worldCenterOfMass() const { return gameObject()->TransformPoint(com_); }
Vec3 Rigidbody::GetPointVelocity(Vec3 p) const {
  if (!internal_) return pendingVelocity_;
  auto* b = internal_->body.get();
  return FromBt(b->getVelocityInLocalPoint(ToBt(p) - b->getCenterOfMassPosition()));
}

void Rigidbody::AddForce(Vec3 f, ForceMode mode) {
  // Without a Bullet body, or on a kinematic one, a force is dropped; it is not parked as a
  // velocity is.
  if (!internal_ || internal_->kinematic || !Accept(this, "force", f)) return;
  auto* b = internal_->body.get();
  float m = mass > 0 ? mass : 0.001f;
  switch (mode) {
    case ForceMode::Force: b->applyCentralForce(ToBt(f)); break;
    // Multiplying by the mass cancels Bullet's division by it: 10 on a mass of 2 accelerates by 5
    // in Force mode and by 10 here.
    case ForceMode::Acceleration: b->applyCentralForce(ToBt(f * m)); break;
    case ForceMode::Impulse: b->applyCentralImpulse(ToBt(f)); break;
    case ForceMode::VelocityChange: b->setLinearVelocity(b->getLinearVelocity() + ToBt(f)); break;
  }
}
void Rigidbody::AddRelativeForce(Vec3 f, ForceMode mode) { AddForce(gameObject()->rotation() * f, mode); }
void Rigidbody::AddForceAtPosition(Vec3 f, Vec3 p, ForceMode mode) {
  if (!internal_ || internal_->kinematic || !Accept(this, "force", f) || !Accept(this, "force position", p)) return;
  auto* b = internal_->body.get();
  // Bullet wants the point as an offset from the centre of mass in world axes; the offset is what
  // makes the force turn the body.
  btVector3 rel = ToBt(p) - b->getCenterOfMassPosition();
  float m = mass > 0 ? mass : 0.001f;
  switch (mode) {
    case ForceMode::Force: b->applyForce(ToBt(f), rel); break;
    case ForceMode::Acceleration: b->applyForce(ToBt(f * m), rel); break;
    case ForceMode::Impulse: b->applyImpulse(ToBt(f), rel); break;
    // An impulse of f times the mass changes the linear velocity by f, and off the centre it also
    // sets the body turning, which adding to the velocity alone would not do.
    case ForceMode::VelocityChange: b->applyImpulse(ToBt(f * m), rel); break;
  }
}
void Rigidbody::AddTorque(Vec3 t, ForceMode mode) {
  if (!internal_ || internal_->kinematic || !Accept(this, "torque", t)) return;
  auto* b = internal_->body.get();
  if (mode == ForceMode::Force) b->applyTorque(ToBt(t));
  else if (mode == ForceMode::Impulse) b->applyTorqueImpulse(ToBt(t));
  else b->setAngularVelocity(b->getAngularVelocity() + ToBt(t));
}

Collider::~Collider() {
  if (internal_ && gameObject()) WorldOf(this)->RemoveCollider(this);
}
void Collider::OnEnable() { WorldOf(this)->AddCollider(this); }
void Collider::OnDisable() { WorldOf(this)->RemoveCollider(this); }
void Collider::Refresh() {
  if (gameObject()) WorldOf(this)->RefreshCollider(this);
}
Rigidbody* Collider::attachedRigidbody() const {
  // Once attached, the owner that physics really uses is the answer. Before that, the nearest
  // enabled rigidbody on the way up is the one to expect.
  if (internal_) return internal_->owner;
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}

GameObject* Collision::object() const {
  // Prefers the object of the rigidbody, so a hit on a child collider names the body and not just
  // the part that was touched.
  if (rigidbody) return rigidbody->gameObject();
  return gameObject;
}

ConfigurableJoint::~ConfigurableJoint() {
  if (gameObject()) WorldOf(this)->RemoveJoint(this);
}
void ConfigurableJoint::SetConnectedBody(Rigidbody* body) {
  connected_ = body;
  if (gameObject()) WorldOf(this)->JointChanged(this);
}
void ConfigurableJoint::OnEnable() {
  if (gameObject() && connected_) WorldOf(this)->JointChanged(this);
}
void ConfigurableJoint::OnDisable() {
  // The joint stays registered when disabled. SyncJoints finds it inactive and drops the
  // constraint, and OnEnable has it built again from the poses of that moment.
  if (gameObject()) WorldOf(this)->JointChanged(this);
}

WheelCollider::~WheelCollider() {
  if (registered_ && gameObject()) WorldOf(this)->RemoveWheel(this);
}
void WheelCollider::OnEnable() { WorldOf(this)->AddWheel(this); }
void WheelCollider::OnDisable() {
  WorldOf(this)->RemoveWheel(this);
  grounded_ = false;
}
Rigidbody* WheelCollider::attachedRigidbody() const {
  for (const GameObject* o = gameObject(); o; o = o->parent())
    if (auto* rb = o->GetComponent<Rigidbody>())
      if (rb->isActiveAndEnabled()) return rb;
  return nullptr;
}
Rigidbody* WheelCollider::body() const { return body_ ? body_ : attachedRigidbody(); }
bool WheelCollider::GetGroundHit(WheelHit& hit) const {
  if (!grounded_) return false;
  hit = hit_;
  return true;
}
void WheelCollider::GetWorldPose(Vec3& pos, Quat& rot) const {
  // A wheel that is not registered has no measured length and is shown at full travel.
  float len = registered_ ? suspensionLength_ : suspensionDistance;
  if (registered_ && cachedBody_ && cacheGen_ != 0) {
    // The mount rides on the body: no walk down the hierarchy each frame.
    const GameObject* bo = cachedBody_->gameObject();
    // Uses the pose of the body's object, which may be the one set by Interpolate, so that the
    // wheel is shown in step with the body.
    Quat br = bo->rotation();
    pos = bo->position() + br * localMount_ - br * Vec3(0, len, 0);
    // Read from right to left: the wheel spins about its axle, is steered about the up axis and
    // then follows the body. Another order would tilt the axle while it spins.
    rot = br * glm::angleAxis(glm::radians(steerAngle), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(spin_), Vec3(1, 0, 0));
    return;
  }
  Rigidbody* rb = body();
  Quat br = rb ? rb->gameObject()->rotation() : gameObject()->rotation();
  Vec3 up = br * Vec3(0, 1, 0);
  pos = gameObject()->position() - up * len;
  rot = br * glm::angleAxis(glm::radians(steerAngle), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(spin_), Vec3(1, 0, 0));
}

bool WheelCollider::GetLocalPose(const GameObject* space, Vec3& pos, Quat& rot) const {
  // The mount is measured in unscaled axes of the body, so it is a local position only if space is
  // that body's object and has a world scale of 1. On false, pos and rot are left alone and the
  // caller has to go by the world pose.
  if (!registered_ || !cachedBody_ || cacheGen_ == 0 || !space || cachedBody_->gameObject() != space ||
      space->localScale() != Vec3(1) || (space->parent() && space->lossyScale() != Vec3(1)))
    return false;
  pos = localMount_ - Vec3(0, suspensionLength_, 0);
  rot = glm::angleAxis(glm::radians(steerAngle), Vec3(0, 1, 0)) * glm::angleAxis(glm::radians(spin_), Vec3(1, 0, 0));
  return true;
}

// ---------------------------------------------------------------- static access

bool Physics::Raycast(Vec3 o, Vec3 d, RaycastHit& hit, float len, uint32_t mask, QueryTriggers t) {
  // The static forms work on the physics of the current engine. On a miss, hit keeps whatever it
  // held before.
  return Engine::Current().physics().Raycast(o, d, &hit, len, mask, t);
}
bool Physics::Raycast(Vec3 o, Vec3 d, float len, uint32_t mask, QueryTriggers t) {
  return Engine::Current().physics().Raycast(o, d, nullptr, len, mask, t);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
  Engine::Current().physics().IgnoreLayerCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) { return Engine::Current().physics().GetIgnoreLayerCollision(a, b); }
void Physics::SyncTransforms() { Engine::Current().physics().SyncTransforms(); }
Vec3 Physics::gravity() { return Engine::Current().physics().gravity(); }

}  // namespace engine
