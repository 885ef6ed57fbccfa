// Renders frames in a real window (under Xvfb with Mesa's software renderer in CI) and checks the
// pictures: not blank, and different where they must be. The PNGs stay in build-*/test-artifacts/.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"
#include "frontend/desktop.h"
#include "frontend/showcase_scene.h"
#include "picture.h"
#include "scenes/art/shapes.h"
#include "support/required_tool.h"

namespace {

namespace fs = std::filesystem;

using frontend_test::Picture;
Picture Load(const fs::path& p) { return frontend_test::LoadPicture(p.string()); }

class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  }
  // Runs the desktop loop on a scene until the given game time and returns the saved frame.
  Picture Shoot(const std::string& name, std::function<void(engine::Engine&)> build, double at = 0.25,
                std::function<void(engine::Engine&)> before = nullptr, std::function<void(engine::Engine&)> perFrame = nullptr) {
    engine::Engine e;
    e.RegisterScene("Showcase", 0, std::move(build));
    e.LoadScene(0);
    e.ApplyPendingLoad();
    if (before) before(e);
    frontend::DesktopOptions o = frontend_test::ShotOptions(name, at);
    if (perFrame) o.perFrame = [&] { perFrame(e); };
    fs::remove(o.screenshotPath);
    EXPECT_EQ(frontend::RunDesktop(e, o), 0) << name;
    return Load(o.screenshotPath);
  }
  static std::function<void(engine::Engine&)> Showcase(frontend::ShowcaseOptions so) {
    return [so](engine::Engine& e) { frontend::BuildShowcaseScene(e, so); };
  }
  // Triangles drawn a frame (the fps report's mean over 1 s of the window) in the scene `build` makes.
  static int TrianglesAFrame(std::function<void(engine::Engine&)> build,
                             std::function<void(engine::Engine&)> perFrame = nullptr) {
    engine::Engine e;
    e.RegisterScene("Counted", 0, std::move(build));
    e.LoadScene(0);
    e.ApplyPendingLoad();
    frontend::DesktopOptions o = frontend_test::ShotOptions("counted", 0);
    o.screenshotPath.clear();
    o.maxSeconds = 1;
    o.fpsReport = true;
    if (perFrame) o.perFrame = [&] { perFrame(e); };
    engine::LogCapture log;
    EXPECT_EQ(frontend::RunDesktop(e, o), 0);
    for (const std::string& line : log.lines())
      if (auto at = line.find(" triangles"); line.starts_with("fps-report: per frame") && at != std::string::npos)
        return std::stoi(line.substr(line.rfind(' ', at - 1) + 1));
    ADD_FAILURE() << "no fps-report line";
    return -1;
  }
  static engine::MeshRenderer* Put(engine::Engine& e, const char* name, engine::Vec3 at, engine::MeshPtr mesh) {
    auto* o = e.CreateObject(name);
    o->SetPosition(at);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = std::move(mesh);
    r->material = engine::MakeMaterial(name, {0.6f, 0.3f, 0.2f, 1});
    return r;
  }
  static engine::GameObject* PutCamera(engine::Engine& e, engine::Vec3 at, bool orthographic = false) {
    auto* cam = e.CreateObject("Main");
    cam->tag = "MainCamera";
    cam->SetPosition(at);
    cam->AddComponent<engine::Camera>()->orthographic = orthographic;
    return cam;
  }
};

TEST_F(RenderTest, ViewsAreDrawnAndDifferWhereTheyMust) {
  Picture third = Shoot("showcase-third-person", Showcase({}));
  Picture driver = Shoot("showcase-driver-view", Showcase({.driverView = true}));
  Picture rain = Shoot("showcase-rain", Showcase({.rain = true}));
  Picture bare = Shoot("showcase-no-hud", Showcase({.hud = false}));
  ASSERT_TRUE(third.ok() && driver.ok() && rain.ok() && bare.ok());
  EXPECT_EQ(third.width, 640);
  EXPECT_EQ(third.height, 360);
  for (const Picture* p : {&third, &driver, &rain, &bare}) EXPECT_GT(p->Detail(), 0.2);
  EXPECT_GT(third.MeanDifference(driver), 8.0);
  EXPECT_GT(third.MeanDifference(rain), 8.0);
  EXPECT_GT(third.MeanDifference(bare), 3.0);
  // Rain greys the world: less colourful and darker than the dry day.
  engine::Vec3 dry = third.Mean(), wet = rain.Mean();
  auto chroma = [](engine::Vec3 c) { return std::max({c.r, c.g, c.b}) - std::min({c.r, c.g, c.b}); };
  EXPECT_LT(chroma(wet), chroma(dry));
  EXPECT_LT(wet.r + wet.g + wet.b, dry.r + dry.g + dry.b);
}

