// Downloaded bytes as a picture: a texture whose pixels match its size within the limit, or the
// placeholder with a reason; never a crash, whatever the header claims.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/image.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string error;
  auto t = platform::DecodeImage(std::string(reinterpret_cast<const char*>(data), size), &error);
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
