// The renderer keeps the scene's objects from frame to frame and merges what stands still: a change
// made in play, after the box has been merged with the still world, shows as it would in a scene
// built that way from the start.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "frontend/desktop.h"
#include "frontend/picture.h"
#include "support/required_tool.h"

namespace {

using frontend_test::Picture;

constexpr engine::Vec3 kA{-3, 1, 12}, kB{3, 1.5f, 10};

// A red box at `at`, under a holder object.
void AddBox(engine::Engine& e, engine::Vec3 at) {
  auto* o = e.CreateObject("Box", e.CreateObject("Holder"));
  o->SetPosition(at);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = engine::Mesh::Box({2, 2, 2});
  r->material = engine::MakeMaterial("Box", {0.9f, 0.1f, 0.1f, 1});
}

// A ground, a camera and, unless `box` is false, the box at `at`.
void Build(engine::Engine& e, bool box, engine::Vec3 at) {
  auto* ground = e.CreateObject("Ground");
  ground->SetPosition({0, -0.5f, 20});
  auto* g = ground->AddComponent<engine::MeshRenderer>();
  g->mesh = engine::Mesh::Box({60, 1, 60});
  g->material = engine::MakeMaterial("Ground", {0.3f, 0.5f, 0.3f, 1});
  auto* cam = e.CreateObject("Main");
  cam->tag = "MainCamera";
  cam->SetPosition({0, 2, 0});
  cam->AddComponent<engine::Camera>();
  if (box) AddBox(e, at);
}

Picture Shoot(const std::string& name, std::function<void(engine::Engine&)> build,
              std::function<void(engine::Engine&, int64_t frame)> perFrame = nullptr) {
  engine::Engine e;
  e.RegisterScene("Walk", 0, std::move(build));
  e.LoadScene(0);
  e.ApplyPendingLoad();
  frontend::DesktopOptions o = frontend_test::ShotOptions(name, 1.0);
  if (perFrame) o.perFrame = [&] { perFrame(e, e.time().frameCount); };
  std::filesystem::remove(o.screenshotPath);
  EXPECT_EQ(frontend::RunDesktop(e, o), 0) << name;
  return frontend_test::LoadPicture(o.screenshotPath);
}

TEST(SceneWalk, ChangesInPlayShowAsInASceneBuiltWithThem) {
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  enum Expect { kNone, kAtA, kAtB };
  const Picture refs[] = {
      Shoot("walk-none", [](engine::Engine& e) { Build(e, false, kA); }),
      Shoot("walk-at-a", [](engine::Engine& e) { Build(e, true, kA); }),
      Shoot("walk-at-b", [](engine::Engine& e) { Build(e, true, kB); }),
  };
  for (const Picture& p : refs) ASSERT_TRUE(p.ok());
  ASSERT_GT(refs[kAtA].MeanDifference(refs[kNone]), 0.5);
  ASSERT_GT(refs[kAtA].MeanDifference(refs[kAtB]), 0.5);

  struct Case {
    const char* name;
    bool box;  // built with the box at A
    std::function<void(engine::Engine&, int64_t)> change;
    Expect expect;
  };
  // The box has stood still for 40 frames (merged after 30) when it changes.
  auto at40 = [](std::function<void(engine::Engine&)> f) {
    return [f](engine::Engine& e, int64_t frame) {
      if (frame == 40) f(e);
    };
  };
  auto box = [](engine::Engine& e) { return e.FindObject("Holder/Box"); };
  const Case cases[] = {
      {"added", false, at40([](engine::Engine& e) { AddBox(e, kA); }), kAtA},
      {"destroyed", true, at40([&](engine::Engine& e) { e.Destroy(box(e)); }), kNone},
      {"moved", true, at40([&](engine::Engine& e) { box(e)->SetPosition(kB); }), kAtB},
      {"parent-moved", true, at40([](engine::Engine& e) { e.FindObject("Holder")->SetPosition(kB - kA); }), kAtB},
      {"disabled", true, at40([&](engine::Engine& e) { box(e)->GetComponent<engine::MeshRenderer>()->SetEnabled(false); }),
       kNone},
      {"disabled-and-back", true,
       [&](engine::Engine& e, int64_t frame) {
         if (frame == 40 || frame == 45) box(e)->GetComponent<engine::MeshRenderer>()->SetEnabled(frame == 45);
       },
       kAtA},
      {"parent-deactivated", true, at40([](engine::Engine& e) { e.FindObject("Holder")->SetActive(false); }), kNone},
  };
  for (const Case& c : cases) {
    const bool withBox = c.box;
    Picture p = Shoot(std::string("walk-") + c.name, [withBox](engine::Engine& e) { Build(e, withBox, kA); }, c.change);
    ASSERT_TRUE(p.ok()) << c.name;
    EXPECT_LT(p.MeanDifference(refs[c.expect]), 0.05) << c.name;
  }
}

}  // namespace
