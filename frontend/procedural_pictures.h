#pragma once
// Pictures drawn in code, so the game ships no image files: interface sprites by name ("lock", "star",
// "coin", "truck", "icon_*", "tutorial_*") and material textures by name ("road", "grass", ...).
#include <cstdint>
#include <string>
#include <vector>

namespace frontend {

struct PixelImage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> rgba;  // rows top to bottom
  uint8_t* at(int x, int y) { return &rgba[size_t(y * width + x) * 4]; }
  const uint8_t* at(int x, int y) const { return &rgba[size_t(y * width + x) * 4]; }
};

class ProceduralPictures {
 public:
  // True for the sprite names drawn as pictures; any other name is drawn as a rounded rectangle.
  static bool KnowsSprite(const std::string& name);
  // The sprite, straight (not premultiplied) alpha; an empty image for unknown names.
  static PixelImage Sprite(const std::string& name);
  // A tiling material texture; unknown names get a soft noise so surfaces still read as surfaces.
  static PixelImage Texture(const std::string& name);
  // The names of the material textures the worlds use, each drawn by a pattern of its own.
  static const std::vector<std::string>& MaterialNames();
};

}  // namespace frontend
