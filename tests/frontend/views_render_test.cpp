// The play scene's views in a window, checked by their pixels: the coupled rig's size on the screen,
// the driver view (the cab and the road, not the sky), the mirrors' and the minimap's pictures.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <map>

#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "frontend/desktop.h"
#include "game/core/game_enums.h"
#include "game/level/game_manager.h"
#include "game/level/trailer_trigger.h"
#include "game/menus/level_selection.h"
#include "game/road/player_manager.h"
#include "picture.h"
#include "scenes/scenes.h"
#include "support/required_tool.h"

namespace {
using frontend_test::Picture;

struct Shot {
  std::string name;
  double at = 3;
  // Run at the start of each frame with the frame's number.
  std::function<void(engine::Engine&, int64_t)> perFrame;
};

Picture ShootLevel1(const Shot& shot) {
  game::GameEnums::ResetProcessState();
  game::LevelSelection::levelToLoad = 1;
  engine::Engine e;
  scenes::RegisterGameScenes(e);
  e.LoadScene(scenes::kPlaySceneName);
  e.ApplyPendingLoad();
  frontend::DesktopOptions o = frontend_test::ShotOptions(shot.name, shot.at);
  if (const char* w = std::getenv("TRUCK_SHOT_WIDTH")) {  // larger frames to look at by hand
    o.width = std::atoi(w);
    o.height = o.width * 9 / 16;
  }
  o.perFrame = [&] {
    int64_t f = e.time().frameCount;
    if (f == 2 && game::GameManager::instance->helpObj->activeSelf()) game::GameManager::instance->Help_ContinueBtnClicked();
    if (f == 3) e.controls().startEngine = true;
    if (shot.perFrame) shot.perFrame(e, f);
  };
  EXPECT_EQ(frontend::RunDesktop(e, o), 0) << shot.name;
  return frontend_test::LoadPicture(o.screenshotPath);
}

void Press(engine::Engine& e, const std::string& handler) {
  engine::Button* found = nullptr;
  e.ForEachObject([&](engine::GameObject* o) {
    auto* b = o->GetComponent<engine::Button>();
    if (!found && b && b->handler == handler && b->isActiveAndEnabled()) found = b;
  });
  ASSERT_NE(found, nullptr) << handler;
  found->Press();
}

void Couple(engine::Engine&) {
  auto* gm = game::GameManager::instance;
  game::TrailerTrigger::_instance->Couple(gm->myTruck->Find("CouplingPoint"));
}

// Rows of the frame where two pictures differ: the extent of what one of them left out.
std::pair<int, int> DifferingRows(const Picture& a, const Picture& b) {
  int first = -1, last = -1;
  for (int y = 0; y < a.height; ++y) {
    int n = 0;
    for (int x = 0; x < a.width; ++x) {
      size_t i = size_t(y * a.width + x) * 3;
      int d = std::abs(a.rgb[i] - b.rgb[i]) + std::abs(a.rgb[i + 1] - b.rgb[i + 1]) + std::abs(a.rgb[i + 2] - b.rgb[i + 2]);
      n += d > 40;
    }
    if (n >= 2) {
      if (first < 0) first = y;
      last = y;
    }
  }
  return {first, last};
}

bool HasPlayScene() {
  engine::Engine probe;
  scenes::RegisterGameScenes(probe);
  return probe.HasScene(scenes::kPlaySceneName);
}

#define REQUIRE_PLAY_WINDOW()                                                   \
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);           \
  if (!HasPlayScene()) GTEST_SKIP() << "no play scene in this build"

TEST(ViewsRenderTest, TheCoupledRigFillsAboutAThirdOfTheScreenHeight) {
  REQUIRE_PLAY_WINDOW();
  auto coupled = [](bool hideRig) {
    return [hideRig](engine::Engine& e, int64_t f) {
      if (f == 5) Couple(e);
      // The same frame with the truck and its trailer not drawn (they still drive, and the camera
      // framed them a second after coupling): what differs is the rig.
      if (hideRig && f == 150)
        for (auto* r : game::GameManager::instance->myTruck->GetComponentsInChildren<engine::MeshRenderer>(true))
          r->SetEnabled(false);
    };
  };
  Picture rig = ShootLevel1({"views-coupled", 4.5, coupled(false)});
  Picture empty = ShootLevel1({"views-coupled-no-rig", 4.5, coupled(true)});
  ASSERT_TRUE(rig.ok() && empty.ok());
  auto [top, bottom] = DifferingRows(rig, empty);
  ASSERT_GE(top, 0) << "the rig is not on the screen";
  double share = double(bottom - top + 1) / rig.height;
  EXPECT_GT(share, 0.25) << "rows " << top << ".." << bottom;
  EXPECT_LT(share, 0.5) << "rows " << top << ".." << bottom;
}

