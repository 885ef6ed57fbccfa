#include <gtest/gtest.h>

#include <vector>

#include "frontend/shelf_packer.h"

namespace {

using frontend::ShelfPacker;

struct Rect {
  int x, y, w, h;
  bool Overlaps(const Rect& o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// Labels of a few heights, as the interface asks for them: every one placed inside the page and on
// no other, until the page is full; a cleared page takes them all again at the same places.
TEST(ShelfPackerTest, PlacesWithoutOverlapUntilFullAndStartsAgainWhenCleared) {
  ShelfPacker page(256);
  const int heights[] = {30, 30, 62, 18, 30, 62, 18, 45};
  std::vector<Rect> placed;
  for (int i = 0; i < 200; ++i) {
    Rect r{0, 0, 20 + (i * 37) % 90, heights[i % 8]};
    auto at = page.Add(r.w, r.h);
    if (!at.ok) break;
    r.x = at.x;
    r.y = at.y;
    ASSERT_GE(r.x, 0);
    ASSERT_GE(r.y, 0);
    ASSERT_LE(r.x + r.w, 256);
    ASSERT_LE(r.y + r.h, 256);
    for (const Rect& o : placed) ASSERT_FALSE(r.Overlaps(o)) << "label " << i;
    placed.push_back(r);
  }
  ASSERT_GT(placed.size(), 10u);
  ASSERT_LT(placed.size(), 200u) << "the page never filled";
  // Rows are shared by similar heights: most of the page is used.
  int area = 0;
  for (const Rect& r : placed) area += r.w * r.h;
  EXPECT_GT(area, 256 * 256 / 2);
  page.Clear();
  auto again = page.Add(placed[0].w, placed[0].h);
  EXPECT_TRUE(again.ok);
  EXPECT_EQ(again.x, 0);
  EXPECT_EQ(again.y, 0);
}

TEST(ShelfPackerTest, RefusesWhatCannotFit) {
  ShelfPacker page(64);
  EXPECT_FALSE(page.Add(65, 10).ok);
  EXPECT_FALSE(page.Add(10, 65).ok);
  EXPECT_FALSE(page.Add(0, 10).ok);
  EXPECT_TRUE(page.Add(64, 64).ok);
  EXPECT_FALSE(page.Add(1, 1).ok) << "the page is full";
}

}  // namespace
