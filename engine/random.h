#pragma once
// The one seedable random source: a headless run with a given seed repeats exactly.
#include <cstdint>

namespace engine::Random {
void Seed(uint64_t seed);
// Integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
int Range(int minInclusive, int maxExclusive);
// Float in [minInclusive, maxInclusive].
float Range(float minInclusive, float maxInclusive);
// Float in [0, 1].
float Value();
}  // namespace engine::Random
