#pragma once
// The ray casts' index of broadphase proxies (see RayGrid).
#include <btBulletCollisionCommon.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>
#if defined(__SSE__)
#include <xmmintrin.h>
#endif

namespace engine {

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

  // The static candidates around one wheel's ray, kept while its rays stay inside the region and the
  // grid is unchanged: a wheel's ray moves a little each step, and the cell walk was most of its cost.
  struct Near {
    uint64_t version = 0;
    Box region{};
    std::vector<Box> boxes;
    std::vector<btCollisionObject*> objs;
  };
  static constexpr float kNearReach = 2;  // metres the region reaches round the ray that filled it

  const bool statics;
  uint64_t version = 0;  // counts rebuilds
  uint32_t mask = 0;  // hashed grid: bucket count - 1
  bool dirty = true;
  std::vector<Entry> entries;
  std::vector<uint32_t> large, items, cellStart, cursor, seen;
  std::vector<Box> cellBoxes, largeBoxes;  // the boxes of items and of large, in their order: a cell is one run
  uint32_t rayNo = 0;
  float ox = 0, oz = 0, inv = 1 / kCell, cell = kCell;
  int nx = 1, nz = 1;

  static bool Large(const Entry& e) {
    float w = e.box.hi[0] - e.box.lo[0], d = e.box.hi[2] - e.box.lo[2];
    if (!std::isfinite(w) || !std::isfinite(d)) return true;
    return (w / kCell + 1) * (d / kCell + 1) > kLargeCells;
  }
  static int Clamp(float v, int n) {
    if (!(v >= 0)) return 0;  // also NaN
    if (v >= float(n)) return n - 1;
    return int(v);
  }
  static int Far(float v) {
    if (!(v > -kFar)) return -kFar;  // also NaN
    if (v >= kFar) return kFar;
    return int(double(v) + kFar) - kFar;  // floor without a library call: the sum is positive
  }
  int CellX(float x) const { return statics ? Clamp((x - ox) * inv, nx) : Far(x * inv); }
  int CellZ(float z) const { return statics ? Clamp((z - oz) * inv, nz) : Far(z * inv); }
  size_t Bucket(int ix, int iz) const {
    if (statics) return size_t(iz) * size_t(nx) + size_t(ix);
    return ((uint32_t(ix) * 73856093u) ^ (uint32_t(iz) * 19349663u)) & mask;
  }

  // Files `objects` (a callable that hands each object of this grid to its argument).
  template <class Objects>
  void Rebuild(Objects&& objects) {
    dirty = false;
    ++version;
    entries.clear();
    large.clear();
    float x0 = 1e30f, x1 = -1e30f, z0 = 1e30f, z1 = -1e30f;
    objects([&](btCollisionObject* o) {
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
      if (x0 > x1) x0 = x1 = z0 = z1 = 0;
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
      size_t buckets = 64;
      while (buckets < 2 * filed) buckets *= 2;
      mask = uint32_t(buckets - 1);
      cellStart.assign(buckets + 1, 0);
    }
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
      if (_mm_movemask_ps(_mm_or_ps(_mm_cmplt_ps(bh, _mm_load_ps(lo)), _mm_cmpgt_ps(bl, _mm_load_ps(hi))))) return false;
      __m128 sa = _mm_load_ps(a), si = _mm_load_ps(inv);
      __m128 u = _mm_mul_ps(_mm_sub_ps(bl, sa), si), v = _mm_mul_ps(_mm_sub_ps(bh, sa), si);
      __m128 t0 = _mm_min_ps(u, v), t1 = _mm_max_ps(u, v);
      t0 = _mm_max_ps(t0, _mm_shuffle_ps(t0, t0, _MM_SHUFFLE(1, 0, 3, 2)));
      t0 = _mm_max_ss(t0, _mm_shuffle_ps(t0, t0, _MM_SHUFFLE(2, 3, 0, 1)));
      t1 = _mm_min_ps(t1, _mm_shuffle_ps(t1, t1, _MM_SHUFFLE(1, 0, 3, 2)));
      t1 = _mm_min_ss(t1, _mm_shuffle_ps(t1, t1, _MM_SHUFFLE(2, 3, 0, 1)));
      return _mm_comile_ss(t0, t1);
#else
      for (int i = 0; i < 3; ++i)
        if (b.hi[i] < lo[i] || b.lo[i] > hi[i]) return false;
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
  void Collect(const btVector3& from, const btVector3& to, const Seg& seg, std::vector<btCollisionObject*>& out);
  // The same set through a kept Near (statics only), refilled when the segment leaves its region.
  void CollectNear(const Seg& seg, Near& near, std::vector<btCollisionObject*>& out);
};

}  // namespace engine
