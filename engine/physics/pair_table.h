#pragma once
// The pairs met during one step's gathering of contacts, by pair key, each with a number (the index
// of its contact event). Open addressing over a power-of-two table that a new stamp empties, so a
// step allocates only when it meets more pairs than any step before it.
#include <algorithm>
#include <cstdint>
#include <vector>

namespace engine {

class PairTable {
 public:
  static constexpr uint32_t kNone = UINT32_MAX;

  void Clear() {
    count_ = 0;
    if (++stamp_ == 0) {  // the stamps wrapped: every slot must read as empty again
      std::fill(slots_.begin(), slots_.end(), Slot{});
      stamp_ = 1;
    }
  }
  // The number kept for key, or null when key was not added since Clear.
  uint32_t* Find(uint64_t key) {
    if (slots_.empty()) return nullptr;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.stamp != stamp_) return nullptr;
      if (s.key == key) return &s.value;
    }
  }
  // Adds key (not yet added) with value kNone and returns its number.
  uint32_t& Add(uint64_t key) {
    if (2 * (count_ + 1) > slots_.size()) Grow();
    ++count_;
    for (size_t i = Home(key);; i = (i + 1) & mask_) {
      Slot& s = slots_[i];
      if (s.stamp == stamp_) continue;
      s = {key, kNone, stamp_};
      return s.value;
    }
  }

 private:
  struct Slot {
    uint64_t key = 0;
    uint32_t value = kNone;
    uint32_t stamp = 0;  // the slot is taken when it holds the current stamp
  };
  size_t Home(uint64_t key) const { return size_t((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_; }
  void Grow() {
    std::vector<Slot> old;
    old.swap(slots_);
    slots_.assign(old.empty() ? 64 : old.size() * 2, Slot{});
    mask_ = slots_.size() - 1;
    uint32_t was = stamp_;
    stamp_ = 1;
    count_ = 0;
    for (const Slot& s : old)
      if (s.stamp == was) Add(s.key) = s.value;
  }
  std::vector<Slot> slots_;
  size_t mask_ = 0;
  size_t count_ = 0;
  uint32_t stamp_ = 1;
};

}  // namespace engine
