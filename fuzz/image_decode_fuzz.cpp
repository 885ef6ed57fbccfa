// Downloaded bytes as a picture: a texture whose pixels match its size within the limit (and within
// the place it is scaled down to, which the input's first byte picks), or the placeholder with a
// reason; never a crash, whatever the header claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  // Every other input is scaled into a small place, so the scaling sees what decoding gives.
  const int place = size > 0 && (data[0] & 1) ? 1 + data[0] % 64 : 0;
  auto t = platform::DecodeImage(std::string(reinterpret_cast<const char*>(data), size), &error, place, place);
  if (place && !t->placeholder && (t->width > place || t->height > place)) std::abort();
  if (!t) std::abort();
  if (t->placeholder) {
    if (error.empty()) std::abort();
  } else if (t->width <= 0 || t->height <= 0 || (long long)t->width * t->height > platform::kMaxImagePixels ||
             t->rgba.size() != size_t(t->width) * size_t(t->height) * 4) {
    std::abort();
  }
  auto s = platform::MakeSprite(t);
  if (s.width != float(t->width) || s.height != float(t->height)) std::abort();
  return 0;
}
