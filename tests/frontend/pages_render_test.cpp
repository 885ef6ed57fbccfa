// The game's own pages drawn in a window: each shows something, and no two look alike.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/engine.h"
#include "engine/store.h"
#include "engine/ui.h"
#include "frontend/desktop.h"
#include "frontend/focus_navigator.h"
#include "scenes/scenes.h"
#include "picture.h"
#include "support/required_tool.h"

namespace {

using frontend_test::Picture;

TEST(PagesRenderTest, EachFrontEndPageIsDrawnAndDistinct) {
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  const std::pair<int, const char*> pages[] = {{scenes::kMenuScene, "page-menu"},
                                               {scenes::kLevelSelection, "page-level-selection"},
                                               {scenes::kUpgrade, "page-garage"},
                                               {scenes::kLevelComplete, "page-level-complete"},
                                               {scenes::kLevelFail, "page-level-fail"}};
  std::vector<Picture> shots;
  for (auto& [index, name] : pages) {
    // Each page gets its own engine, so nothing one page leaves behind can show in the next
    // picture.
    engine::Engine e;
    scenes::RegisterGameScenes(e);
    e.LoadScene(index);
    e.ApplyPendingLoad();
    frontend::DesktopOptions o = frontend_test::ShotOptions(name, 3);  // the slide-ins are over
    ASSERT_EQ(frontend::RunDesktop(e, o), 0) << name;
    shots.push_back(frontend_test::LoadPicture(o.screenshotPath));
    // This has to hold before the pairs are compared: MeanDifference answers 255 for an empty
    // picture, which would count as clearly distinct.
    ASSERT_TRUE(shots.back().ok()) << name;
    // More than 5 percent of the pixels must lie outside the most common colour group; a blank
    // window scores 0.
    EXPECT_GT(shots.back().Detail(), 0.05) << name;
  }
  // Starting j after i compares each pair once and no picture with itself: ten pairs for five
  // pages.
  for (size_t i = 0; i < shots.size(); ++i)
    for (size_t j = i + 1; j < shots.size(); ++j)
      EXPECT_GT(shots[i].MeanDifference(shots[j]), 2.0) << pages[i].second << " vs " << pages[j].second;
}

}  // namespace

// Tab on the menu: the first button gets the yellow focus frame.
TEST(PagesRenderTest, KeyboardFocusIsDrawnAroundItsButton) {
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  engine::Engine e;
  scenes::RegisterGameScenes(e);
  e.LoadScene(scenes::kMenuScene);
  e.ApplyPendingLoad();
  frontend::DesktopOptions o = frontend_test::ShotOptions("page-menu-focus", 3);
  o.perFrame = [&] {
    // Tab must go out on one frame only, as a second press would move the focus on to the next
    // button.
    if (e.time().frameCount != 150) return;
    SDL_Event ev{};
    ev.type = SDL_KEYDOWN;
    ev.key.keysym.sym = SDLK_TAB;
    SDL_PushEvent(&ev);
  };
  ASSERT_EQ(frontend::RunDesktop(e, o), 0);
  Picture shot = frontend_test::LoadPicture(o.screenshotPath);
  ASSERT_TRUE(shot.ok());
  // A new navigator on the same engine serves only to find the button that comes first in focus
  // order, the one a single Tab lands on.
  frontend::FocusNavigator nav(e);
  auto buttons = nav.Reachable();
  ASSERT_FALSE(buttons.empty());
  engine::Button* first = buttons.front();
  // The absolute value keeps the size positive when a button is mirrored by a negative scale.
  engine::Vec2 size = glm::abs(first->size * first->CanvasScale());
  // Samples 9 canvas units above the middle of the top edge: for a button 100 high, 59 above its
  // centre. Canvas y grows upwards.
  engine::Vec3 ring = shot.At(first->CanvasPosition() + engine::Vec2(0, size.y / 2 + 9));
  EXPECT_GT(ring.r, 200) << first->gameObject()->Path();
  EXPECT_GT(ring.g, 160);
  EXPECT_LT(ring.b, 90);  // 0..255
}
