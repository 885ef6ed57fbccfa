#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
#define STBI_FAILURE_USERMSG
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#include <stb_image.h>
#pragma GCC diagnostic pop

#include <climits>

#include "platform/image.h"

namespace platform {

std::shared_ptr<const Texture> PlaceholderTexture() {
  static const std::shared_ptr<const Texture> tex = [] {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 8;
    t->placeholder = true;
    t->rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint8_t v = ((x / 4) ^ (y / 4)) ? 0xC0 : 0xFF;
        uint8_t* p = &t->rgba[size_t(y * 8 + x) * 4];
        p[0] = p[1] = p[2] = v;
        p[3] = 0xFF;
      }
    return t;
  }();
  return tex;
}

std::shared_ptr<const Texture> DecodeImage(const std::string& bytes, std::string* error) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return PlaceholderTexture();
  };
  if (bytes.empty()) return fail("empty image");
  if (bytes.size() > size_t(INT_MAX)) return fail("image too large");
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int w = 0, h = 0, n = 0;
  // Check the size from the header first, so a huge picture is refused before any pixel memory.
  if (!stbi_info_from_memory(data, int(bytes.size()), &w, &h, &n)) return fail(stbi_failure_reason());
  if (w <= 0 || h <= 0 || (long long)w * h > kMaxImagePixels)
    return fail("image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is over the cap");
  stbi_uc* px = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &n, 4);
  if (!px) return fail(stbi_failure_reason());
  auto t = std::make_shared<Texture>();
  t->width = w;
  t->height = h;
  t->rgba.assign(px, px + size_t(w) * size_t(h) * 4);
  stbi_image_free(px);
  if (error) error->clear();
  return t;
}

Sprite MakeSprite(std::shared_ptr<const Texture> texture) {
  Sprite s;
  if (texture) {
    s.width = float(texture->width);
    s.height = float(texture->height);
  }
  s.texture = std::move(texture);
  return s;
}

}  // namespace platform
