#include "engine/physics/pair_table.h"

#include <gtest/gtest.h>

namespace {

// Enough keys to grow the table several times; each keeps its number through every growth, and a
// Clear forgets them all.
TEST(PairTable, KeepsEveryKeyThroughGrowthAndForgetsThemOnClear) {
  engine::PairTable t;
  auto key = [](uint32_t i) { return (uint64_t(i) << 32) | (i * 7 + 1); };
  for (int round = 0; round < 2; ++round) {
    for (uint32_t i = 0; i < 1000; ++i) {
      ASSERT_EQ(t.Find(key(i)), nullptr) << i;
      EXPECT_EQ(t.Add(key(i)), engine::PairTable::kNone);
      *t.Find(key(i)) = i;
    }
    for (uint32_t i = 0; i < 1000; ++i) {
      ASSERT_NE(t.Find(key(i)), nullptr) << i;
      EXPECT_EQ(*t.Find(key(i)), i);
    }
    EXPECT_EQ(t.Find(key(1000)), nullptr);
    t.Clear();
  }
}

}  // namespace