TEST_F(RenderTest, DeformedMeshIsUploadedAgain) {
  frontend::ShowcaseOptions so{.hud = false};
  Picture before = Shoot("deform-before", Showcase(so));
  // Half-way, the trailer's box is crushed flat, as a crash deforms the truck.
  Picture after = Shoot("deform-after", Showcase(so), 0.25, nullptr, [](engine::Engine& e) {
    if (e.time().frameCount != 8) return;
    auto* r = e.FindObject("PlayerTruck/Body/Trailer")->GetComponent<engine::MeshRenderer>();
    for (auto& v : r->mesh->vertices) v.y *= 0.2f;
    r->mesh->RecalculateNormals();  // bumps the version
  });
  ASSERT_TRUE(before.ok() && after.ok());
  EXPECT_GT(before.MeanDifference(after), 0.3);  // same scene otherwise: identical frames differ by 0
}

TEST_F(RenderTest, InterfaceShowsFillsCamerasAndDisabledButtons) {
  Picture pic = Shoot("showcase-interface", Showcase({}));
  ASSERT_TRUE(pic.ok());
  // The fuel bar is 65% filled from the left: orange at its left end, not at its right end.
  engine::Vec3 left = pic.At({-700 - 150, 380}), right = pic.At({-700 + 180, 380});
  EXPECT_GT(left.r, 180);
  EXPECT_LT(right.r - right.b, left.r - left.b);
  // The minimap shows the top camera's picture (road and grass), not the blank of a missing image.
  engine::Vec3 map = pic.At({-760 + 100, -330});
  EXPECT_GT(map.g, 40);
  EXPECT_GT(map.g, map.r + 10);
  // The disabled button is dimmer than the same colour would be lit.
  engine::Vec3 locked = pic.At({330 + 120, -380 + 40});
  EXPECT_LT(locked.b, 0.8f * 255 * 0.7f);
}

TEST_F(RenderTest, OverlayCanvasDrawsOverLowerOnes) {
  Picture pic = Shoot("overlay", Showcase({}), 0.25, [](engine::Engine& e) {
    auto* root = e.CreateObject("AdOverlay");
    root->AddComponent<engine::Canvas>()->sortOrder = 50;
    auto* img = e.CreateObject("Fill", root)->AddComponent<engine::Image>();
    img->size = {1920, 1080};
    img->color = {0.1f, 0.1f, 0.9f, 1};
    auto* t = e.CreateObject("Countdown", root)->AddComponent<engine::Text>();
    t->text = "Ad closes in 5";
    t->fontSize = 80;
    t->size = {900, 200};
  });
  ASSERT_TRUE(pic.ok());
  engine::Vec3 corner = pic.At({-900, -500});
  EXPECT_GT(corner.b, 200);
  EXPECT_LT(corner.r, 60);
  // The text makes white pixels in the middle of the blue.
  bool white = false;
  for (float x = -300; x < 300 && !white; x += 4) {
    engine::Vec3 c = pic.At({x, 0});
    white = c.r > 200 && c.g > 200;
  }
  EXPECT_TRUE(white);
}

}  // namespace

namespace {
// A camera draws only the layers of its culling mask, whether a still mesh is drawn on its own or,
// after standing still a while, merged with the rest of the world; another camera that takes the
// layer (a map's picture) still draws it.
TEST_F(RenderTest, ACameraLeavesOutTheLayersItsMaskDoesNotTake) {
  auto scene = [](bool maskOut) {
    return [maskOut](engine::Engine& e) {
      auto put = [&](const char* name, engine::Vec3 at, engine::Vec3 size, engine::Color c, int layer) {
        auto* o = e.CreateObject(name);
        o->layer = layer;
        o->SetPosition(at);
        auto* r = o->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Box(size);
        r->material = engine::MakeMaterial(name, c);
      };
      put("Ground", {0, -0.5f, 0}, {200, 1, 200}, {0.3f, 0.5f, 0.3f, 1}, 0);
      put("MapMark", {0, 2, 0}, {4, 4, 0.5f}, {0.95f, 0.1f, 0.1f, 1}, 17);
      for (const char* name : {"Main", "MapCamera"}) {
        auto* c = e.CreateObject(name);
        c->SetPosition({0, 2, -10});
        auto* cam = c->AddComponent<engine::Camera>();
        if (std::string(name) == "Main") {
          c->tag = "MainCamera";
          if (maskOut) cam->cullingMask = ~(1u << 17);
        } else {
          cam->targetTexture = "map";
        }
      }
      auto* canvas = e.CreateObject("Canvas");
      canvas->AddComponent<engine::Canvas>();
      auto* img = e.CreateObject("Map", canvas)->AddComponent<engine::Image>();
      img->gameObject()->SetLocalPosition({-700, 350, 0});
      img->size = {400, 225};
      img->sprite = "rt:map";
    };
  };
  Picture both = Shoot("mask-both", scene(false), 1.0);
  Picture masked = Shoot("mask-main-leaves-it-out", scene(true), 1.0);
  ASSERT_TRUE(both.ok() && masked.ok());
  auto red = [](engine::Vec3 c) { return c.r > 150 && c.g < 90 && c.b < 90; };
  EXPECT_TRUE(red(both.At({0, 0})));
  EXPECT_FALSE(red(masked.At({0, 0}))) << "the main view leaves the layer out";
  EXPECT_TRUE(red(masked.At({-700, 350}))) << "the map's camera still draws it";
}
}  // namespace

