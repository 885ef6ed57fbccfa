/*
 * Turns a run's screenshot into numbers that tests can compare. ShotOptions sets up a small silent
 * window that writes a PNG into the artifact folder, and LoadPicture reads it back as packed RGB
 * bytes, three to a pixel, row by row from the top. The measures work on those bytes alone; a
 * failed load gives an empty picture, so callers check ok() before trusting them.
 */
#include "picture.h"

#include <cstdlib>
#include <filesystem>
#include <map>

#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb/stb_image.h>

#include "engine/ui.h"

namespace frontend_test {

double Picture::Detail() const {
  std::map<int, int> hist;
  // Each channel drops to 16 steps, so near shades share a group: (200, 100, 50) becomes 12, 6, 3
  // and key 3171.
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) hist[(rgb[i] / 16) * 256 + (rgb[i + 1] / 16) * 16 + rgb[i + 2] / 16]++;
  int peak = 0;
  for (auto& [_, n] : hist) peak = std::max(peak, n);
  return width > 0 ? 1.0 - double(peak) / double(width * height) : 0;
}

double Picture::MeanDifference(const Picture& o) const {
  // Pictures that cannot be compared count as the furthest apart two byte images can be.
  if (o.rgb.size() != rgb.size() || rgb.empty()) return 255;
  double s = 0;
  for (size_t i = 0; i < rgb.size(); ++i) s += std::abs(int(rgb[i]) - int(o.rgb[i]));
  return s / double(rgb.size());
}

engine::Vec3 Picture::Mean() const {
  engine::Vec3 m(0);
  for (size_t i = 0; i + 2 < rgb.size(); i += 3) m += engine::Vec3(rgb[i], rgb[i + 1], rgb[i + 2]);
  return width > 0 ? m / float(width * height) : m;
}

engine::Vec3 Picture::At(engine::Vec2 canvas) const {
  // The canvas has its origin in the middle and y upwards, the picture at the top left with y
  // downwards. At 640 x 360 the centre maps to (320, 180); the right edge gives 640, which the
  // clamp brings to 639.
  int x = int((canvas.x / engine::kCanvasWidth + 0.5f) * float(width));
  int y = int((0.5f - canvas.y / engine::kCanvasHeight) * float(height));
  x = std::clamp(x, 0, width - 1);
  y = std::clamp(y, 0, height - 1);
  const unsigned char* p = &rgb[size_t(y * width + x) * 3];
  return {p[0], p[1], p[2]};
}

Picture LoadPicture(const std::string& path) {
  Picture pic;
  int n = 0;
  // The final 3 forces RGB whatever the file holds, which the three-byte stride elsewhere relies
  // on.
  unsigned char* data = stbi_load(path.c_str(), &pic.width, &pic.height, &n, 3);
  if (!data) return {};
  pic.rgb.assign(data, data + size_t(pic.width * pic.height * 3));
  stbi_image_free(data);
  return pic;
}

std::string ArtifactDir() {
  auto dir = std::filesystem::path(TRUCKGAME_BIN).parent_path().parent_path() / "test-artifacts";
  std::filesystem::create_directories(dir);
  return dir.string();
}

frontend::DesktopOptions ShotOptions(const std::string& name, double at) {
  frontend::DesktopOptions o;
  o.width = 640;
  o.height = 360;
  o.sound = false;
  o.controlsPath = ArtifactDir() + "/controls-unused.json";
  o.screenshotPath = ArtifactDir() + "/" + name + ".png";
  o.screenshotAt = at;
  return o;
}

}  // namespace frontend_test
