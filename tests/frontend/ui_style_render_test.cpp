// The interface's one look, checked on drawn frames: pop-ups are opaque over whatever lies behind
// them, the rate pop-up's stars are stars, and no single-word label of the play screen is broken
// inside its word at any window size.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/gallery.h"
#include "engine/engine.h"
#include "engine/ui.h"
#include "engine/ui_style.h"
#include "frontend/desktop.h"
#include "picture.h"
#include "support/required_tool.h"

namespace {

using app::gallery::Stage;
using frontend_test::Picture;

// Reaches a state as the gallery does, shoots it at the window size and hands back the picture with
// the engine still open, so the test can find where the elements are.
Picture ShootState(const std::string& name, int w, int h, const std::function<void(Stage&)>& reach,
                   const std::function<void(engine::Engine&, const Picture&)>& check = {}) {
  engine::Engine e;
  app::gallery::PrepareEngine(e);
  Stage s(e);
  s.Window(w, h);
  reach(s);
  std::string file = frontend_test::ArtifactDir() + "/" + name + ".png";
  std::string why = app::gallery::Shoot(s, file);
  EXPECT_EQ(why, "") << name;
  Picture pic = frontend_test::LoadPicture(file);
  if (pic.ok() && check) check(e, pic);
  return pic;
}

engine::Vec3 V(engine::Color c) { return engine::Vec3(c.r, c.g, c.b) * 255.0f; }
float Distance(engine::Vec3 a, engine::Vec3 b) { return glm::length(a - b); }

class UiStyleRenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  }
};

// The rate pop-up over the menu, and over a white page: inside its panel nothing of either shows.
// Its five star buttons are star outlines (the corner of a star's box is the panel), and picking four
// fills the first four with gold.
TEST_F(UiStyleRenderTest, RatePopUpIsOpaqueAndItsStarsAreStars) {
  auto rate = [](Stage& s) { s.Menu().Press("RateBtnHandler.RateClicked").Wait(0.6); };
  Picture dark = ShootState("rate-over-menu", 640, 360, rate);
  Picture white = ShootState("rate-over-white", 640, 360, [&](Stage& s) {
    rate(s);
    s.Do([](engine::Engine& e) {
      auto* bg = e.FindObject("Background")->GetComponent<engine::Image>();
      bg->color = {1, 1, 1, 1};
      bg->sprite.clear();
    });
  });
  Picture four = ShootState("rate-four-stars", 640, 360, [&](Stage& s) { rate(s); s.Press("RatePage.StarClick", "4"); });
  ASSERT_TRUE(dark.ok() && white.ok() && four.ok());
  EXPECT_GT(dark.MeanDifference(white), 3.0) << "the white page shows around the pop-up";
  // Points of the panel clear of its texts and stars (the panel is 1100 x 700 at the centre).
  for (engine::Vec2 p : {engine::Vec2(-480, -300), engine::Vec2(480, -300), engine::Vec2(-480, 180), engine::Vec2(0, -120)})
    EXPECT_LT(Distance(dark.At(p), white.At(p)), 4.f) << "behind the panel at " << p.x << "," << p.y;
  const engine::Vec3 panel = V(engine::style::kPanel);
  for (int i = 0; i < 5; ++i) {
    engine::Vec2 centre(-360.f + 180.f * float(i), -10);
    EXPECT_LT(Distance(dark.At(centre + engine::Vec2(-66, 66)), panel), 12.f) << "star " << i + 1 << " is square";
    engine::Vec3 c = four.At(centre + engine::Vec2(0, -6));
    bool gold = c.r > 180 && c.g > 90 && c.b < 90;
    EXPECT_EQ(gold, i < 4) << "star " << i + 1 << " " << c.r << "," << c.g << "," << c.b;
  }
}

