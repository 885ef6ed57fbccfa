// Modal pages hold the keyboard: the focus moves only among the topmost page's buttons, whatever is
// left uncovered around the page, and a pointer cannot reach past it either.
#include "frontend/focus_navigator.h"

#include <gtest/gtest.h>

#include "app/gallery.h"
#include "engine/engine.h"
#include "engine/ui.h"

namespace {

using app::gallery::Stage;

// Every button the focus can reach lies under the named page.
void ExpectFocusOnlyUnder(engine::Engine& e, const std::string& page) {
  frontend::FocusNavigator nav(e);
  auto buttons = nav.Reachable();
  ASSERT_FALSE(buttons.empty()) << page;
  for (auto* b : buttons) {
    std::string path = b->gameObject()->Path();
    EXPECT_NE(path.find(page), std::string::npos) << path << " is reachable behind " << page;
  }
}

// The first run's menu opens under the tutorial; the social button beside it stays out of reach (Tab
// used to land on it and Enter paid its reward).
TEST(ModalFocus, TheTutorialOverTheFirstMenuHoldsTheKeyboard) {
  engine::Engine e;
  app::gallery::PrepareEngine(e);
  Stage s(e);
  s.FirstRun().Press("WelcomeGiftPage.claimBtnClick");
  s.Until([&] { return e.activeSceneName() == "0_MenuScene"; }, 20, "the menu").Wait(1.5);
  ASSERT_FALSE(s.failed()) << s.failure();
  ASSERT_TRUE(e.FindObject("TutorialPage")->activeInHierarchy());
  ExpectFocusOnlyUnder(e, "TutorialPage");
  auto* social = e.FindObject("FacebookBtn");
  ASSERT_TRUE(social && social->activeInHierarchy());
  EXPECT_EQ(engine::ui::HitTest(e, social->GetComponent<engine::Button>()->CanvasPosition()), nullptr)
      << "a tap beside the tutorial reaches nothing";
}

TEST(ModalFocus, ThePausePageAndItsSettingsHoldTheKeyboardInTurn) {
  engine::Engine e;
  app::gallery::PrepareEngine(e);
  Stage s(e);
  s.Play(1).StartEngine().Press("GameManager.PausebtnClicked").Wait(0.5);
  ASSERT_FALSE(s.failed()) << s.failure();
  ExpectFocusOnlyUnder(e, "PausePage/Box");
  s.Press("PausePage.SettingsBtnClicked");
  ExpectFocusOnlyUnder(e, "PlaySettingsPage");
  s.Press("PausePage.SettingsBackBtnClicked");
  ExpectFocusOnlyUnder(e, "PausePage/Box");
}

}  // namespace
