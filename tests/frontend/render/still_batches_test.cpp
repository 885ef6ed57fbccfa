// The still world merged per area: the land's tiles, each larger than an area, merge several to a
// draw call instead of one each (Mesa pays for every call on the game's thread).
#include <gtest/gtest.h>

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "frontend/desktop.h"
#include "frontend/picture.h"
#include "support/required_tool.h"

namespace {

// Draw calls a frame, the fps report's mean over `seconds` of the window.
double DrawCallsAFrame(const std::function<void(engine::Engine&)>& build, double seconds) {
  engine::Engine e;
  e.RegisterScene("Counted", 0, build);
  e.LoadScene(0);
  e.ApplyPendingLoad();
  frontend::DesktopOptions o = frontend_test::ShotOptions("still-batches", 0);
  o.screenshotPath.clear();
  o.maxSeconds = seconds;
  o.fpsReport = true;
  engine::LogCapture log;
  EXPECT_EQ(frontend::RunDesktop(e, o), 0);
  for (const std::string& line : log.lines())
    if (auto at = line.find(" draw calls"); line.starts_with("fps-report: per frame") && at != std::string::npos)
      return std::stod(line.substr(line.rfind(' ', at - 1) + 1));
  ADD_FAILURE() << "no fps-report line";
  return -1;
}

TEST(StillBatches, LandTilesMergeSeveralToADrawCall) {
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  // 4 by 4 tiles of 120 m, as the play scene lays its land, seen from high above.
  const engine::MeshPtr tile = engine::Mesh::Plane(120, 120);
  const double draws = DrawCallsAFrame(
      [&](engine::Engine& e) {
        for (int i = 0; i < 4; ++i)
          for (int j = 0; j < 4; ++j) {
            auto* o = e.CreateObject("Tile");
            o->SetPosition({120.f * float(i) - 180, 0, 120.f * float(j) - 180});
            auto* r = o->AddComponent<engine::MeshRenderer>();
            r->mesh = tile;
            r->material = engine::MakeMaterial("Ground", {0.3f, 0.5f, 0.3f, 1});
          }
        auto* cam = e.CreateObject("Main");
        cam->tag = "MainCamera";
        cam->SetPosition({0, 400, 0});
        cam->SetEulerAngles({90, 0, 0});
        cam->AddComponent<engine::Camera>()->farClip = 2000;
      },
      2);
  // Half a second one by one (16 calls), then merged: a call a tile would stay at 16.
  EXPECT_GT(draws, 0);
  EXPECT_LT(draws, 9) << "draw calls a frame";
}

}  // namespace
