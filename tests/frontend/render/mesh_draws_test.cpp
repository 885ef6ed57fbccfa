// Moving meshes drawn one by one: closed ones lose the faces turned away from the eye, open ones keep
// both sides, and equal meshes drawn as instances of one call each stand at their own place, mirrored
// or not. Checked on saved frames in a real window (Mesa's software renderer under Xvfb in CI).
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

#include "engine/engine.h"
#include "frontend/desktop.h"
#include "frontend/picture.h"
#include "scenes/art/shapes.h"
#include "support/required_tool.h"

namespace {

using engine::Color;
using engine::Vec3;
using frontend_test::Picture;

const Color kNear{0.1f, 0.9f, 0.1f, 1}, kRest{0.9f, 0.1f, 0.1f, 1}, kPanel{0.1f, 0.1f, 0.9f, 1};

bool Near(Vec3 c) { return c.g > 150 && c.r < 90 && c.b < 90; }
bool Rest(Vec3 c) { return c.r > 150 && c.g < 90 && c.b < 90; }
bool PanelColour(Vec3 c) { return c.b > 150 && c.r < 90 && c.g < 90; }

// A closed box of 2 m whose face towards -z (the camera's side) is green and the rest red: a view
// that drops its front faces instead of its back ones shows red through the missing front.
engine::MeshPtr TwoToneBox() {
  engine::Mesh m;
  scenes::art::AddBox(m, scenes::art::Place(Vec3(0)), Vec3(2), kRest);
  for (size_t i = 0; i < m.vertices.size(); ++i)
    if (m.normals[i].z < -0.5f) m.colors[i] = kNear;
  return scenes::art::Finish(std::move(m), "two_tone_box");
}

engine::MeshRenderer* Put(engine::Engine& e, const std::string& name, Vec3 at, engine::MeshPtr mesh,
                          Vec3 scale = Vec3(1)) {
  auto* o = e.CreateObject(name);
  o->SetPosition(at);
  o->SetLocalScale(scale);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = engine::MakeMaterial(name, {1, 1, 1, 1}, "unlit");  // the vertex colours as they are
  return r;
}

// Frames before the still world merges anything: every mesh here is drawn on its own.
Picture Shoot(const std::string& name, const std::function<void(engine::Engine&)>& build) {
  engine::Engine e;
  e.RegisterScene("Meshes", 0, [&](engine::Engine& en) {
    build(en);
    auto* cam = en.CreateObject("Main");
    cam->tag = "MainCamera";
    cam->AddComponent<engine::Camera>()->background = {0.5f, 0.5f, 0.5f, 1};
    en.renderSettings().fog = false;
  });
  e.LoadScene(0);
  e.ApplyPendingLoad();
  frontend::DesktopOptions o = frontend_test::ShotOptions(name, 0.1);
  std::filesystem::remove(o.screenshotPath);
  EXPECT_EQ(frontend::RunDesktop(e, o), 0);
  return frontend_test::LoadPicture(o.screenshotPath);
}

// 10 m ahead, x metres to the side lands at about x * 94 canvas units from the middle.
engine::Vec2 Canvas(float x, float y = 0) { return {x * 93.6f, y * 93.6f}; }

class MeshDraws : public ::testing::Test {
 protected:
  void SetUp() override { TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay); }
};

TEST_F(MeshDraws, ClosedMeshesKeepTheirFrontsAndOpenPanelsBothSides) {
  const engine::MeshPtr box = TwoToneBox();
  Picture pic = Shoot("mesh-draws-sides", [&](engine::Engine& e) {
    // Three instances of one mesh, the middle one mirrored by a negative scale: one run of instances
    // each side of the mirror, each at its own place.
    Put(e, "Left", {-5, 0, 10}, box);
    Put(e, "Mirrored", {0, 0, 10}, box, {-1, 1, 1});
    Put(e, "Right", {5, 0, 10}, box);
    // A single-sided panel seen from behind (it faces away, +z), left open.
    engine::Mesh panel;
    scenes::art::AddPanel(panel, scenes::art::Place(Vec3(0)), {2, 2}, kPanel);
    Put(e, "Panel", {0, 3, 10}, scenes::art::Finish(std::move(panel), "sign", false));
  });
  ASSERT_TRUE(pic.ok());
  for (float x : {-5.f, 0.f, 5.f}) EXPECT_TRUE(Near(pic.At(Canvas(x)))) << "box at x " << x;
  EXPECT_TRUE(PanelColour(pic.At(Canvas(0, 3)))) << "the open panel's back";
  EXPECT_FALSE(Near(pic.At(Canvas(2.5f)))) << "nothing between the boxes";
}

TEST_F(MeshDraws, FromInsideAClosedMeshItsWallsAreNotDrawn) {
  auto inside = [](bool closed) {
    return [closed](engine::Engine& e) {
      engine::Mesh m;
      scenes::art::AddBox(m, scenes::art::Place(Vec3(0)), Vec3(30), kRest);
      Put(e, "Room", {0, 0, 0}, scenes::art::Finish(std::move(m), "room", closed));
      Put(e, "Ahead", {0, 0, 10}, TwoToneBox());
    };
  };
  Picture culled = Shoot("mesh-draws-inside-closed", inside(true));
  Picture open = Shoot("mesh-draws-inside-open", inside(false));
  ASSERT_TRUE(culled.ok() && open.ok());
  const engine::Vec2 corner{-800, 400};
  EXPECT_FALSE(Rest(culled.At(corner))) << "the closed room's walls are all back faces from inside";
  EXPECT_TRUE(Rest(open.At(corner))) << "an open mesh shows its inside";
  for (const Picture* p : {&culled, &open}) EXPECT_TRUE(Near(p->At(Canvas(0))));
}

}  // namespace
