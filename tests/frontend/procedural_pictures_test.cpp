#include "frontend/procedural_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

namespace {
using frontend::PixelImage;
using frontend::ProceduralPictures;

// Share of pixels with some cover; a picture is neither empty nor a filled square.
double Cover(const PixelImage& img) {
  int n = 0;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) n += img.at(x, y)[3] > 128;
  return double(n) / double(img.width * img.height);
}

TEST(ProceduralPicturesTest, NamedSpritesAreShapes) {
  for (const char* name : {"lock", "star", "coin", "truck", "truck_3", "spinner", "ring", "icon_pause", "icon_settings",
                           "icon_fuel", "icon_whatever", "tutorial_steer_left"}) {
    PixelImage img = ProceduralPictures::Sprite(name);
    ASSERT_GT(img.width, 0) << name;
    EXPECT_GT(Cover(img), 0.05) << name;
    if (std::string(name).rfind("tutorial_", 0) != 0) { EXPECT_LT(Cover(img), 0.9) << name; }
  }
}

TEST(ProceduralPicturesTest, UnknownNamesAreLeftToTheRoundedRectangle) {
  EXPECT_FALSE(ProceduralPictures::KnowsSprite("panel"));
  EXPECT_EQ(ProceduralPictures::Sprite("panel").width, 0);
  EXPECT_FALSE(ProceduralPictures::KnowsSprite("rt:mirror"));
}

TEST(ProceduralPicturesTest, GarageThumbnailsDifferByNumber) {
  EXPECT_NE(ProceduralPictures::Sprite("truck_1").rgba, ProceduralPictures::Sprite("truck_2").rgba);
}

TEST(ProceduralPicturesTest, RoadTextureHasLinesOnAsphalt) {
  PixelImage road = ProceduralPictures::Texture("road");
  ASSERT_EQ(road.width, 128);
  // The dashed centre line is brighter than the asphalt beside it.
  EXPECT_GT(road.at(64, 5)[0], road.at(40, 5)[0] + 60);
}

// Mean difference between two columns (rows when `rows`) of grey values, wrapping at the edge.
double LineStep(const PixelImage& img, int a, int b, bool rows) {
  double sum = 0;
  int n = rows ? img.width : img.height;
  for (int i = 0; i < n; ++i) sum += std::abs(int(rows ? img.at(i, a)[0] : img.at(a, i)[0]) - int(rows ? img.at(i, b)[0] : img.at(b, i)[0]));
  return sum / n;
}

TEST(ProceduralPicturesTest, MaterialTexturesTileKeepTheirSurfacesColourAndDifferFromEachOther) {
  std::vector<std::vector<uint8_t>> seen;
  for (const std::string& name : ProceduralPictures::MaterialNames()) {
    PixelImage img = ProceduralPictures::Texture(name);
    ASSERT_EQ(img.width, 128) << name;
    // Repeated across a surface, the wrap from the last line to the first is no harder an edge than
    // the hardest one inside the picture (a slab joint, a seam), so no grid of tiles shows.
    for (bool rows : {false, true}) {
      double inside = 0;
      for (int i = 0; i + 1 < 128; ++i) inside = std::max(inside, LineStep(img, i, i + 1, rows));
      EXPECT_LE(LineStep(img, 127, 0, rows), inside * 1.05 + 1) << name << (rows ? " rows" : " columns");
    }
    // 128 is neutral (the shader doubles it): a texture adds grain, it does not repaint the material.
    double mean = 0;
    for (int y = 0; y < 128; ++y)
      for (int x = 0; x < 128; ++x) mean += img.at(x, y)[0];
    mean /= 128 * 128;
    EXPECT_GT(mean, 0.75 * 127.5) << name;
    EXPECT_LT(mean, 1.1 * 127.5) << name;
    for (const auto& other : seen) EXPECT_NE(other, img.rgba) << name << " looks like an earlier one";
    seen.push_back(img.rgba);
  }
}

}  // namespace
