#include "frontend/shelf_packer.h"

namespace frontend {

ShelfPacker::Place ShelfPacker::Add(int w, int h) {
  if (w <= 0 || h <= 0 || w > side_ || h > side_) return {};
  // The lowest shelf that takes it without wasting more than a quarter of its height.
  Shelf* best = nullptr;
  for (Shelf& s : shelves_)
    if (s.height >= h && s.height * 3 <= h * 4 + 8 && side_ - s.used >= w && (!best || s.height < best->height)) best = &s;
  if (!best) {
    if (side_ - top_ < h) return {};
    shelves_.push_back({top_, h, 0});
    top_ += h;
    best = &shelves_.back();
  }
  Place p{best->used, best->y, true};
  best->used += w;
  return p;
}

void ShelfPacker::Clear() {
  shelves_.clear();
  top_ = 0;
}

}  // namespace frontend