namespace {
// In fog, small meshes (props, cars) end where the haze has all but hidden them, one by one and once
// merged with the still world; the land and large buildings go on to the fog's full reach, and with
// no fog nothing is cut.
TEST_F(RenderTest, SmallMeshesEndInTheFarHazeAndLargeOnesDoNot) {
  struct Case {
    const char* name;
    engine::Vec3 at, size;
    bool fog;
    bool drawn;
  };
  // Fog 0.02: small meshes end 90 m away, everything at 117 m.
  const Case cases[] = {
      {"small-near", {0, 1, 60}, {2, 2, 2}, true, true},
      {"small-far", {0, 1, 105}, {2, 2, 2}, true, false},
      {"large-far", {0, 5, 105}, {30, 10, 1}, true, true},
      {"small-far-no-fog", {0, 1, 105}, {2, 2, 2}, false, true},
  };
  // Triangles a frame, over 1 s: unmerged for half of it, merged for the rest.
  auto triangles = [&](const Case* c, bool fog) {
    return TrianglesAFrame([&](engine::Engine& en) {
      Put(en, "Ground", {0, -0.5f, 60}, engine::Mesh::Box({200, 1, 200}));
      // Five of a kind side by side, as props stand in one area of the merged world.
      if (c)
        for (int i = 0; i < 5; ++i) Put(en, "Thing", c->at + engine::Vec3(float(i - 2), 0, 0), engine::Mesh::Box(c->size));
      PutCamera(en, {0, 2, 0});
      auto& rs = en.renderSettings();
      rs.fog = fog;
      rs.fogDensity = 0.02f;
    });
  };
  int groundFog = triangles(nullptr, true), groundClear = triangles(nullptr, false);
  for (const Case& c : cases) {
    int extra = triangles(&c, c.fog) - (c.fog ? groundFog : groundClear);
    EXPECT_EQ(extra, c.drawn ? 5 * 12 : 0) << c.name;
  }
}

// A mesh with a coarse one: coarse past its distance in perspective, one by one and once merged with
// the still world (after half a second), small or large, or a few pixels across in a map view, where under a pixel
// it is not drawn at all.
TEST_F(RenderTest, CoarseMeshIsDrawnFarAwayOrSmallInAMapView) {
  enum Drawn { Fine, Coarse, None };
  struct Case {
    const char* name;
    float distance;
    bool moving;
    float mapSize;  // the map view's half-height in metres; 0 for a perspective view
    Drawn drawn;
    float radius = 1;  // past 10 m a mesh is one of the merged world's large members (the land's tiles)
  };
  // Coarse past 40 m; the map view's window is 360 pixels high, so a 1 m sphere is 36 px across at a
  // half-height of 10 m, 3.6 px at 100 m and 0.45 px at 800 m.
  const Case cases[] = {
      {"moving-near", 20, true, 0, Fine},       {"moving-far", 80, true, 0, Coarse},
      {"still-near", 20, false, 0, Fine},       {"still-far", 80, false, 0, Coarse},
      {"map-view-close", 80, true, 10, Fine},   {"map-view-wide", 80, true, 100, Coarse},
      {"map-view-under-a-pixel", 80, true, 800, None},
      {"still-large-far", 200, false, 0, Coarse, 12},
  };
  for (const Case& c : cases) {
    const engine::MeshPtr fine = engine::Mesh::Sphere(c.radius, 8, 12), coarse = engine::Mesh::Box(engine::Vec3(2 * c.radius));
    const int fineTris = int(fine->indices.size() / 3), coarseTris = int(coarse->indices.size() / 3);
    ASSERT_NE(fineTris, coarseTris);
    std::vector<engine::GameObject*> things;
    auto scene = [&](bool withThings) {
      return [&, withThings](engine::Engine& e) {
        Put(e, "Ground", {0, -1.5f, 0}, engine::Mesh::Box({400, 1, 400}));
        // Three in a row, as the traffic's equal wheels are drawn together.
        things.clear();
        if (withThings)
          for (int i = 0; i < 3; ++i) {
            auto* r = Put(e, "Thing", {float(i - 1) * 3, 0, c.distance}, fine);
            r->coarseMesh = coarse;
            r->coarseDistance = 40;
            things.push_back(r->gameObject());
          }
        // The map view looks straight down at the same row.
        auto* cam = PutCamera(e, c.mapSize > 0 ? engine::Vec3(0, 50, c.distance) : engine::Vec3(0), c.mapSize > 0);
        if (c.mapSize > 0) {
          cam->SetEulerAngles({90, 0, 0});
          cam->GetComponent<engine::Camera>()->orthographicSize = c.mapSize;
        }
      };
    };
    auto turn = [&](engine::Engine&) {
      if (c.moving)
        for (auto* t : things) t->SetEulerAngles(t->eulerAngles() + engine::Vec3(0, 3, 0));
    };
    int ground = TrianglesAFrame(scene(false));
    int extra = TrianglesAFrame(scene(true), turn) - ground;
    EXPECT_EQ(extra, 3 * (c.drawn == Fine ? fineTris : c.drawn == Coarse ? coarseTris : 0)) << c.name;
  }
}

// A wheel of 1 m radius seen face-on to its tread and from its outer side, with the tread texture and
// without, drawn one by one (at 0.25 s) and merged with the still world (at 1 s, after 30 frames).
TEST_F(RenderTest, TyreTreadShowsOnTheCrownAndLeavesTheRimAlone) {
  auto wheel = [](bool tread, bool side) {
    return [tread, side](engine::Engine& e) {
      engine::Mesh m;
      scenes::art::WheelLook look;
      look.radius = 1;
      look.width = 0.8f;
      look.rimRadius = 0.6f;
      look.tyre = {0.14f, 0.14f, 0.14f, 1};  // a little lighter than the trucks' rubber, so the grooves stand out
      look.lugs = 0;
      scenes::art::AddWheel(m, engine::Mat4(1), look, 1);
      auto* o = e.CreateObject("Wheel");
      auto* r = o->AddComponent<engine::MeshRenderer>();
      r->mesh = scenes::art::Finish(std::move(m), "wheel");
      r->material = engine::MakeMaterial("Tyre", {1, 1, 1, 1});
      if (tread) r->material->mainTexture = scenes::art::kTreadTexture;
      e.CreateObject("Sun")->AddComponent<engine::Light>();
      auto* cam = e.CreateObject("Main");
      cam->tag = "MainCamera";
      cam->SetPosition(side ? engine::Vec3(4, 0, 0) : engine::Vec3(0, 0, -4));
      cam->LookAt({0, 0, 0});
      cam->AddComponent<engine::Camera>()->background = {0.5f, 0.5f, 0.5f, 1};
    };
  };
  auto luminance = [](engine::Vec3 c) { return (c.x + c.y + c.z) / 3; };
  for (double at : {0.25, 1.0}) {
    SCOPED_TRACE(at);
    Picture plainCrown = Shoot("tread-plain-crown", wheel(false, false), at);
    Picture crown = Shoot("tread-crown", wheel(true, false), at);
    Picture plainSide = Shoot("tread-plain-side", wheel(false, true), at);
    Picture side = Shoot("tread-side", wheel(true, true), at);
    ASSERT_TRUE(plainCrown.ok() && crown.ok() && plainSide.ok() && side.ok());
    // Across the middle of the crown: grooves and blocks with the texture, one even shade without.
    float lo = 1e9f, hi = -1e9f, plainLo = 1e9f, plainHi = -1e9f;
    for (float x = -80; x <= 80; x += 8)
      for (float y = -120; y <= 120; y += 8) {
        float v = luminance(crown.At({x, y})), p = luminance(plainCrown.At({x, y}));
        lo = std::min(lo, v), hi = std::max(hi, v), plainLo = std::min(plainLo, p), plainHi = std::max(plainHi, p);
      }
    EXPECT_GT(hi - lo, 20) << "no tread on the crown";
    EXPECT_LT(plainHi - plainLo, 12);  // the crown's curve shades it a little
    // The rim's face, between the hub and the tyre, keeps its colour.
    for (float a = 0; a < 6.28f; a += 0.5f) {
      engine::Vec2 p(110 * std::cos(a), 110 * std::sin(a));
      EXPECT_NEAR(luminance(side.At(p)), luminance(plainSide.At(p)), 3) << p.x << ", " << p.y;
    }
  }
}

}  // namespace
