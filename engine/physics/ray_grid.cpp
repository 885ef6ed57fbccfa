#include "engine/physics/ray_grid.h"

namespace engine {

void RayGrid::Collect(const btVector3& from, const btVector3& to, const Seg& seg, std::vector<btCollisionObject*>& out) {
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
  if (statics && ix0 == ix1 && iz0 == iz1) {
    size_t c = Bucket(ix0, iz0);
    for (uint32_t k = cellStart[c], end = cellStart[c + 1]; k < end; ++k)
      if (seg.Meets(cellBoxes[k])) out.push_back(entries[items[k]].obj);
    return;
  }
  if (ix1 - ix0 <= 1 && iz1 - iz0 <= 1) {
    for (int iz = iz0; iz <= iz1; ++iz)
      for (int ix = ix0; ix <= ix1; ++ix) visit(Bucket(ix, iz));
    return;
  }
  btVector3 d = to - from;
  float fx = seg.a[0], fz = seg.a[2], dx = float(d.x()), dz = float(d.z());
  float xa = seg.lo[0], xb = seg.hi[0], za = seg.lo[2], zb = seg.hi[2];
  float slope = std::abs(dx) > 1e-6f ? dz / dx : 0;
  // Column by column: the z span of the segment inside each column it crosses (the edge columns
  // reach to infinity, as boxes outside the grid are filed in them).
  for (int ix = CellX(xa - kPad), ex = CellX(xb + kPad); ix <= ex; ++ix) {
    float s0 = za, s1 = zb;
    if (std::abs(dx) > 1e-6f) {
      bool first = statics && ix == 0, last = statics && ix == nx - 1;
      float c0 = first ? xa : std::max(xa, ox + float(ix) * cell);
      float c1 = last ? xb : std::min(xb, ox + float(ix + 1) * cell);
      float zA = fz + (c0 - fx) * slope, zB = fz + (c1 - fx) * slope;
      s0 = std::max(za, std::min(zA, zB));
      s1 = std::min(zb, std::max(zA, zB));
    }
    for (int iz = CellZ(s0 - kPad), ez = CellZ(s1 + kPad); iz <= ez; ++iz) visit(Bucket(ix, iz));
  }
}

void RayGrid::CollectNear(const Seg& seg, Near& near, std::vector<btCollisionObject*>& out) {
  const Box& r = near.region;
  bool inside = near.version == version;
  for (int i = 0; inside && i < 3; ++i) inside = seg.lo[i] >= r.lo[i] && seg.hi[i] <= r.hi[i];
  if (!inside) {
    // Every box that meets the segment overlaps its own box, so the region's boxes hold them all.
    near.version = version;
    for (int i = 0; i < 3; ++i) {
      near.region.lo[i] = seg.lo[i] - kNearReach;
      near.region.hi[i] = seg.hi[i] + kNearReach;
    }
    near.region.lo[3] = 0;
    near.region.hi[3] = 1;
    near.boxes.clear();
    near.objs.clear();
    auto overlaps = [&](const Box& b) {
      for (int i = 0; i < 3; ++i)
        if (b.hi[i] < r.lo[i] || b.lo[i] > r.hi[i]) return false;
      return true;
    };
    auto take = [&](uint32_t i) {
      near.boxes.push_back(entries[i].box);
      near.objs.push_back(entries[i].obj);
    };
    if (++rayNo == 0) {
      std::fill(seen.begin(), seen.end(), 0);
      rayNo = 1;
    }
    for (uint32_t i : large)
      if (overlaps(entries[i].box)) take(i);
    for (int iz = CellZ(r.lo[2]), ez = CellZ(r.hi[2]); iz <= ez; ++iz)
      for (int ix = CellX(r.lo[0]), ex = CellX(r.hi[0]); ix <= ex; ++ix) {
        size_t c = Bucket(ix, iz);
        for (uint32_t k = cellStart[c], end = cellStart[c + 1]; k < end; ++k) {
          uint32_t i = items[k];
          if (seen[i] == rayNo || !overlaps(cellBoxes[k])) continue;
          seen[i] = rayNo;
          take(i);
        }
      }
  }
  for (size_t k = 0; k < near.boxes.size(); ++k)
    if (seg.Meets(near.boxes[k])) out.push_back(near.objs[k]);
}

}  // namespace engine
