// The play screen's layout holds in every window shape: with the engine running and the on-screen
// controls shown, no two of the HUD's buttons, controls and read-outs overlap, and each lies inside
// the window, at 16:9, 16:10, 4:3 and 21:9.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/gallery.h"
#include "engine/engine.h"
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
    if (auto* o = e.FindObject(plate)) add(o->GetComponent<engine::Image>());
  return out;
}

TEST(HudLayout, NothingOverlapsOrLeavesTheWindowInAnyShape) {
  engine::Engine e;
  app::gallery::PrepareEngine(e);
  app::gallery::Stage s(e);
  s.Store("OnScreenControls", 1).Play(1).StartEngine().Frames(2);
  ASSERT_FALSE(s.failed()) << s.failure();
  const std::pair<const char*, Vec2> shapes[] = {
      {"16:9", {960, 540}}, {"16:10", {960, 600}}, {"4:3", {960, 720}}, {"21:9", {1260, 540}}};
  for (auto& [shape, half] : shapes) {
    engine::ui::SetVisibleHalfSize(e, half);
    auto rects = HudRects(e);
    ASSERT_GT(rects.size(), 20u) << shape;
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
}

}  // namespace
