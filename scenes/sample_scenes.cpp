// The framework's sample scenes: a menu exercising every service, and a chain of pages that report
// every page type (level selection, garage, play, level complete, pre-fail and level fail).
#include <string>

#include "engine/engine.h"
#include "game/core/sound_manager.h"
#include "game/promotion/menu_sample.h"
#include "game/promotion/sample_page.h"
#include "scenes/page_ui.h"
#include "scenes/promo_scenes.h"

namespace scenes {

using namespace page;
using engine::Vec2;
using game::PageType;

namespace {

// Common base of each sample scene: a canvas with a full-size background and a title. Callers add
// their pages to the returned canvas.
engine::GameObject* Background(engine::Engine& e, const std::string& title) {
  auto* canvas = MakeCanvas(e);
  MakeImage(canvas, "Background", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight}, {0.12f, 0.14f, 0.2f, 1});
  MakeText(canvas, "Title", title, {0, 440}, 72, {1400, 100}, kAccent);
  return canvas;
}

// Builds the menu from a table, so a new service needs only a new row: the button's name, place,
// handler name and click all follow from it.
void BuildMenuSample(engine::Engine& e) {
  auto* canvas = Background(e, "Framework sample menu");
  auto* menu = canvas->AddComponent<game::MenuSample>();
  menu->CoinsTxt = MakeText(canvas, "CoinsTxt", "", {700, 440}, 48, {400, 80});
  struct Btn {
    const char* name;
    const char* caption;
    // A pointer to a member function lets one click function serve every row; it needs the menu
    // object to be called on, which is why the click captures both.
    void (game::MenuSample::*fn)();
  };
  const Btn btns[] = {
      {"PlayClick", "Play", &game::MenuSample::PlayClick},
      {"WatchVideo", "Watch video", &game::MenuSample::WatchVideo},
      {"LBClick", "Leaderboard", &game::MenuSample::LBClick},
      {"ACHClick", "Achievements", &game::MenuSample::ACHClick},
      {"MoreGamesClick", "More games", &game::MenuSample::MoreGamesClick},
      {"FBLoginClick", "Facebook login", &game::MenuSample::FBLoginClick},
      {"FBShareClick", "Facebook share", &game::MenuSample::FBShareClick},
      {"SubmitScore", "Submit score", &game::MenuSample::SubmitScore},
      {"ShowAd", "Interstitial", &game::MenuSample::ShowAd},
      {"ShowRewardVideoAd", "Rewarded video", &game::MenuSample::ShowRewardVideoAd},
      {"ValidateNet1", "Validate network 1", &game::MenuSample::ValidateNet1},
      {"LoadNet1Ad", "Load network 1", &game::MenuSample::LoadNet1Ad},
      {"ShowNet1Ad", "Show network 1", &game::MenuSample::ShowNet1Ad},
      {"ShowNet1VideoAd", "Network 1 video", &game::MenuSample::ShowNet1VideoAd},
  };
  int i = 0;
  for (const auto& b : btns) {
    // Lays the buttons out in four columns, 400 apart, and rows 170 apart. Entry 5 has column 1
    // and row 1, so it lies at x = -200, y = 80. The integer division i / 4 gives the row; the 14
    // entries fill three rows and leave two in a fourth.
    const float x = -600.0f + 400.0f * (i % 4);
    const float y = 250.0f - 170.0f * (i / 4);
    // Copies the pointer out of the row, since the table is local to this builder and is gone by
    // the time a button is clicked.
    auto fn = b.fn;
    // The row's name gives both texts: "PlayClick" makes the button "PlayClickBtn" with the
    // handler name "MenuSample.PlayClick".
    MakeButton(canvas, std::string(b.name) + "Btn", b.caption, {x, y}, {360, 130}, kBlue,
               std::string("MenuSample.") + b.name, [menu, fn] { (menu->*fn)(); });
    ++i;
  }
}

// Makes a page as a group of its own under the parent, so that it can be switched on and off as a
// whole. It returns the component instead of the object, because callers go on to set fields and
// bind clicks to it. The new page is left active; callers that want it hidden switch it off.
game::SamplePage* Page(engine::GameObject* parent, const std::string& name, PageType type) {
  auto* page = MakeGroup(parent, name);
  auto* p = page->AddComponent<game::SamplePage>();
  p->pageType = type;
  p->CoinsTxt = MakeText(page, "CoinsTxt", "", {700, 440}, 48, {400, 80});
  return p;
}

// Adds a button that leaves for another scene through the page's GoTo. The name is copied into a
// string that the click function owns, and the same string is MakeButton's last argument, so both
// name the same target.
void Nav(game::SamplePage* p, const char* name, const char* caption, Vec2 pos, const char* scene) {
  std::string target = scene;
  MakeButton(p->gameObject(), name, caption, pos, {380, 130}, kBlue, "SamplePage.GoTo", [p, target] { p->GoTo(target); },
             target);
}

// First link of the chain after the menu: Next leads to the garage sample and Back to the menu.
void BuildLevelSelectionSample(engine::Engine& e) {
  auto* canvas = Background(e, "Level selection sample");
  auto* p = Page(canvas, "LevelSelectionSamplePage", PageType::LvlSelection);
  MakeButton(p->gameObject(), "WatchVideoBtn", "Watch video", {0, 100}, {380, 130}, kGreen, "SamplePage.WatchVideoClick",
             [p] { p->WatchVideoClick(); });
  Nav(p, "NextBtn", "Next", {250, -200}, kUpgradeSample);
  Nav(p, "BackBtn", "Back", {-250, -200}, kMenuSample);
}

// Middle link of the chain: its Play button leads on to the play sample and Back returns to level
// selection.
void BuildUpgradeSample(engine::Engine& e) {
  auto* canvas = Background(e, "Garage sample");
  auto* p = Page(canvas, "UpgradeSamplePage", PageType::Upgrade);
  MakeButton(p->gameObject(), "WatchVideoBtn", "Watch video", {0, 100}, {380, 130}, kGreen, "SamplePage.WatchVideoClick",
             [p] { p->WatchVideoClick(); });
  Nav(p, "NextBtn", "Play", {250, -200}, kInGameSample);
  Nav(p, "BackBtn", "Back", {-250, -200}, kLevelSelectionSample);
}

// Holds four pages on one canvas, of which only the play page starts active. Completing goes from
// play to level complete; failing goes from play to the pre-fail page and from there to level
// fail. The pages are built in reverse order of the flow, because a button's click function needs
// the object it will show.
void BuildInGameSample(engine::Engine& e) {
  auto* canvas = Background(e, "Play sample");
  auto* play = Page(canvas, "InGameSamplePage", PageType::InGame);

  auto* lc = Page(canvas, "LevelCompleteSamplePage", PageType::LC);
  lc->score = 1000;
  MakeText(lc->gameObject(), "Caption", "Level complete", {0, 200}, 64, {900, 100}, kGreen);
  Nav(lc, "MenuBtn", "Menu", {-250, -200}, kMenuSample);
  Nav(lc, "RetryBtn", "Play again", {250, -200}, kInGameSample);
  // Hidden only after its texts and buttons have been added, as are the other two result pages
  // below.
  lc->gameObject()->SetActive(false);

  auto* lf = Page(canvas, "LevelFailSamplePage", PageType::LF);
  MakeText(lf->gameObject(), "Caption", "Level failed", {0, 200}, 64, {900, 100}, kRed);
  Nav(lf, "MenuBtn", "Menu", {-250, -200}, kMenuSample);
  Nav(lf, "RetryBtn", "Retry", {250, -200}, kInGameSample);
  lf->gameObject()->SetActive(false);

  auto* pre = Page(canvas, "PreLevelFailSamplePage", PageType::PreLF);
  MakeText(pre->gameObject(), "Caption", "Out of time! Continue?", {0, 200}, 64, {900, 100}, kAccent);
  auto* preObj = pre->gameObject();
  auto* lfObj = lf->gameObject();
  // Declining the offer switches this page off before the fail page comes on, so the two are not
  // active together. The click captures the page objects by value as plain pointers; they belong
  // to the same scene as the button.
  MakeButton(preObj, "CloseBtn", "No thanks", {0, -200}, {380, 130}, kRed, "SamplePage.Close", [preObj, lfObj] {
    game::PlayButtonSound();
    preObj->SetActive(false);
    lfObj->SetActive(true);
  });
  preObj->SetActive(false);

  auto* lcObj = lc->gameObject();
  auto* playObj = play->gameObject();
  // Same hand-over as on the pre-fail page: play goes off first, then level complete comes on. No
  // scene is loaded here, whereas the retry buttons go through GoTo.
  MakeButton(playObj, "CompleteBtn", "Complete level", {-250, 0}, {420, 130}, kGreen, "SamplePage.Complete",
             [playObj, lcObj] {
               game::PlayButtonSound();
               playObj->SetActive(false);
               lcObj->SetActive(true);
             });
  // Failing shows the pre-fail page, not the fail page itself, which is reached only through "No
  // thanks".
  MakeButton(playObj, "FailBtn", "Fail level", {250, 0}, {420, 130}, kRed, "SamplePage.Fail", [playObj, preObj] {
    game::PlayButtonSound();
    playObj->SetActive(false);
    preObj->SetActive(true);
  });
}

}  // namespace

// The builders are private to this file, so this is how they are reached. Positions 7 to 10 follow
// the game's own 0 to 6 and must not collide with them.
void RegisterSampleScenes(engine::Engine& e) {
  e.RegisterScene(kMenuSample, kMenuSampleIndex, BuildMenuSample);
  e.RegisterScene(kLevelSelectionSample, kLevelSelectionSampleIndex, BuildLevelSelectionSample);
  e.RegisterScene(kUpgradeSample, kUpgradeSampleIndex, BuildUpgradeSample);
  e.RegisterScene(kInGameSample, kInGameSampleIndex, BuildInGameSample);
}

}  // namespace scenes
