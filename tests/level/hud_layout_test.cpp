// The play screen's layout holds in every window shape: with the engine running and the on-screen
// controls shown, no two of the HUD's buttons, controls and read-outs overlap, and each lies inside
// the window, at 16:9, 16:10, 4:3 and 21:9; in the driver view they also leave the steering wheel and
// the hands on it in sight.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include <string>
#include <vector>

#include "app/gallery.h"
#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"

namespace {

using engine::Vec2;

struct Rect {
  std::string what;
  Vec2 lo, hi;
};

std::vector<Rect> HudRects(engine::Engine& e) {
  std::vector<Rect> out;
  auto add = [&](engine::UIElement* el) {
    Vec2 c = el->CanvasPosition(), h = el->CanvasHalfSize();
    out.push_back({el->gameObject()->Path(), c - h, c + h});
  };
  e.ForEachObject([&](engine::GameObject* o) {
    if (!o->activeInHierarchy() || o->Path().rfind("Canvas/", 0) != 0) return;
    if (auto* b = o->GetComponent<engine::Button>()) return add(b);
    if (auto* d = o->GetComponent<engine::DriveButton>()) return add(d);
    if (auto* s = o->GetComponent<engine::Scrollbar>()) return add(s);
  });
  for (const char* plate : {"Canvas/Speedometer", "Canvas/RemainingTime", "Canvas/Minimap"})
    if (auto* o = e.FindObject(plate); o && o->activeInHierarchy()) add(o->GetComponent<engine::Image>());
  return out;
}

const std::pair<const char*, Vec2> kShapes[] = {
    {"16:9", {960, 540}}, {"16:10", {960, 600}}, {"4:3", {960, 720}}, {"21:9", {1260, 540}}};

bool Inside(const Rect& r, Vec2 p) { return p.x > r.lo.x && p.x < r.hi.x && p.y > r.lo.y && p.y < r.hi.y; }

// The canvas points where the screen camera shows the vertices of every active mesh under `root`
// (the engine's cameras look along +z; the canvas spans the visible half size either side).
std::vector<Vec2> OnCanvas(engine::GameObject* root, Vec2 half) {
  const engine::Camera* cam = engine::Camera::main();
  engine::Mat4 world = glm::translate(engine::Mat4(1), cam->gameObject()->position()) *
                       glm::mat4_cast(cam->gameObject()->rotation());
  engine::Mat4 view = glm::scale(engine::Mat4(1), engine::Vec3(1, 1, -1)) * glm::inverse(world);
  engine::Mat4 clip = glm::perspective(glm::radians(cam->fieldOfView), half.x / half.y, cam->nearClip, cam->farClip) * view;
  std::vector<Vec2> out;
  std::vector<engine::GameObject*> stack{root};
  while (!stack.empty()) {
    engine::GameObject* o = stack.back();
    stack.pop_back();
    if (!o->activeInHierarchy()) continue;
    if (auto* r = o->GetComponent<engine::MeshRenderer>(); r && r->mesh)
      for (const engine::Vec3& v : r->mesh->vertices) {
        glm::vec4 c = clip * o->localToWorld() * glm::vec4(v, 1);
        if (c.w > 0) out.push_back(Vec2(c.x, c.y) / c.w * half);
      }
    for (auto* child : o->children()) stack.push_back(child);
  }
  return out;
}

void ExpectClearOfEachOtherAndInside(engine::Engine& e, const std::string& shape, Vec2 half) {
  auto rects = HudRects(e);
  ASSERT_GT(rects.size(), 12u) << shape;
  for (size_t i = 0; i < rects.size(); ++i) {
    const Rect& a = rects[i];
    EXPECT_TRUE(a.lo.x >= -half.x && a.lo.y >= -half.y && a.hi.x <= half.x && a.hi.y <= half.y)
        << shape << ": " << a.what << " leaves the window";
    for (size_t j = i + 1; j < rects.size(); ++j) {
      const Rect& b = rects[j];
      bool overlap = a.lo.x < b.hi.x - 1 && b.lo.x < a.hi.x - 1 && a.lo.y < b.hi.y - 1 && b.lo.y < a.hi.y - 1;
      EXPECT_FALSE(overlap) << shape << ": " << a.what << " overlaps " << b.what;
    }
  }
}

TEST(HudLayout, NothingOverlapsOrLeavesTheWindowInAnyShape) {
  engine::Engine e;
  app::gallery::PrepareEngine(e);
  app::gallery::Stage s(e);
  s.Store("OnScreenControls", 1).Play(1).StartEngine().Frames(2);
  ASSERT_FALSE(s.failed()) << s.failure();
  for (auto& [shape, half] : kShapes) {
    engine::ui::SetVisibleHalfSize(e, half);
    ExpectClearOfEachOtherAndInside(e, shape, half);
  }
}

// With the on-screen controls and without: the cab's wheel and hands fill the bottom middle, so the
// read-outs and buttons standing there in the chase view must move aside, in every window shape.
TEST(HudLayout, TheDriverViewKeepsTheWheelAndHandsInSight) {
  for (int touch : {1, 0}) {
    engine::Engine e;
    app::gallery::PrepareEngine(e);
    app::gallery::Stage s(e);
    s.Store("OnScreenControls", touch).Play(1).StartEngine().Key(engine::Key::C).Frames(2);
    ASSERT_FALSE(s.failed()) << s.failure();
    engine::GameObject* driver[] = {e.FindObject("SteeringWheel"), e.FindObject("LeftHand"), e.FindObject("RightHand")};
    for (auto* o : driver) ASSERT_TRUE(o && o->activeInHierarchy()) << "the driver view is not on";
    for (auto& [shape, half] : kShapes) {
      engine::ui::SetVisibleHalfSize(e, half);
      ExpectClearOfEachOtherAndInside(e, std::string("driver view ") + shape, half);
      auto rects = HudRects(e);
      for (auto* part : driver) {
        auto points = OnCanvas(part, half);
        ASSERT_GT(points.size(), 20u) << part->name;
        for (const Rect& r : rects) {
          size_t covered = 0;
          for (Vec2 p : points) covered += Inside(r, p);
          EXPECT_EQ(covered, 0u) << shape << (touch ? " with" : " without") << " the on-screen controls: " << r.what
                                 << " covers " << covered << " of " << points.size() << " points of the " << part->name;
        }
      }
    }
    // Back in the chase view, everything is where the scene put it.
    engine::ui::SetVisibleHalfSize(e, {960, 540});
    s.Key(engine::Key::C).Frames(2);
    ASSERT_FALSE(driver[0]->activeInHierarchy());
    EXPECT_EQ(e.FindObject("Canvas/Speedometer")->GetComponent<engine::Image>()->CanvasPosition(), Vec2(0, -400));
    EXPECT_EQ(e.FindObject("Canvas/Controls/GearUpBtn")->GetComponent<engine::Button>()->CanvasPosition(), Vec2(340, -345));
  }
}

}  // namespace
