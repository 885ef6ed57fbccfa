// "0_MenuScene": the main menu with its settings panel and the tutorial.
#include <string>

#include "engine/engine.h"
#include "engine/store.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/menus/full_screen_controller.h"
#include "game/menus/menu_page.h"
#include "game/menus/random_store_btns_tweener.h"
#include "game/menus/settings_page.h"
#include "game/menus/tutorialpage.h"
#include "scenes/front_end_scenes.h"
#include "scenes/menu_backdrop.h"
#include "scenes/page_ui.h"
#include "scenes/promo_scenes.h"
#include "scenes/settings_panel.h"

namespace scenes {

using namespace page;
using engine::Vec2;

namespace {

// Builds the page with all six pictures switched off and passes them to the Tutorialpage component
// in reading order. The saved Help value then decides whether the page starts open.
void BuildTutorial(engine::GameObject* canvas) {
  auto* panel = MakeImage(canvas, "TutorialPage", {0, 0}, {1500, 900}, kPanel, "panel")->gameObject();
  auto* tut = panel->AddComponent<game::Tutorialpage>();
  panel->AddComponent<engine::ModalPage>();  // the menu behind waits until the tutorial is closed
  const char* captions[6] = {"Welcome, driver! Deliver the cargo before the clock runs out.",
                             "Start the engine, then use throttle and brake to drive.",
                             "Back under the trailer to couple it.",
                             "Follow the route on the minimap; stop at pumps when fuel runs low.",
                             "Crashes damage the truck: drive carefully through traffic.",
                             "Switch the camera to see the road from the cab."};
  for (int i = 0; i < 6; ++i) {
    auto* img = MakeImage(panel, "Picture" + std::to_string(i), {0, 60}, {1300, 620}, kGrey,
                          "tutorial_" + std::to_string(i));
    // With a horizontal fill, 0 shows nothing of the picture and 1 shows all of it, so raising
    // fillAmount wipes the picture in sideways.
    img->fillMethod = engine::FillMethod::Horizontal;
    img->fillAmount = i < 5 ? 0.0f : 1.0f;  // pictures 0..4 are revealed; the last one is not
    MakeText(img->gameObject(), "Caption", captions[i], {0, -260}, 40, {1250, 80});
    img->gameObject()->SetActive(false);
    tut->tutorialimage.push_back(img);
  }
  auto* next = MakeButton(panel, "NextBtn", "Next", {520, -370}, {300, 110}, kBlue, "Tutorialpage.Nextbtn",
                          [tut] { tut->Nextbtn(); });
  // Occupies exactly the same place as Next, so the two are meant to be shown in turn; the
  // component receives both objects for that.
  auto* cont = MakeButton(panel, "ContinueBtn", "Continue", {520, -370}, {300, 110}, kGreen,
                          "Tutorialpage.continuebtn", [tut] { tut->continuebtn(); });
  auto* caption = MakeText(panel, "CameraTutorial", "Tap the camera button to change the view", {-200, -370}, 40,
                           {900, 80}, kAccent);
  caption->gameObject()->SetActive(false);
  tut->nextbtn = next->gameObject();
  tut->contnubtn = cont->gameObject();
  tut->cameratutorial = caption;
  // Shown at every menu visit until the tutorial has been completed once.
  panel->SetActive(engine::Prefs::GetInt(game::Tutorialpage::Help, 0) == 0);
}

// The game's logo: a plate with an amber edge, a truck's silhouette and the name in two weights.
engine::GameObject* BuildLogo(engine::GameObject* panel) {
  auto* logo = MakeGroup(panel, "Title", {0, 360});
  // The edge is a larger plate behind the dark one: 1180 by 250 against 1164 by 234 leaves an
  // 8-unit amber border all round. The pieces are drawn in the order they are made, so this one
  // has to come first.
  MakeImage(logo, "Edge", {0, 0}, {1180, 250}, kAccent, "panel")->raycastTarget = false;
  MakeImage(logo, "Plate", {0, 0}, {1164, 234}, kPanel, "panel")->raycastTarget = false;
  auto* road = MakeImage(logo, "Road", {0, -92}, {1100, 12}, engine::style::kNeutral, "");
  road->raycastTarget = false;
  // Eight dashes centred from x -490 to 490, which keeps them inside the 1100-unit road strip.
  for (int i = 0; i < 8; ++i) MakeImage(logo, "Dash", {-490.f + 140.f * float(i), -92}, {60, 4}, kAccent, "")->raycastTarget = false;
  MakeImage(logo, "Truck", {-420, -10}, {230, 154}, kAccent, "truck")->raycastTarget = false;
  MakeText(logo, "Name", "TRUCK CARGO", {110, 28}, engine::style::kFontBrand, {820, 120}, kAccent);
  MakeText(logo, "Subtitle", "DRIVER", {110, -56}, engine::style::kFontTitle - 8, {820, 70}, kWhite);
  return logo;
}

}  // namespace

// Puts the 3D backdrop in place first, then the canvas and its pages, and finally hands the
// finished objects to the menu controller. Pages made later are drawn over earlier ones, so the
// settings panel, tutorial and loading panel follow the main buttons.
void BuildMenuScene(engine::Engine& e) {
  e.CreateObject("FullScreen")->AddComponent<game::FullScreenController>();
  BuildMenuBackdrop(e);
  auto* canvas = MakeCanvas(e);
  // A soft shade at the foot of the screen, so the buttons stand out from the 3D scene behind them.
  MakeImage(canvas, "Background", {0, -380}, {engine::kCanvasWidth, 320}, {0.02f, 0.03f, 0.05f, 0.35f}, "")
      ->raycastTarget = false;

  // The controller lives on its own object, outside the panel it receives as MenuPage, so hiding
  // that panel does not switch the controller off.
  auto* controller = e.CreateObject("MenuController");
  auto* menu = controller->AddComponent<game::menuPage>();
  auto* panel = MakeGroup(canvas, "MenuPage");
  auto* title = BuildLogo(panel);
  auto* play = MakeButton(panel, "PlayBtn", "Play", {0, 60}, {460, 160}, kGreen, "menuPage.PlaybtnClicked",
                          [menu] { menu->PlaybtnClicked(); });
  auto* settings = MakeButton(panel, "SettingsBtn", "Settings", {0, -140}, {400, 120}, kBlue,
                              "menuPage.SettingsbtnClicked", [menu] { menu->SettingsbtnClicked(); });
  // Positions inside this group are relative to it: the buttons at 140, 0 and -140 form one
  // column, with the last place taken by the more-games button added further down.
  auto* side = MakeGroup(panel, "SideBtns", {740, -300});
  auto* ach = MakeButton(side, "AchievementsBtn", "Achievements", {0, 140}, {360, 100}, kGrey,
                         "menuPage.AchievementBtnClicked", [menu] { menu->AchievementBtnClicked(); });
  auto* lb = MakeButton(side, "LeaderboardBtn", "Leaderboard", {0, 0}, {360, 100}, kGrey,
                        "menuPage.LeaderboardbtnClicked", [menu] { menu->LeaderboardbtnClicked(); });
  auto* pulse = side->AddComponent<game::RandomStoreBtnsTweener>();
  pulse->obj = {ach->gameObject(), lb->gameObject()};
  pulse->scalVal = 1.08f;
  pulse->timeToScale = 0.6f;
  pulse->looptype = engine::LoopType::PingPong;

  // The settings panel is built by shared code, so the menu supplies what its Back button does.
  // These options must be filled in before BuildSettingsPanel is called.
  SettingsPanelOptions so;
  so.backHandler = "menuPage.Settings_BackbtnClicked";
  so.back = [menu] { menu->Settings_BackbtnClicked(); };
  auto* settingsPanel = BuildSettingsPanel(canvas, so);
  BuildTutorial(canvas);
  // BuildTutorial returns nothing, so the page is looked up by name, and the string must match the
  // one used there. Once the tutorial has been completed the page is already inactive when this
  // lookup runs.
  auto* tutorial = canvas->Find("TutorialPage");
  auto* help = MakeButton(panel, "HelpBtn", "How to play", {-740, -300}, {360, 100}, kGrey, "Tutorialpage.Show",
                          [tutorial] {
                            // Opening the page has no controller method behind it, so the lambda
                            // plays the click sound itself.
                            game::PlayButtonSound();
                            tutorial->SetActive(true);
                          });
  // Reads the same saved value as BuildTutorial: 0 leaves both the page and this button visible,
  // and anything else hides both.
  if (engine::Prefs::GetInt(game::Tutorialpage::Help, 0) != 0) help->gameObject()->SetActive(false);

  // Promotion: the rate button, the social follow panel, the more-games page and the studio's pages
  // (scenes/promo_elements.cpp).
  AddRateButton(panel, {-760, -160});
  AddSocialPanel(panel, {760, 220});
  AddMoreGamesButton(side, {0, -140});
  AddSocialLinks(panel, {-540, -460});

  menu->MenuPage = panel;
  menu->Settingspage = settingsPanel;
  // Made after the settings panel and the tutorial so that it covers them too while a scene loads.
  menu->loadingpage = MakeLoadingPanel(canvas);
  // The side group is listed as a whole, so its buttons move together and keep their spacing. The
  // settings panel and the tutorial are not part of this list.
  menu->ObjToTween = {title, play->gameObject(), settings->gameObject(), side, help->gameObject()};
}

}  // namespace scenes
