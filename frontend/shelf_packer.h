#pragma once
// Places rectangles on a square page in rows ("shelves"), each row as tall as the first rectangle
// that opened it: labels of one font size fill a row, so little of the page is lost. Nothing is
// freed one by one; the page is cleared whole.
#include <vector>

namespace frontend {

class ShelfPacker {
 public:
  explicit ShelfPacker(int side) : side_(side) {}
  struct Place {
    int x = 0, y = 0;
    bool ok = false;
  };
  // Where a w x h rectangle goes; not ok when the page has no room for it.
  Place Add(int w, int h);
  void Clear();
  int side() const { return side_; }

 private:
  struct Shelf {
    int y, height, used;  // used: width taken from the left
  };
  int side_;
  int top_ = 0;  // height taken by the shelves
  std::vector<Shelf> shelves_;
};

}  // namespace frontend
