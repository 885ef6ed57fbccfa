#pragma once
// A downloaded promotion picture (menu advertisement, more-games images). Whole texture, pivot at the
// lower-left corner. `name` is the picture name an engine::Image draws through its `sprite`.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

struct PromoImage {
  std::string name;           // unique picture name, set by whoever decodes it
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, may be empty for a failed fetch
  float pivotX = 0, pivotY = 0;
};

using PromoImagePtr = std::shared_ptr<const PromoImage>;

}  // namespace game
