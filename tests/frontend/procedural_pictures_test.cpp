#include "frontend/procedural_pictures.h"

#include <gtest/gtest.h>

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
  for (const char* name : {"lock", "star", "coin", "truck", "truck_3", "spinner", "icon_pause", "icon_settings",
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

}  // namespace
