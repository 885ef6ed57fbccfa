// The sky pass covers only the screen above the row where every ray below looks down far enough that
// the sky is its plain ground colour (the view is cleared to that colour): checked by casting rays
// through the screen under the row it returns, for the views a player meets.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render.h"
#include "frontend/render/sky_pass.h"
#include "frontend/render/view_math.h"

namespace {

using engine::Vec3;
using engine::Vec4;

struct View {
  const char* name;
  float pitch;  // degrees, down positive
  float roll;
  float sunElevation;
  bool sunShows;
  float expect;  // -1 the whole screen, 1 nothing, 0 somewhere between
};

engine::Mat4 ViewProj(const View& v) {
  engine::Camera cam;
  cam.fieldOfView = 60;
  return frontend::Projection(cam, 16.f / 9.f) *
         frontend::ViewMatrix(Vec3(0, 3, 0), engine::EulerDegrees(Vec3(v.pitch, 20, v.roll)));
}

// The ray's slope (y over its length) through a point of the screen.
float Slope(const engine::Mat4& viewProj, float x, float y) {
  engine::Mat4 inv = glm::inverse(viewProj);
  Vec4 n = inv * Vec4(x, y, -1, 1), f = inv * Vec4(x, y, 1, 1);
  Vec3 d = Vec3(f) / f.w - Vec3(n) / n.w;
  return d.y / glm::length(d);
}

TEST(SkyPass, LowestRowLeavesOnlyGroundColourUnderIt) {
  const View views[] = {
      {"chase view, sun high", 8, 0, 50, true, 0},
      {"looking down on the land", 80, 0, 50, true, 1},
      {"map view straight down", 90, 0, 50, true, 1},
      {"looking up a hill", -35, 0, 50, true, -1},
      {"sun low: its glow reaches under the line", 8, 0, 20, true, -1},
      {"sun low behind thick fog", 8, 0, 20, false, 0},
      {"rolled on a bank", 8, 10, 50, true, 0},
      {"upside down", 8, 180, 50, true, -1},
  };
  for (const View& v : views) {
    SCOPED_TRACE(v.name);
    const engine::Mat4 vp = ViewProj(v);
    const float e = glm::radians(v.sunElevation);
    const Vec3 sunDir(0, -std::sin(e), std::cos(e));  // the way the light travels
    const float row = frontend::SkyPass::LowestRow(vp, sunDir, v.sunShows);
    if (v.expect != 0) {
      EXPECT_EQ(row, v.expect);
    } else {
      EXPECT_GT(row, -1);
      EXPECT_LT(row, 1);
    }
    // Under the row the sky shader would draw its ground colour: the gradient has ended (d.y <= -1/6).
    for (float x = -1; x <= 1.001f; x += 0.05f)
      for (float y = -1; y < row; y += 0.05f) EXPECT_LE(Slope(vp, x, y), -1.f / 6.f) << x << ", " << y;
  }
}

}  // namespace
