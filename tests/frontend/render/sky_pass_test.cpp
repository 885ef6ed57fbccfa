// The sky pass covers only the screen above the row where every ray below looks down far enough that
// the sky is its plain ground colour (the view is cleared to that colour): checked by casting rays
// through the screen under the row it returns, for the views a player meets. And on a saved frame:
// the sky's gradient runs the right way up, its sun stands where the light comes from, and a mesh in
// front of it keeps its own colour (the sky is drawn after the meshes, behind them).
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "engine/engine.h"
#include "engine/render.h"
#include "frontend/desktop.h"
#include "frontend/picture.h"
#include "frontend/render/sky_pass.h"
#include "frontend/render/view_math.h"
#include "scenes/art/shapes.h"
#include "support/required_tool.h"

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

float Brightness(Vec3 c) { return c.r + c.g + c.b; }

TEST(SkyPass, DrawsTheGradientAndTheSunBehindTheMeshes) {
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  const float sunElevation = 20;
  engine::Engine e;
  e.RegisterScene("Sky", 0, [&](engine::Engine& en) {
    engine::RenderSettings& rs = en.renderSettings();
    rs.skybox = engine::MakeMaterial("TestSky", {0.2f, 0.4f, 0.9f, 1}, "sky");
    rs.fogColor = {0.85f, 0.85f, 0.85f, 1};
    // The sun ahead (+z), 20 degrees up, on the right: the light travels down, back and left.
    auto* sun = en.CreateObject("Sun");
    sun->SetRotation(glm::angleAxis(glm::radians(180.f + 25.f), Vec3(0, 1, 0)) *
                     glm::angleAxis(glm::radians(sunElevation), Vec3(1, 0, 0)));
    sun->AddComponent<engine::Light>();
    // A red box on the left, half above the horizon.
    engine::Mesh m;
    scenes::art::AddBox(m, scenes::art::Place(Vec3(0)), Vec3(2), {0.9f, 0.1f, 0.1f, 1});
    auto* box = en.CreateObject("Box");
    box->SetPosition(Vec3(-4, 0, 10));
    auto* r = box->AddComponent<engine::MeshRenderer>();
    r->mesh = scenes::art::Finish(std::move(m), "sky_test_box");
    r->material = engine::MakeMaterial("Red", {1, 1, 1, 1}, "unlit");
    auto* cam = en.CreateObject("Main");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>();  // at the origin, level, looking along +z, 60 degrees high
  });
  e.LoadScene(0);
  e.ApplyPendingLoad();
  frontend::DesktopOptions o = frontend_test::ShotOptions("sky_pass", 0.1);
  std::filesystem::remove(o.screenshotPath);
  ASSERT_EQ(frontend::RunDesktop(e, o), 0);
  const frontend_test::Picture pic = frontend_test::LoadPicture(o.screenshotPath);
  ASSERT_TRUE(pic.ok());

  // Canvas units per unit of tan(angle) from the middle (60 degrees of view over 1080 units).
  const float k = 540.f / std::tan(glm::radians(30.f));
  auto upAt = [&](float degrees) { return k * std::tan(glm::radians(degrees)); };
  // Overhead deep blue, at the horizon pale: the rows' mean brightness climbs towards the horizon
  // (between the box and the sun's glow).
  auto rowMean = [&](float degrees) {
    Vec3 sum(0);
    for (int i = 0; i < 9; ++i) sum += pic.At({-220.f + 40.f * float(i), upAt(degrees)});
    return sum / 9.f;
  };
  const Vec3 high = rowMean(27), middle = rowMean(12), low = rowMean(2);
  EXPECT_GT(high.b, high.r + 40) << "overhead is the sky's own blue";
  EXPECT_LT(Brightness(high), Brightness(middle));
  EXPECT_LT(Brightness(middle), Brightness(low));
  EXPECT_GT(Brightness(low), 3 * 170.f) << "the horizon takes the haze's pale colour";

  // The sun's disc: near white where the light comes from, bluer 10 degrees beside it.
  const float sunX = k * std::tan(glm::radians(25.f)), sunY = k * std::tan(glm::radians(sunElevation)) /
                                                                std::cos(glm::radians(25.f));
  const Vec3 disc = pic.At({sunX, sunY}), beside = pic.At({sunX - upAt(10), sunY});
  EXPECT_GT(std::min({disc.r, disc.g, disc.b}), 225.f) << disc.r << " " << disc.g << " " << disc.b;
  EXPECT_GT(Brightness(disc), Brightness(beside) + 60);

  // The box keeps its red where the sky lies behind it, above the horizon as below.
  for (float y : {upAt(3), upAt(-3)}) {
    const Vec3 c = pic.At({-4.f / 10.f * k, y});
    EXPECT_TRUE(c.r > 180 && c.g < 60 && c.b < 60) << y << ": " << c.r << " " << c.g << " " << c.b;
  }
}

}  // namespace
