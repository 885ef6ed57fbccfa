// The interface drawn in a real window: quads queued into runs must come out in their order, each
// label with its own part of the shared text pages, and the camera images must follow their cameras.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/engine.h"
#include "engine/ui.h"
#include "frontend/desktop.h"
#include "picture.h"
#include "support/required_tool.h"

namespace {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using frontend_test::Picture;

class UiRendererTest : public ::testing::Test {
 protected:
  void SetUp() override { TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay); }
  static Picture Shoot(const std::string& name, std::function<void(engine::Engine&)> build,
                       std::function<void(engine::Engine&)> perFrame = nullptr, double at = 0.25) {
    engine::Engine e;
    e.RegisterScene("Interface", 0, std::move(build));
    e.LoadScene(0);
    e.ApplyPendingLoad();
    frontend::DesktopOptions o = frontend_test::ShotOptions(name, at);
    if (perFrame) o.perFrame = [&] { perFrame(e); };
    std::filesystem::remove(o.screenshotPath);
    EXPECT_EQ(frontend::RunDesktop(e, o), 0) << name;
    return frontend_test::LoadPicture(o.screenshotPath);
  }
  static engine::GameObject* Canvas(engine::Engine& e) {
    auto* c = e.CreateObject("Canvas");
    c->AddComponent<engine::Canvas>();
    auto* bg = e.CreateObject("Background", c)->AddComponent<engine::Image>();
    bg->size = {1920, 1080};
    bg->color = {0, 0, 0, 1};
    return c;
  }
  static engine::Image* Panel(engine::Engine& e, engine::GameObject* parent, Vec2 at, Vec2 size, Color c) {
    auto* o = e.CreateObject("Panel", parent);
    o->SetLocalPosition(Vec3(at, 0));
    auto* img = o->AddComponent<engine::Image>();
    img->size = size;
    img->color = c;
    img->cornerRadius = 0.001f;  // square: only the colour counts
    return img;
  }
  static engine::Text* Label(engine::Engine& e, engine::GameObject* parent, Vec2 at, const char* text, int px, Color c) {
    auto* o = e.CreateObject(text, parent);
    o->SetLocalPosition(Vec3(at, 0));
    auto* t = o->AddComponent<engine::Text>();
    t->text = text;
    t->fontSize = px;
    t->size = {560, 200};
    t->color = c;
    return t;
  }
  // Pixels of a box (canvas units) that pass `test`, sampled every 4 units.
  static int Count(const Picture& p, Vec2 centre, Vec2 half, const std::function<bool(Vec3)>& test) {
    int n = 0;
    for (float x = centre.x - half.x; x <= centre.x + half.x; x += 4)
      for (float y = centre.y - half.y; y <= centre.y + half.y; y += 4) n += test(p.At({x, y})) ? 1 : 0;
    return n;
  }
};

// Labels of several sizes and colours, asked for in one order and then in the other: they land at
// other places of the text page, and the picture must not change at all.
TEST_F(UiRendererTest, LabelsShowTheirOwnPixelsWhereverThePageHoldsThem) {
  struct L {
    Vec2 at;
    const char* text;
    int px;
    Color c;
  };
  const std::vector<L> labels = {{{-600, 300}, "Iii", 90, {1, 0.2f, 0.2f, 1}},  {{0, 300}, "WWWW", 60, {0.2f, 1, 0.2f, 1}},
                                 {{600, 300}, "Mm 42", 120, {0.3f, 0.3f, 1, 1}}, {{-600, -200}, "km/h", 40, {1, 1, 0.2f, 1}},
                                 {{0, -200}, "02:23", 100, {1, 1, 1, 1}},       {{600, -200}, "D2", 70, {1, 0.6f, 0.1f, 1}}};
  auto build = [&](bool reversed) {
    return [&labels, reversed](engine::Engine& e) {
      auto* canvas = Canvas(e);
      for (size_t i = 0; i < labels.size(); ++i) {
        const L& l = labels[reversed ? labels.size() - 1 - i : i];
        Label(e, canvas, l.at, l.text, l.px, l.c);
      }
    };
  };
  Picture forward = Shoot("labels-forward", build(false)), backward = Shoot("labels-backward", build(true));
  ASSERT_TRUE(forward.ok() && backward.ok());
  ASSERT_EQ(forward.rgb.size(), backward.rgb.size());
  int differing = 0;  // filtering may round a last bit otherwise at another place of the page
  for (size_t i = 0; i < forward.rgb.size(); ++i) differing += std::abs(int(forward.rgb[i]) - int(backward.rgb[i])) > 8;
  EXPECT_EQ(differing, 0);
  for (const L& l : labels) {
    // Lit in the label's own hue.
    const Vec3 want = Vec3(l.c.r, l.c.g, l.c.b) / std::max({l.c.r, l.c.g, l.c.b});
    int own = Count(forward, l.at, {250, 60}, [&](Vec3 p) {
      float top = std::max({p.r, p.g, p.b});
      return top > 100 && glm::length(p / top - want) < 0.3f;
    });
    EXPECT_GT(own, 3) << l.text;
  }
}

