/*
 * Checks the main menu, its settings panel and the tutorial overlay by pressing buttons and
 * reading which objects are shown. The sound setting and the tutorial's completion are stored, so
 * tests load the menu scene again to see what a later visit makes of them. The sound manager is
 * added before the first load and still used after later ones, so it has to outlive scene changes,
 * whereas objects of a scene are looked up again after a load.
 */
#include <gtest/gtest.h>

#include "engine/store.h"
#include "game/menus/menu_page.h"
#include "game/menus/tutorialpage.h"
#include "page_support/page_fixture.h"

using game::GameEnums;
using game::PageType;

namespace {

class MenuTest : public pagetest::PageTest {
 protected:
  game::Sound_Manager* sm = nullptr;
  void SetUp() override {
    PageTest::SetUp();
    sm = AddSoundManager();
  }
};

TEST_F(MenuTest, FreshInstallPlaysNoMusicAndShowsMusicOff) {
  AddOrchestrator();
  Load("0_MenuScene");
  Frames(1);
  EXPECT_FALSE(sm->Sound_menu->isPlaying());
  EXPECT_EQ(Reports(PageType::Menu), 1);
  Press("menuPage.SettingsbtnClicked");
  EXPECT_FALSE(Shown("Canvas/MenuPage"));
  EXPECT_TRUE(Shown("Canvas/SettingsPage/SoundOffBtn"));
  EXPECT_FALSE(Shown("Canvas/SettingsPage/SoundOnBtn"));
  Press("menuPage.Settings_BackbtnClicked");
  EXPECT_TRUE(Shown("Canvas/MenuPage"));
  EXPECT_FALSE(Shown("Canvas/SettingsPage"));
}

TEST_F(MenuTest, MusicSettingIsStoredAndPlaysOnTheNextVisit) {
  Load("0_MenuScene");
  Frames(1);
  Press("menuPage.SettingsbtnClicked");
  Press("SettingsPage.SoundOffBtnClicked");
  EXPECT_EQ(GameEnums::Sound(), 1);
  EXPECT_TRUE(sm->Sound_menu->isPlaying()) << "music on plays at once";
  EXPECT_TRUE(Shown("Canvas/SettingsPage/SoundOnBtn"));

  // Back in the menu later: every other sound is stopped and the music starts again.
  Press("menuPage.Settings_BackbtnClicked");
  // Sets up the opposite of the wanted result, menu music silent and another sound playing, so
  // that both checks below depend on the load.
  sm->Sound_menu->Stop();
  sm->Sound_Win->Play();
  Load("0_MenuScene");
  EXPECT_FALSE(sm->Sound_Win->isPlaying());
  EXPECT_TRUE(sm->Sound_menu->isPlaying());

  // With music on the panel keeps its scene state (on button shown).
  Press("menuPage.SettingsbtnClicked");
  EXPECT_TRUE(Shown("Canvas/SettingsPage/SoundOnBtn"));
  Press("SettingsPage.SoundOnBtnClicked");
  EXPECT_EQ(GameEnums::Sound(), 0);
  EXPECT_FALSE(sm->Sound_menu->isPlaying());
  EXPECT_TRUE(Shown("Canvas/SettingsPage/SoundOffBtn"));
}

TEST_F(MenuTest, FirstElementStaysWhileTheOthersSlideIn) {
  Load("0_MenuScene");
  auto* title = Obj("Canvas/MenuPage/Title");
  auto* play = Obj("Canvas/MenuPage/PlayBtn");
  float titleX = title->localPosition().x;
  // The button starts 1500 to the left of its place and has to reach 0 within the 1.5 seconds run
  // here. The title is compared with its own starting x, as it must not move.
  EXPECT_FLOAT_EQ(play->localPosition().x, -1500);
  Frames(30);
  EXPECT_FLOAT_EQ(title->localPosition().x, titleX);
  Run(1);
  EXPECT_FLOAT_EQ(play->localPosition().x, 0);
}

TEST_F(MenuTest, PlayTwiceShowsLoadingOnceAndLoadsOnTheFirstTimer) {
  Load("0_MenuScene");
  Frames(1);
  double t0 = e.time().time;
  Press("menuPage.PlaybtnClicked");
  EXPECT_TRUE(Shown("Canvas/LoadingPage"));
  Run(1);
  Press("menuPage.PlaybtnClicked");
  RunUntil(t0, 2.95);
  EXPECT_EQ(e.activeSceneName(), "0_MenuScene");
  RunUntil(t0, 3.05);
  EXPECT_EQ(e.activeSceneName(), "0_LevelSelection");
  // The second press, a second after the first, would fall due at about 4 seconds. The two seconds
  // run from here pass that moment, and the unchanged count shows that no second load happens.
  int loads = e.scenesLoaded();
  Run(2);
  EXPECT_EQ(e.scenesLoaded(), loads);
}

TEST_F(MenuTest, AchievementsAndLeaderboardWithoutOrchestratorOnlyLog) {
  Load("0_MenuScene");
  Frames(1);
  Press("menuPage.AchievementBtnClicked");
  Press("menuPage.LeaderboardbtnClicked");
  EXPECT_TRUE(log.Contains("Achievements are not available"));
  EXPECT_TRUE(log.Contains("Leaderboard is not available"));
  EXPECT_EQ(e.activeSceneName(), "0_MenuScene");
}

class TutorialTest : public pagetest::PageTest {
 protected:
  bool Picture(int i) { return Shown("Canvas/TutorialPage/Picture" + std::to_string(i)); }
  bool Next() { return Shown("Canvas/TutorialPage/NextBtn"); }
  bool Continue() { return Shown("Canvas/TutorialPage/ContinueBtn"); }
};

TEST_F(TutorialTest, RunsInTwoVisitsAndCompletesForGood) {
  Load("0_MenuScene");
  auto* page = Obj("Canvas/TutorialPage");
  ASSERT_TRUE(page->activeSelf()) << "shown on the menu until completed";
  EXPECT_TRUE(Picture(0));
  EXPECT_TRUE(Continue());
  EXPECT_FALSE(Next());
  auto* pic0 = Obj("Canvas/TutorialPage/Picture0")->GetComponent<engine::Image>();
  Frames(5);
  // The picture fills by roughly a tenth a frame, so five frames give about half; the tolerance
  // leaves room for one frame more or less.
  EXPECT_NEAR(pic0->fillAmount, 0.5f, 0.11f);
  Frames(10);
  EXPECT_FLOAT_EQ(pic0->fillAmount, 1);

  Press("Tutorialpage.continuebtn");
  EXPECT_FALSE(page->activeSelf());
  // The first visit closes on picture 0 and leaves the key at 0; it turns 1 only when the second
  // visit is closed from the last picture.
  EXPECT_EQ(engine::Prefs::GetInt("help", 0), 0);

  Press("Tutorialpage.Show");
  EXPECT_FALSE(Picture(0));
  EXPECT_TRUE(Picture(1));
  EXPECT_TRUE(Next());
  EXPECT_FALSE(Continue());
  // Picture 1 plus three presses gives 4. The fourth press below brings the last picture, where
  // Next gives way to Continue.
  for (int i = 0; i < 3; ++i) Press("Tutorialpage.Nextbtn");
  EXPECT_TRUE(Picture(4));
  EXPECT_FALSE(Shown("Canvas/TutorialPage/CameraTutorial"));
  Press("Tutorialpage.Nextbtn");
  EXPECT_TRUE(Picture(5));
  EXPECT_FALSE(Picture(4));
  EXPECT_TRUE(Shown("Canvas/TutorialPage/CameraTutorial"));
  EXPECT_TRUE(Continue());
  EXPECT_FALSE(Next());

  Press("Tutorialpage.continuebtn");
  EXPECT_EQ(engine::Prefs::GetInt("help", 0), 1);
  EXPECT_FALSE(page->activeSelf());
  // Asks for activeSelf because Shown would be false anyway under the hidden page.
  EXPECT_FALSE(Obj("Canvas/TutorialPage/CameraTutorial")->activeSelf());

  // Completed: later showings do nothing, and the next menu no longer opens it.
  page->SetActive(true);
  EXPECT_TRUE(Picture(5));
  EXPECT_FALSE(Picture(1));
  Load("0_MenuScene");
  EXPECT_FALSE(Obj("Canvas/TutorialPage")->activeSelf());
  EXPECT_FALSE(Obj("Canvas/MenuPage/HelpBtn")->activeSelf());
}

TEST_F(TutorialTest, CompletionElsewhereOnTheSharedKeyEndsIt) {
  engine::Prefs::SetInt(game::Tutorialpage::Help, 1);  // as the play scene's help overlay stores it
  Load("0_MenuScene");
  auto* page = Obj("Canvas/TutorialPage");
  EXPECT_FALSE(page->activeSelf());
  page->SetActive(true);
  // The page object is active here, so the pictures stay hidden because of the stored key and not
  // because of their parent.
  for (int i = 0; i < 6; ++i) EXPECT_FALSE(Picture(i)) << i;
}

}  // namespace
