// The gallery's pictures of the front end: the first run, the menu and its pages and pop-ups, the
// level selection, the garage, the results pages, the framework's sample scenes and the demo.
#include "app/gallery.h"

#include "engine/application.h"
#include "engine/engine.h"
#include "engine/pictures.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/callbacks_controller.h"
#include "game/promotion/promo_image.h"
#include "game/menus/level_selection.h"
#include "scenes/scenes.h"

namespace app::gallery {
namespace {

bool InScene(engine::Engine& e, const char* name) { return e.activeSceneName() == name; }

// Goes through the menu's own button. The scene's name is the sign that the load is done, and the
// extra 1.2 s lets the new page run before anything is pressed or pictured.
Stage& ToLevelSelection(Stage& s) {
  s.Menu().Press("menuPage.PlaybtnClicked");
  return s.Until([&s] { return InScene(s.engine(), "0_LevelSelection"); }, 6, "the level selection").Wait(1.2);
}

Stage& ToGarage(Stage& s) {
  // The argument picks level 1's icon and must equal the button's own text exactly. Press fails
  // the state if that icon is not shown.
  ToLevelSelection(s).Press("LevelSelection.LevelIconClicked", "1");
  return s.Until([&s] { return InScene(s.engine(), "0_Upgrade"); }, 6, "the garage").Wait(1.5);
}

// Shows a results page without a run. The level is set by hand because PrepareEngine leaves it at
// 0. The Do step only asks for the load, so the frames of the Wait carry it out and `seconds`
// includes the time it takes.
Stage& Results(Stage& s, int scene, double seconds) {
  return s.Menu().Do([scene](engine::Engine& e) {
    game::LevelSelection::levelToLoad = 1;
    e.LoadScene(scene);
  }).Wait(seconds);
}

// Level 1 driven by the autopilot to the level-complete page, so the page, the tiles and the replay
// have a rated run to show.
Stage& DrivenRun(Stage& s) {
  // Arriving at the page is the goal, so a run that ends anywhere else fails the state when the
  // 240 s are over.
  s.Play(1, 1).Drive(240, [&s] { return InScene(s.engine(), "0_LevelComplete"); }, "the level-complete page");
  return s.Wait(8);  // the counters, the credit and the replay button
}

// The Until comes first so that `seconds` counts from the play scene's arrival: replay-chase at 15
// and replay-roadside at 21 are two moments of the same kind of replay. Each state drives its run
// anew, as no engine is shared between states.
Stage& Replay(Stage& s, double seconds) {
  DrivenRun(s).Press("RunResultPanel.ReplayBtnClicked");
  return s.Until([&s] { return InScene(s.engine(), scenes::kPlaySceneName); }, 5, "the replay").Wait(seconds);
}

// The publisher's more-games pictures as if they had arrived from the network: three loud patterns,
// so a tint over them would show.
void MoreGamesArrived(engine::Engine& e) {
  auto* ad = game::AdManager::instance;
  // Without an ad manager nothing changes, and the steps after this go on.
  if (!ad) return;
  auto* pics = e.service<engine::Pictures>();
  // Headless, the engine may have no picture service yet. One is registered and then fetched
  // again, so both cases go on with the engine's own pointer.
  if (!pics) {
    e.SetService(std::make_shared<engine::Pictures>());
    pics = e.service<engine::Pictures>();
  }
  // The two lists run in parallel, link n belonging to picture n, so they are cleared and filled
  // together.
  ad->MgImgList.clear();
  ad->MgLinkToList.clear();
  for (int n = 0; n < 3; ++n) {
    auto img = std::make_shared<game::PromoImage>();
    img->name = "gallery/moregames" + std::to_string(n);
    img->width = img->height = 256;
    // Four bytes a pixel, 262144 in all. Sized before the picture below takes a pointer to the
    // data, as a later resize could move it.
    img->rgba.resize(256 * 256 * 4);
    for (int y = 0; y < 256; ++y)
      for (int x = 0; x < 256; ++x) {
        uint8_t* px = &img->rgba[size_t(y * 256 + x) * 4];
        // Squares of 32 pixels. At x = 40, y = 0 the sum is 1 + 0, which is odd, so the pixel
        // takes the second colour: for picture 0 that is 250, 220, 0, written at byte 160.
        const bool check = (x / 32 + y / 32) % 2;
        const uint8_t colours[3][2][3] = {{{250, 40, 40}, {250, 220, 0}}, {{30, 200, 70}, {255, 255, 255}},
                                           {{40, 90, 250}, {250, 130, 0}}};
        for (int c = 0; c < 3; ++c) px[c] = colours[n][check][c];
        px[3] = 255;
      }
    // Hands over the raw bytes together with the shared pointer that owns them, under a name that
    // differs for each n.
    pics->Set(img->name, engine::Picture{img->width, img->height, img->rgba.data(), img});
    ad->MgImgList.push_back(img);
    ad->MgLinkToList.push_back("https://example.com/game" + std::to_string(n));
  }
}

// Opens the controls page once the window is up (the desktop draws it; headless there is none).
void ShowControlsOnce(Stage& s) {
  // The flag lives inside the stored function and lasts from frame to frame, so the page is asked
  // for in the first rendered frame and not again in the later ones.
  s.EachFrame([shown = false](engine::Engine& e) mutable {
    if (!shown) e.app().ShowControls();
    shown = true;
  });
}

}  // namespace

// Names become file names, so they must differ from those in the other lists too, or one picture
// would replace another.
std::vector<State> FrontEndStates() {
  return {
      {"first-run-welcome-gift", [](Stage& s) { s.FirstRun().Wait(0.8); }},
      {"menu-tutorial", [](Stage& s) {
         // Menu's path written out, without the stored "help" value that Menu sets first.
         s.FirstRun().Press("WelcomeGiftPage.claimBtnClick")
             .Until([&s] { return InScene(s.engine(), "0_MenuScene"); }, 20, "the main menu").Wait(1.5);
       }},
      {"menu", [](Stage& s) { s.Menu(); }},
      {"menu-loading", [](Stage& s) { s.Menu().Press("menuPage.PlaybtnClicked").Wait(0.5); }},
      {"menu-settings", [](Stage& s) { s.Menu().Press("menuPage.SettingsbtnClicked").Wait(1.2); }},
      {"menu-controls-page", [](Stage& s) { ShowControlsOnce(s.Menu().Press("menuPage.SettingsbtnClicked").Wait(1.2)); }},
      {"menu-achievements", [](Stage& s) { s.Menu().Press("menuPage.AchievementBtnClicked").Wait(0.6); }},
      {"menu-leaderboard", [](Stage& s) { s.Menu().Press("menuPage.LeaderboardbtnClicked").Wait(0.6); }},
      {"menu-exit-prompt", [](Stage& s) { s.Menu().Key(engine::Key::Back).Wait(0.6); }},
      {"menu-rate-pop-up", [](Stage& s) { s.Menu().Press("RateBtnHandler.RateClicked").Wait(0.6); }},
      {"menu-rate-pop-up-4-stars",
       [](Stage& s) { s.Menu().Press("RateBtnHandler.RateClicked").Wait(0.6).Press("RatePage.StarClick", "4"); }},
      {"menu-share-pop-up", [](Stage& s) {
         // Opened by a direct call, not a button. The instance is used unchecked, which relies on
         // Menu having brought up the first scene; if Menu failed, Do skips this.
         s.Menu().Do([](engine::Engine&) { game::AdManager::instance->ShowSharePopUp(); }).Wait(0.6);
       }},
      {"menu-coins-added-pop-up", [](Stage& s) {
         s.Menu().Do([](engine::Engine&) {
           game::CallbacksController::instance->AddCoins(100, game::AdManager::RewardDescType::WatchVideo,
                                                         game::AdManager::RewardType::Coins);
         }).Wait(0.8);
       }},
      {"level-selection", [](Stage& s) { ToLevelSelection(s); }},
      {"garage", [](Stage& s) { ToGarage(s); }},
      {"garage-locked-truck", [](Stage& s) { ToGarage(s).Press("CarSelectionHandler.NextBtnClicked").Wait(1); }},
      {"level-complete", [](Stage& s) { Results(s, scenes::kLevelComplete, 8); }},
      {"level-complete-more-games", [](Stage& s) {
         s.Menu().Do(MoreGamesArrived).Do([](engine::Engine& e) {
           game::LevelSelection::levelToLoad = 1;
           e.LoadScene(scenes::kLevelComplete);
         }).Wait(8);
       }},
      {"level-fail", [](Stage& s) { Results(s, scenes::kLevelFail, 1.5); }},
      {"level-complete-run", [](Stage& s) { DrivenRun(s); }},
      {"level-selection-records", [](Stage& s) {
         // Same engine and store as the run just driven, so the level selection has that run's
         // record to show.
         DrivenRun(s).Do([](engine::Engine& e) { e.LoadScene("0_LevelSelection"); }).Wait(1.5);
       }},
      {"replay-chase", [](Stage& s) { Replay(s, 15); }},
      {"replay-roadside", [](Stage& s) { Replay(s, 21); }},
      {"sample-menu", [](Stage& s) { s.Scene("MenuSample").Wait(0.5); }},
      {"sample-level-selection", [](Stage& s) { s.Scene("LevelSelectionSample").Wait(0.5); }},
      {"sample-upgrade", [](Stage& s) { s.Scene("UpgradeSample").Wait(0.5); }},
      {"sample-in-game", [](Stage& s) { s.Scene("InGameSample").Wait(0.5); }},
      {"demo", [](Stage& s) { s.Scene("Demo").Wait(1); }},
  };
}

}  // namespace app::gallery