// Share of the pixels of a canvas rectangle that are near white, and how varied the rectangle is.
struct Region {
  double white = 0, detail = 0;
};
Region Look(const Picture& p, engine::Vec2 centre, engine::Vec2 size) {
  Region r;
  int n = 0;
  engine::Vec3 first = p.At(centre - size * 0.5f + engine::Vec2(2));
  for (float y = -0.45f; y <= 0.45f; y += 0.05f)
    for (float x = -0.45f; x <= 0.45f; x += 0.05f) {
      engine::Vec3 c = p.At(centre + engine::Vec2(x * size.x, y * size.y));
      r.white += c.r > 225 && c.g > 225 && c.b > 225;
      r.detail += glm::length(c - first) > 30;
      ++n;
    }
  r.white /= n;
  r.detail /= n;
  return r;
}

TEST(ViewsRenderTest, MirrorsAndMinimapShowTheirCamerasPictures) {
  REQUIRE_PLAY_WINDOW();
  // Where the pictures are on the canvas, read off the interface while the game runs.
  std::map<std::string, std::pair<engine::Vec2, engine::Vec2>> rects;
  const char* names[] = {"LeftMirrorImage", "RightMirrorImage", "Minimap", "TimerText"};
  Picture p = ShootLevel1({"views-mirrors-minimap", 2.5, [&](engine::Engine& e, int64_t f) {
                             if (f == 5) Couple(e);
                             if (f == 10) Press(e, "GameManager.MirrorBtnClicked");
                             if (f == 20)
                               for (const char* n : names)
                                 if (auto* o = e.FindObject(n))
                                   if (auto* el = o->GetComponent<engine::UIElement>())
                                     rects[n] = {el->CanvasPosition(), el->size * el->CanvasScale()};
                           }});
  ASSERT_TRUE(p.ok());
  ASSERT_EQ(rects.size(), std::size(names));
  for (const char* name : {"LeftMirrorImage", "RightMirrorImage", "Minimap"}) {
    SCOPED_TRACE(name);
    Region r = Look(p, rects[name].first, rects[name].second);
    EXPECT_LT(r.white, 0.2) << "a blank picture";
    EXPECT_GT(r.detail, 0.03) << "nothing drawn in it";
  }
  // The route to follow shows on the map: yellow along the road.
  auto [mapAt, mapSize] = rects["Minimap"];
  int route = 0, n = 0;
  for (float y = -0.45f; y <= 0.45f; y += 0.01f)
    for (float x = -0.45f; x <= 0.45f; x += 0.01f, ++n) {
      engine::Vec3 c = p.At(mapAt + engine::Vec2(x, y) * mapSize);
      route += c.r > 150 && c.g > 120 && c.b < 0.6f * c.g;
    }
  EXPECT_GT(double(route) / n, 0.005) << "no route on the minimap";
  // Nothing covers the countdown: the mirrors stand clear of its text.
  auto [timerAt, timerSize] = rects["TimerText"];
  for (const char* mirror : {"LeftMirrorImage", "RightMirrorImage"}) {
    auto [at, size] = rects[mirror];
    bool apart = std::abs(at.x - timerAt.x) * 2 >= size.x + timerSize.x ||
                 std::abs(at.y - timerAt.y) * 2 >= size.y + timerSize.y;
    EXPECT_TRUE(apart) << mirror << " covers the countdown";
  }
}

TEST(ViewsRenderTest, TheDriverViewShowsTheCabAndTheRoadNotTheSky) {
  REQUIRE_PLAY_WINDOW();
  Picture p = ShootLevel1({"views-driver", 3, [](engine::Engine& e, int64_t f) {
                             if (f == 5) Couple(e);
                             if (f == 90) e.input().TapKey(engine::Key::C);
                             if (f > 90) e.controls().steer = 0.5f;
                           }});
  ASSERT_TRUE(p.ok());
  // The lower half of the frame is cab and road; sky is blue-white.
  int sky = 0, n = 0;
  for (int y = p.height / 2; y < p.height; y += 3)
    for (int x = 0; x < p.width; x += 3) {
      const unsigned char* c = &p.rgb[size_t(y * p.width + x) * 3];
      sky += c[2] > 170 && c[2] > c[0] + 25 && c[2] >= c[1];
      ++n;
    }
  EXPECT_LT(double(sky) / n, 0.1) << "the view looks at the sky";
  // The cab's dark dashboard and wheel fill much of the lowest third.
  int dark = 0, m = 0;
  for (int y = p.height * 2 / 3; y < p.height; y += 3)
    for (int x = 0; x < p.width; x += 3, ++m) {
      const unsigned char* c = &p.rgb[size_t(y * p.width + x) * 3];
      dark += c[0] < 70 && c[1] < 70 && c[2] < 70;
    }
  EXPECT_GT(double(dark) / m, 0.3) << "no cab in front of the driver";
}

}  // namespace
