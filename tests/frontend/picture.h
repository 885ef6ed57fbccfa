#pragma once
// Saved frames for the render tests: loading, and the measures the tests compare.
#include <string>
#include <vector>

#include "engine/math.h"
#include "frontend/desktop.h"

namespace frontend_test {

struct Picture {
  int width = 0, height = 0;
  std::vector<unsigned char> rgb;
  bool ok() const { return width > 0; }
  // Share of pixels that are not the frame's most common colour: 0 for a blank frame.
  double Detail() const;
  double MeanDifference(const Picture& other) const;
  engine::Vec3 Mean() const;
  // The pixel at a canvas point of a 16:9 frame.
  engine::Vec3 At(engine::Vec2 canvas) const;
};

Picture LoadPicture(const std::string& path);
// build-*/test-artifacts/, made when missing.
std::string ArtifactDir();
// A small silent window that saves its frame to test-artifacts/NAME.png at game time `at`, with
// a controls file of its own there.
frontend::DesktopOptions ShotOptions(const std::string& name, double at);

}  // namespace frontend_test