// Rows of white ink inside a label's box, counted as bands separated by empty rows: one band is one
// line of text. The box's edges are left out, where the button's rounded corners show the road.
int InkBands(const Picture& pic, engine::Vec2 centre, engine::Vec2 size) {
  const float inset = engine::style::kRadiusButton;
  int bands = 0, gap = 2;
  for (float y = centre.y + size.y / 2 - 4; y >= centre.y - size.y / 2 + 4; y -= 1080.f / float(pic.height)) {
    bool ink = false;
    for (float x = centre.x - size.x / 2 + inset; x <= centre.x + size.x / 2 - inset && !ink;
         x += 1920.f / float(pic.width)) {
      engine::Vec3 c = pic.At({x, y});
      ink = std::min({c.r, c.g, c.b}) > 125;  // white text and its smoothed edge, not the button
    }
    if (ink && gap >= 2) ++bands;
    gap = ink ? 0 : gap + 1;
  }
  return bands;
}

bool OneWord(const std::string& t) {
  if (t.size() < 4) return false;
  for (char c : t)
    if (!std::isalpha(static_cast<unsigned char>(c))) return false;
  return true;
}

TEST_F(UiStyleRenderTest, NoPlayButtonLabelBreaksInsideItsWord) {
  for (auto [w, h] : {std::pair{640, 360}, {1280, 720}, {1920, 1080}}) {
    std::string name = "play-labels-" + std::to_string(w) + "x" + std::to_string(h);
    int checked = 0;
    ShootState(name, w, h, [](Stage& s) { s.Play(1).StartEngine().Wait(0.5); },
               [&](engine::Engine& e, const Picture& pic) {
                 e.ForEachObject([&](engine::GameObject* o) {
                   auto* b = o->GetComponent<engine::Button>();
                   if (!b || !o->activeInHierarchy()) return;
                   for (auto* k : o->children()) {
                     auto* t = k->GetComponent<engine::Text>();
                     if (!t || !k->activeInHierarchy() || !OneWord(t->text)) continue;
                     ++checked;
                     EXPECT_EQ(InkBands(pic, t->CanvasPosition(), t->size * t->CanvasScale()), 1)
                         << name << ": " << o->Path() << " \"" << t->text << "\"";
                   }
                 });
               });
    EXPECT_GE(checked, 5) << name;
  }
}

// The cruise panel's toggle is tinted white when off and green when on; its caption reads on both
// (it was white on white) and says which it is.
TEST_F(UiStyleRenderTest, CruiseToggleCaptionReadsOffAndOn) {
  for (bool on : {false, true}) {
    std::string caption;
    ShootState(on ? "cruise-on" : "cruise-off", 640, 360,
               [on](Stage& s) {
                 s.Play(1).StartEngine().Press("DashboardButton.OnClicked", "AutoAcceleration");
                 if (on) s.Press("AutoAcceleration.AutoPilotBtnClicked");
                 s.Wait(0.3);
               },
               [&](engine::Engine& e, const Picture& pic) {
                 auto* btn = e.FindObject("AutoPilotBtn")->GetComponent<engine::Button>();
                 caption = btn->gameObject()->Find("Label")->GetComponent<engine::Text>()->text;
                 engine::Vec2 c = btn->CanvasPosition(), h = btn->size * 0.5f;
                 int dark = 0, bright = 0;
                 for (float y = c.y - h.y + 8; y < c.y + h.y - 8; y += 3)
                   for (float x = c.x - h.x + 16; x < c.x + h.x - 16; x += 3) {
                     engine::Vec3 p = pic.At({x, y});
                     float luma = 0.3f * p.r + 0.59f * p.g + 0.11f * p.b;
                     dark += luma < 60;
                     bright += luma > 100;
                   }
                 EXPECT_GT(dark, 15) << "a caption that stands out from the toggle";
                 EXPECT_GT(bright, 4 * dark) << "on a light or bright green toggle";
               });
    EXPECT_EQ(caption, on ? "CRUISE ON" : "CRUISE OFF");
  }
}

}  // namespace
