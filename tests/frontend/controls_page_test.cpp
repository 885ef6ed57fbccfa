// The controls page in a window: opened from the menu's settings panel, a key rebound by clicking its
// button and pressing the new key, saved to the controls file at once.
#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>

#include "engine/engine.h"
#include "engine/ui.h"
#include "frontend/control_bindings.h"
#include "frontend/controls_page.h"
#include "frontend/desktop.h"
#include "picture.h"
#include "scenes/scenes.h"
#include "support/required_tool.h"

namespace {

// A missing object and one hidden by itself or by an inactive parent both give null, so a single
// null check covers every way the button can be off the screen.
engine::Button* ButtonAt(engine::Engine& e, const char* path) {
  auto* o = e.FindObject(path);
  return o && o->activeInHierarchy() ? o->GetComponent<engine::Button>() : nullptr;
}

TEST(ControlsPageTest, OpenedFromSettingsRebindsAndSaves) {
  TRUCK_REQUIRE(frontend::DisplayAvailable(), testsupport::kDisplay);
  std::string file = frontend_test::ArtifactDir() + "/controls-page/controls.json";
  // A file left by an earlier run would satisfy the final check by itself, so its folder goes
  // first; remove_all accepts a folder that does not exist.
  std::filesystem::remove_all(std::filesystem::path(file).parent_path());
  engine::Engine e;
  scenes::RegisterGameScenes(e);
  e.LoadScene(scenes::kMenuScene);
  e.ApplyPendingLoad();
  // The panel is switched on directly, before the run, because ButtonAt at frame 5 rejects a
  // button whose parents are inactive.
  e.FindObject("Canvas/SettingsPage")->SetActive(true);
  bool opened = false;
  frontend::DesktopOptions o = frontend_test::ShotOptions("controls-page", 1.0);
  o.controlsPath = file;
  o.perFrame = [&] {
    // The steps sit on separate frames and depend on their order: the page must exist before its
    // horn button is pressed, and that press must come before the J key is sent.
    switch (e.time().frameCount) {
      case 5:
        // A failed ASSERT here leaves only the callback, not the test, and the run goes on; that
        // is why the result is also kept in opened and checked after RunDesktop.
        ASSERT_NE(ButtonAt(e, "Canvas/SettingsPage/ControlsBtn"), nullptr);
        ButtonAt(e, "Canvas/SettingsPage/ControlsBtn")->Press();
        break;
      case 10:
        opened = e.FindObject(frontend::ControlsPage::kObjectName) != nullptr;
        ASSERT_TRUE(opened);
        e.FindObject("DesktopControlsPage/Box/Key_horn")->GetComponent<engine::Button>()->Press();
        break;
      case 12: {
        SDL_Event ev{};
        ev.type = SDL_KEYDOWN;
        ev.key.keysym.sym = SDLK_j;
        SDL_PushEvent(&ev);
        break;
      }
      default:
        break;
    }
  };
  ASSERT_EQ(frontend::RunDesktop(e, o), 0);
  EXPECT_TRUE(opened);
  frontend::ControlBindings saved;
  // Fresh bindings are filled from the file, so the check sees what reached the disk and not what
  // the running page held in memory.
  saved.Load(file);
  EXPECT_EQ(saved.ActionFor("J"), frontend::Action::Horn);
  auto* label = e.FindObject("DesktopControlsPage/Box/Key_horn/Text")->GetComponent<engine::Text>();
  EXPECT_EQ(label->text, "J  /  H");
  EXPECT_GT(frontend_test::LoadPicture(o.screenshotPath).Detail(), 0.05);
  // Every button of the page lies inside its panel.
  auto* box = e.FindObject("DesktopControlsPage/Box")->GetComponent<engine::Image>();
  engine::Vec2 lo = box->CanvasPosition() - box->size / 2.f, hi = box->CanvasPosition() + box->size / 2.f;
  int buttons = 0;
  // The rfind from position 0 is a starts-with test, so only buttons under the page are measured;
  // positions are centres, hence the half sizes.
  e.ForEachObject([&](engine::GameObject* obj) {
    auto* b = obj->GetComponent<engine::Button>();
    if (!b || obj->Path().rfind("DesktopControlsPage/", 0) != 0) return;
    ++buttons;
    engine::Vec2 c = b->CanvasPosition(), half = b->size / 2.f;
    EXPECT_TRUE(c.x - half.x >= lo.x && c.y - half.y >= lo.y && c.x + half.x <= hi.x && c.y + half.y <= hi.y)
        << obj->Path() << " sticks out of the panel";
  });
  // Without a minimum count the loop would pass even if it matched no button at all.
  EXPECT_GE(buttons, 15);
}

}  // namespace
