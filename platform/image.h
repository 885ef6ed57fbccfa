#pragma once
// Images decoded from downloaded bytes into RGBA textures, and sprites made from them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace platform {

inline constexpr long long kMaxImagePixels = 16'000'000;

struct Texture {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // width * height * 4 bytes, top row first
  bool placeholder = false;   // stands for an image that could not be decoded
};

// A picture cut from a texture: the whole texture, its pivot at the lower-left corner.
struct Sprite {
  std::shared_ptr<const Texture> texture;
  float x = 0, y = 0, width = 0, height = 0;  // rectangle in texture pixels
  float pivotX = 0, pivotY = 0;
};

// Decodes PNG, JPEG, GIF and BMP (stb_image). An image that does not decode,
// or that has more than kMaxImagePixels pixels, gives the placeholder with the reason in *error.
// Given a largest size (what the picture's place on screen needs), a larger picture is scaled down to
// fit within it, keeping its shape, so only that much stays in memory.
std::shared_ptr<const Texture> DecodeImage(const std::string& bytes, std::string* error = nullptr, int maxWidth = 0,
                                           int maxHeight = 0);
// A small grey-and-white chequer that marks a missing picture.
std::shared_ptr<const Texture> PlaceholderTexture();
// The whole texture as a sprite, pivot (0, 0).
Sprite MakeSprite(std::shared_ptr<const Texture> texture);

}  // namespace platform