// Drawn later is drawn over: a label over a label of the same page (one run), a panel over a label
// (a run of its own), a label over a panel.
TEST_F(UiRendererTest, LaterQuadsCoverEarlierOnes) {
  Picture pic = Shoot("interface-order", [](engine::Engine& e) {
    auto* canvas = Canvas(e);
    Label(e, canvas, {-450, 250}, "XXXX", 120, {1, 0, 0, 1});
    Label(e, canvas, {-450, 250}, "XXXX", 120, {0, 0, 1, 1});
    Label(e, canvas, {450, 250}, "XXXX", 120, {1, 1, 1, 1});
    Panel(e, canvas, {450 + 150, 250}, {300, 200}, {0, 1, 0, 1});
    Panel(e, canvas, {0, -250}, {900, 200}, {0, 0.6f, 0, 1});
    Label(e, canvas, {0, -250}, "XXXX", 120, {1, 1, 1, 1});
  });
  ASSERT_TRUE(pic.ok());
  auto red = [](Vec3 p) { return p.r > 120 && p.b < 80; };
  auto blue = [](Vec3 p) { return p.b > 120 && p.r < 80; };
  auto white = [](Vec3 p) { return p.r > 150 && p.g > 150 && p.b > 150; };
  EXPECT_EQ(Count(pic, {-450, 250}, {200, 60}, red), 0) << "the second label covers the first";
  EXPECT_GT(Count(pic, {-450, 250}, {200, 60}, blue), 10);
  EXPECT_GT(Count(pic, {450 - 100, 250}, {40, 60}, white), 3) << "the label's uncovered half";
  EXPECT_EQ(Count(pic, {450 + 100, 250}, {40, 60}, white), 0) << "the panel covers the label's right half";
  EXPECT_GT(Count(pic, {0, -250}, {200, 60}, white), 10) << "the label over the panel";
}

// Labels that change every frame (a clock, the speed) fill every text page, and the page asked for
// longest ago starts again: a label that was on it, hidden meanwhile and shown again, must be drawn
// again rather than from pixels another label now has.
TEST_F(UiRendererTest, ChangingLabelsDoNotSpoilTheOnesShownWithThem) {
  auto build = [](engine::Engine& e) {
    auto* canvas = Canvas(e);
    Label(e, canvas, {0, 300}, "STEADY 0123", 120, {1, 1, 1, 1});
    for (float y : {-120.f, -380.f}) Label(e, canvas, {0, y}, "0000000", 300, {1, 1, 0, 1})->size = {1900, 300};
  };
  auto hide = [](engine::Engine& e) {
    e.FindObject("STEADY 0123")->SetActive(e.time().frameCount < 3 || e.time().frameCount > 80);
  };
  auto churn = [hide](engine::Engine& e) {
    hide(e);
    int n = 0;
    e.ForEachObject([&](engine::GameObject* o) {
      if (auto* t = o->GetComponent<engine::Text>(); t && t->fontSize == 300)
        t->text = std::to_string(1000000 + e.time().frameCount * 2 + n++);
    });
  };
  Picture still = Shoot("labels-still", build, hide, 2), churned = Shoot("labels-churned", build, churn, 2);
  ASSERT_TRUE(still.ok() && churned.ok());
  int differing = 0, lit = 0;
  for (float x = -400; x <= 400; x += 2)
    for (float y = 250; y <= 350; y += 2) {
      Vec3 a = still.At({x, y}), b = churned.At({x, y});
      differing += glm::length(a - b) > 8;
      lit += a.r > 150;
    }
  EXPECT_GT(lit, 50);
  EXPECT_EQ(differing, 0);
  // And the changing labels show their last text, not some earlier one's pixels: both drawn.
  for (float y : {-120.f, -380.f})
    EXPECT_GT(Count(churned, {0, y}, {700, 100}, [](Vec3 p) { return p.r > 150 && p.b < 80; }), 20);
}

// A camera image follows its camera: the ground under the map camera turns from red to blue a few
// frames in, and the image must show blue by the end (the first picture drawn must not stay).
TEST_F(UiRendererTest, CameraImageFollowsItsCamera) {
  engine::MaterialPtr ground = engine::MakeMaterial("ground", {0.9f, 0.1f, 0.1f, 1}, "unlit");
  Picture pic = Shoot(
      "camera-image-follows",
      [ground](engine::Engine& e) {
        auto* plane = e.CreateObject("Ground");
        auto* r = plane->AddComponent<engine::MeshRenderer>();
        r->mesh = engine::Mesh::Plane(400, 400);
        r->material = ground;
        auto* cam = e.CreateObject("MapCam");
        cam->SetLocalPosition({0, 50, 0});
        cam->SetLocalEulerAngles({90, 0, 0});
        auto* c = cam->AddComponent<engine::Camera>();
        c->targetTexture = "minimap";
        c->orthographic = true;
        c->orthographicSize = 30;
        auto* canvas = Canvas(e);
        Panel(e, canvas, {-480, 0}, {800, 800}, {1, 1, 1, 1})->sprite = "rt:minimap";
      },
      [ground](engine::Engine& e) {
        if (e.time().frameCount == 5) ground->color = {0.1f, 0.1f, 0.9f, 1};
      });
  ASSERT_TRUE(pic.ok());
  Vec3 map = pic.At({-480, 0});
  EXPECT_GT(map.b, 150);
  EXPECT_LT(map.r, 80);
}

}  // namespace
