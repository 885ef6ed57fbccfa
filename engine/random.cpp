/*
 * Draws integers and floats from one process-wide generator that starts from a fixed seed, so
 * unseeded runs repeat too.
 */
#include "engine/random.h"

#include <random>

namespace engine::Random {
namespace {
std::mt19937_64& gen() {
  static std::mt19937_64 g(12345);
  return g;
}
}  // namespace
void Seed(uint64_t seed) { gen().seed(seed); }
int Range(int lo, int hi) {
  // Returns without drawing, so the sequence does not advance.
  if (hi <= lo) return lo;
  return std::uniform_int_distribution<int>(lo, hi - 1)(gen());
}
float Range(float lo, float hi) {
  if (hi <= lo) return lo;
  return std::uniform_real_distribution<float>(lo, hi)(gen());
}
float Value() { return Range(0.0f, 1.0f); }
}  // namespace engine::Random
