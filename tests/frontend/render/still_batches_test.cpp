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

// A figure of the fps report ("draw calls", "triangles"): its mean a frame over `seconds` of the window.
double ReportedAFrame(const std::function<void(engine::Engine&)>& build, double seconds, const std::string& what) {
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
    if (auto at = line.find(" " + what); line.starts_with("fps-report: per frame") && at != std::string::npos)
      return std::stod(line.substr(line.rfind(' ', at - 1) + 1));
  ADD_FAILURE() << "no fps-report line";
  return -1;
}

double DrawCallsAFrame(const std::function<void(engine::Engine&)>& build, double seconds) {
  return ReportedAFrame(build, seconds, "draw calls");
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

// One merged area holds things behind the camera, near it and far from it: each part of the area
// is culled and graded on its own, so what lies behind is not sent and what lies far is coarse
// while the near part stays fine.
TEST(StillBatches, EachPartOfAnAreaIsCulledAndGradedOnItsOwn) {
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  const engine::MeshPtr fine = engine::Mesh::Sphere(1, 8, 12), coarse = engine::Mesh::Box(engine::Vec3(2));
  const int fineTris = int(fine->indices.size() / 3), coarseTris = int(coarse->indices.size() / 3);
  struct Group {
    const char* name;
    float z;  // the camera stands at z 48 looking along +z, all of them inside the area 0..96
    int triangles;
  };
  const Group groups[] = {{"behind", 10, 0}, {"near", 60, 3 * fineTris}, {"far", 92, 3 * coarseTris}};
  auto scene = [&](const Group* only) {
    return [&, only](engine::Engine& e) {
      auto material = engine::MakeMaterial("Thing", {0.6f, 0.3f, 0.2f, 1});
      for (const Group& g : groups) {
        if (only && &g != only) continue;
        for (int i = 0; i < 3; ++i) {
          auto* o = e.CreateObject(g.name);
          o->SetPosition({10.f + 3.f * float(i), 0, g.z});
          auto* r = o->AddComponent<engine::MeshRenderer>();
          r->mesh = fine;
          r->coarseMesh = coarse;
          r->coarseDistance = 30;
          r->material = material;
        }
      }
      auto* cam = e.CreateObject("Main");
      cam->tag = "MainCamera";
      cam->SetPosition({13, 2, 48});
      cam->AddComponent<engine::Camera>();
    };
  };
  // Over two seconds: half a second drawn one by one, then merged.
  int all = 0;
  for (const Group& g : groups) {
    EXPECT_EQ(ReportedAFrame(scene(&g), 2, "triangles"), g.triangles) << g.name << " alone";
    all += g.triangles;
  }
  EXPECT_EQ(ReportedAFrame(scene(nullptr), 2, "triangles"), all) << "all three in one area";
}

}  // namespace
