#pragma once
// A stable sort for the renderers' short per-frame lists (cameras, canvases): std::stable_sort takes
// a buffer from the heap on every call, this sorts in place.
#include <algorithm>

namespace frontend {

template <class It, class Less>
void StableSortInPlace(It first, It last, Less less) {
  for (It i = first; i != last; ++i) std::rotate(std::upper_bound(first, i, *i, less), i, i + 1);
}

}  // namespace frontend
