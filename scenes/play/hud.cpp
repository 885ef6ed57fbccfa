// The play scene's HUD under its Canvas: countdown, gauges, engine start, driving controls, the HUD
// buttons and every page that opens over the game, bound to their controllers.
#include <string>
#include <type_traits>
#include <vector>

#include "engine/animator.h"
#include "game/core/sound_manager.h"
#include "game/level/damage_controller.h"
#include "game/level/driving_hints.h"
#include "game/level/engine_switch.h"
#include "game/level/on_screen_controls.h"
#include "game/level/speedometer.h"
#include "game/road/driver_view_layout.h"
#include "game/level/wiper_blades.h"
#include "game/level/fuel_manager.h"
#include "game/level/game_manager.h"
#include "game/level/hotel_manager.h"
#include "game/level/pause_page.h"
#include "game/level/police_check_manager.h"
#include "game/level/restaurant_manager.h"
#include "game/menus/button_high_light_script.h"
#include "game/results/pre_level_fail.h"
#include "game/road/minimap_pointer.h"
#include "kit/chase_camera.h"
#include "kit/dashboard_button.h"
#include "kit/gear_lever.h"
#include "scenes/page_ui.h"
#include "scenes/settings_panel.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"

namespace scenes::play {
namespace {

namespace style = engine::style;
// Window edges the HUD keeps to (engine::Anchor).
const Vec2 kTop(0, 1), kBottom(0, -1), kLeft(-1, 0), kRight(1, 0);
// Signs follow the layout's own axes, x growing to the right and y upward from the screen's
// centre. A corner sets both, so what is anchored there is tied to two edges at once.
const Vec2 kTopLeft(-1, 1), kTopRight(1, 1), kBottomLeft(-1, -1), kBottomRight(1, -1);
constexpr Color kGreen = style::kGood;
constexpr Color kRed = style::kBad;
constexpr Color kGrey = style::kNeutral;

// An opaque panel with the style's corners.
GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size) {
  // The object is returned rather than the image, since callers use the box as the parent of a
  // page's contents.
  auto* img = ImageEl(name, parent, pos, size, style::kPanel);
  img->cornerRadius = style::kRadiusPanel;
  return img->gameObject();
}

// A HUD button whose action is run by a kit::DashboardButton on the same object. The kind decides
// what a press does and what the handler is called; icon, caption and plate only change the look.
// The button is returned so the caller can hide it or hand it to a controller.
engine::Button* Dash(GameObject* parent, const std::string& name, Vec2 pos, Vec2 size, const char* icon,
                     const std::string& caption, kit::DashboardButtonType kind, Color plate = style::kHudButton) {
  auto* b = IconButtonEl(name, parent, pos, size, icon, caption, plate);
  auto* dash = b->gameObject()->AddComponent<kit::DashboardButton>();
  dash->buttonType = kind;
  // The kit knows no game sounds: the click is the scene's, except where the action clicks itself
  // (the engine-start hook; the view controller's camera change).
  const bool click = kind != kit::DashboardButtonType::Start && kind != kit::DashboardButtonType::ChangeCamera;
  // Bound here rather than when the button first shows, so buttons of hidden panels are named too.
  b->Bind("DashboardButton.OnClicked", [dash, click] {
    // The flag is worked out once and captured by value, because the handler runs long after Dash
    // has returned. The sound is asked for before the action.
    if (click) game::PlayButtonSound();
    dash->OnClicked();
  }, kit::DashboardButtonTypeName(kind));
  return b;
}

// A page: full-screen dimmer with a centred panel.
GameObject* Page(const std::string& name, GameObject* canvas, const std::string& title) {
  // Positions are measured from the centre of a 1920 by 1080 layout, so a panel of that size at
  // zero covers it. The page is returned still active: each builder fills it first and switches it
  // off itself.
  auto* page = Panel(name, canvas, Vec2(0), Vec2(1920, 1080), style::kShade);
  page->AddComponent<engine::ModalPage>();
  // The name is a contract: the page builders get at this panel with Find("Box") to add their own
  // contents. The title below spans y 230 to 310 in a box whose top edge is at 340, which leaves
  // the middle and bottom free for them.
  auto* box = Box("Box", page, Vec2(0), Vec2(1000, 680));
  TextEl("Title", box, Vec2(0, 270), Vec2(900, 80), title, style::kFontTitle, style::kAccent);
  return page;
}

// The manager goes on the controllers object and not on the page, so switching the page off does
// not switch off the object that carries it. The page has two states under one box, the question
// and the filling, each with its own parent so that one SetActive swaps a whole state.
void BuildFuelPage(game::GameManager* gm, GameObject* canvas, GameObject* controllers) {
  auto* fm = controllers->AddComponent<game::FuelManager>();
  auto* page = Page("NoFuel", canvas, "PETROL PUMP");
  auto* box = page->Find("Box");
  auto* prompt = Obj("FuelPrompt", box);
  TextEl("Question", prompt, Vec2(0, 120), Vec2(900, 60), "Fill up the tank?", 44);
  fm->fuelCostText = TextEl("FuelCost", prompt, Vec2(0, 20), Vec2(400, 80), "$0", 64);
  ButtonEl("YesBtn", prompt, Vec2(-200, -180), Vec2(300, 110), "YES", kGreen)
      ->Bind("FuelManager.FillFuel_yesBtnClicked", [fm] { fm->FillFuel_yesBtnClicked(); });
  ButtonEl("CancelBtn", prompt, Vec2(200, -180), Vec2(300, 110), "CANCEL", kRed)
      ->Bind("FuelManager.CancelBtnClicked", [fm] { fm->CancelBtnClicked(); });
  auto* filling = Obj("FuelFilling", box);
  TextEl("Filling", filling, Vec2(0, 120), Vec2(900, 60), "Filling the tank...", 44);
  // The range is the same 0 to 62 as the FuelGauge slider that BuildHud makes, so one fuel value
  // fills the same share of both bars. Change the two together. This one starts empty, the gauge
  // starts full.
  fm->FuelFillingImg = SliderEl("FuelFillingBar", filling, Vec2(0, 0), Vec2(700, 50), 0, 62, 0);
  fm->tankFulltext = TextEl("TankFullText", filling, Vec2(0, -80), Vec2(700, 60), "Tank is full!", 44);
  // Hidden on its own as well as through its parent: showing the filling state alone brings up the
  // bar, and this line and the close button need their own SetActive.
  fm->tankFulltext->gameObject()->SetActive(false);
  auto* close = ButtonEl("CloseBtn", filling, Vec2(0, -200), Vec2(300, 110), "CLOSE", kGreen);
  close->Bind("FuelManager.FillFuel_CloseBtnClicked", [fm] { fm->FillFuel_CloseBtnClicked(); });
  close->gameObject()->SetActive(false);
  // With this off and the prompt left on, switching the page on shows the question first.
  filling->SetActive(false);
  page->SetActive(false);
  fm->NoFuelObj = page;
  fm->fuelPromptObj = prompt;
  fm->fuelFillingObj = filling;
  fm->closeBtn = close->gameObject();
  fm->FullTankCost = 100;
  // The same page is known to the fuel manager and to the game manager. BuildHud later reads this
  // field for the driving hints' list, so it has to be set by then.
  gm->NoFuelObj = page;
}

// Restaurant and hotel pages share their shape.
template <class M>
GameObject* RestPage(GameObject* canvas, const std::string& name, const std::string& title, const std::string& ask,
                     const std::string& busy, const std::string& cls, const std::string& accept,
                     std::vector<int> prices) {
  // Builds one layout for two manager classes whose fields and handlers have different names; the
  // constexpr branches below join the two. Any M other than RestaurantManager takes the hotel's
  // branch, so a third class would compile only if it had the hotel's member names.
  auto* page = Page(name, canvas, title);
  auto* box = page->Find("Box");
  // Unlike the fuel and damage managers, this one lives on the page itself, so it is on an
  // inactive object until the page is opened.
  auto* mgr = page->AddComponent<M>();
  auto* prompt = Obj("Prompt", box);
  TextEl("Question", prompt, Vec2(0, 120), Vec2(900, 60), ask, 44);
  auto* price = TextEl("Price", prompt, Vec2(0, 20), Vec2(400, 80), "$0", 64);
  ButtonEl("AcceptBtn", prompt, Vec2(-200, -180), Vec2(300, 110), "YES", kGreen)
      ->Bind(cls + "." + accept, [mgr, accept] {
        // The accept string only names the handler; the method called is picked here by type at
        // compile time. The two must be kept in step by hand: the restaurant passes
        // "TakeFoodBtnClicked" and gets the name RestaurantManager.TakeFoodBtnClicked for the call
        // in this branch.
        if constexpr (std::is_same_v<M, game::RestaurantManager>) mgr->TakeFoodBtnClicked();
        else mgr->TakeSleepBtnClicked();
      });
  ButtonEl("CancelBtn", prompt, Vec2(200, -180), Vec2(300, 110), "NO", kRed)
      ->Bind(cls + ".CancelBtnClicked", [mgr] { mgr->CancelBtnClicked(); });
  auto* progress = Obj("Progress", box);
  TextEl("Busy", progress, Vec2(0, 120), Vec2(900, 60), busy, 44);
  auto* bar = SliderEl("FillBar", progress, Vec2(0, 0), Vec2(700, 50), 0, 100, 0);
  auto* close = ButtonEl("CloseBtn", progress, Vec2(0, -200), Vec2(300, 110), "CLOSE", kGreen);
  close->Bind(cls + ".CloseBtnClicked", [mgr] { mgr->CloseBtnClicked(); });
  close->gameObject()->SetActive(false);
  progress->SetActive(false);
  if constexpr (std::is_same_v<M, game::RestaurantManager>) {
    // The list came in by value and is not used again, so it can be moved. Only one of the two
    // branches is compiled for a given M, so it is moved once.
    mgr->foodCost = std::move(prices);
    mgr->foodCosttext = price;
    mgr->CloseBtn = close->gameObject();
    mgr->EatingFoodObj = progress;
    mgr->foodFillBar = bar;
    mgr->foodPromptObj = prompt;
  } else {
    mgr->hotelRoomCost = std::move(prices);
    mgr->HotelRoomCosttext = price;
    mgr->CloseBtn = close->gameObject();
    mgr->HotelObj = progress;
    mgr->sleepFillBar = bar;
    mgr->HotelSleepPrompt = prompt;
  }
  // The children keep their own states under the inactive page, prompt on and progress off, so it
  // opens on the question.
  page->SetActive(false);
  return page;
}

// A check cannot be refused, so there is no prompt and no cancel button: the page holds a bar and
// a continue button that starts hidden. The manager gets both and sits on the page.
GameObject* PolicePage(GameObject* canvas) {
  auto* page = Page("PoliceCheck", canvas, "POLICE CHECK");
  auto* box = page->Find("Box");
  auto* pc = page->AddComponent<game::PoliceCheckManager>();
  TextEl("Info", box, Vec2(0, 120), Vec2(900, 60), "Checking your papers and load...", 40);
  pc->policeCheckFillBar = SliderEl("FillBar", box, Vec2(0, 0), Vec2(700, 50), 0, 100, 0);
  auto* cont = ButtonEl("ContinueBtn", box, Vec2(0, -200), Vec2(340, 110), "CONTINUE", kGreen);
  cont->Bind("PoliceCheckManager.ContinueBtnClicked", [pc] { pc->ContinueBtnClicked(); });
  cont->gameObject()->SetActive(false);
  pc->continueBtn = cont->gameObject();
  page->SetActive(false);
  return page;
}

// Takes the HUD's health bar as well as building the page, since the damage controller is given
// both. The page is not returned; BuildHud finds it again by its name, "Damage".
void BuildDamagePage(GameObject* canvas, GameObject* controllers, engine::Slider* health) {
  auto* dmg = controllers->AddComponent<game::DamageController>();
  auto* page = Page("Damage", canvas, "TRUCK DAMAGED");
  auto* box = page->Find("Box");
  auto* prompt = Obj("DamagePrompt", box);
  TextEl("Question", prompt, Vec2(0, 100), Vec2(900, 60), "Repair the truck?", 44);
  ButtonEl("RepairBtn", prompt, Vec2(-200, -150), Vec2(300, 110), "REPAIR", kGreen)
      ->Bind("DamageController.Damage_ContinueBtnclicked", [dmg] { dmg->Damage_ContinueBtnclicked(); });
  ButtonEl("GiveUpBtn", prompt, Vec2(200, -150), Vec2(300, 110), "GIVE UP", kRed)
      ->Bind("DamageController.CancelBtnClicked", [dmg] { dmg->CancelBtnClicked(); });
  auto* repairing = Obj("Repairing", box);
  TextEl("Busy", repairing, Vec2(0, 120), Vec2(900, 60), "Repairing...", 44);
  // Uses the same 0 to 10 scale as the health bar and totalDamage, but starts empty.
  dmg->repairSlider = SliderEl("RepairBar", repairing, Vec2(0, 0), Vec2(700, 50), 0, 10, 0);
  auto* ok = ButtonEl("OkayBtn", repairing, Vec2(0, -200), Vec2(300, 110), "OK", kGreen);
  ok->Bind("DamageController.Damage_OkaybtnClicked", [dmg] { dmg->Damage_OkaybtnClicked(); });
  ok->gameObject()->SetActive(false);
  repairing->SetActive(false);
  page->SetActive(false);
  dmg->damageSlider = health;
  dmg->damageRate = 2.5f;
  // Equals the top of the health bar's range, which BuildHud sets to 0 to 10. If one changes and
  // the other does not, the bar's end no longer stands for the full amount.
  dmg->totalDamage = 10;
  dmg->damageObj = page;
  dmg->damage_RepairingObj = repairing;
  dmg->damage_PromptObj = prompt;
  dmg->OkayBtn = ok->gameObject();
}

// Does not use Page, because its box is narrower and taller and its modal component needs a back
// action. The settings panel is made a child of this page, so it can show only while the pause
// page is active.
GameObject* PauseScreen(GameObject* canvas) {
  auto* page = Panel("PausePage", canvas, Vec2(0), Vec2(1920, 1080), style::kShade);
  auto* pp = page->AddComponent<game::PausePage>();
  auto* box = Box("Box", page, Vec2(0), Vec2(640, 760));
  TextEl("Title", box, Vec2(0, 290), Vec2(600, 100), "PAUSED", style::kFontTitle + 16, style::kAccent);
  // The four buttons stand 125 apart (140, 15, -110, -235). At 104 high that leaves gaps of 21,
  // and the lowest ends at -287, inside the box's bottom edge at -380.
  const Vec2 kSize(440, 104);
  ButtonEl("ResumeBtn", box, Vec2(0, 140), kSize, "RESUME", kGreen)
      ->Bind("PausePage.resumeBtnClicked", [pp] { pp->resumeBtnClicked(); });
  ButtonEl("RestartBtn", box, Vec2(0, 15), kSize, "RESTART", style::kAction)
      ->Bind("PausePage.RestartBtnClicked", [pp] { pp->RestartBtnClicked(); });
  ButtonEl("SettingsBtn", box, Vec2(0, -110), kSize, "SETTINGS", kGrey)
      ->Bind("PausePage.SettingsBtnClicked", [pp] { pp->SettingsBtnClicked(); });
  ButtonEl("RetryBtn", box, Vec2(0, -235), kSize, "GIVE UP", kRed)
      ->Bind("PausePage.RetryBtnClicked", [pp] { pp->RetryBtnClicked(); });
  // Only the box is listed; the full-screen dimmer behind it is left out of the tween.
  pp->ObjToTween = {box};
  SettingsPanelOptions so;
  so.backHandler = "PausePage.SettingsBackBtnClicked";
  // Captures the component pointer by value and nothing of the local options, so the callback does
  // not depend on this function's stack.
  so.back = [pp] { pp->SettingsBackBtnClicked(); };
  so.inPlay = true;
  pp->settingsPage = BuildSettingsPanel(page, so);
  // Going back runs the same handler as the resume button, so both ways out of the pause share one
  // path.
  page->AddComponent<engine::ModalPage>()->onBack = [pp] { pp->resumeBtnClicked(); };
  page->SetActive(false);
  return page;
}

// Collects the page's pieces in a PreLevelFailParts and hands them over in one call, which is why
// everything is built before AttachPreLevelFail. The game manager comes in only through the
// continueLevel callback.
GameObject* PreFailPage(game::GameManager* gm, GameObject* canvas) {
  auto* page = Panel("PreLevelFail", canvas, Vec2(0), Vec2(1920, 1080), style::kShade);
  page->AddComponent<engine::ModalPage>();
  auto* panel = Box("PreLFPanel", page, Vec2(0), Vec2(900, 640));
  TextEl("Title", panel, Vec2(0, 240), Vec2(800, 80), "TIME IS UP!", style::kFontTitle, style::kAccent);
  TextEl("Offer", panel, Vec2(0, 150), Vec2(800, 60), "Watch a video for 60 more seconds", 36);
  // The dial fills round its dim track while the offer waits.
  ImageEl("RingTrack", panel, Vec2(0, -20), Vec2(220, 220), style::kPanelRaised, "ring")->raycastTarget = false;
  // Has the same centre and size as the track made just before it, so the growing arc lies exactly
  // over it.
  auto* ring = ImageEl("Ring", panel, Vec2(0, -20), Vec2(220, 220), style::kWarn, "ring");
  ring->fillMethod = engine::FillMethod::Radial360;
  ring->fillAmount = 0;
  auto* watch = ButtonEl("WatchVideoBtn", panel, Vec2(0, -230), Vec2(420, 110), "WATCH VIDEO", kGreen);
  // A child of the page and not of the offer's panel, so the panel can be hidden while the loading
  // panel stays up.
  auto* loading = scenes::page::MakeLoadingPanel(page);  // the loading panel of every page, with its spinner
  game::PreLevelFailParts parts;
  parts.page = page;
  parts.fillanim = ring;
  parts.preLFObj = panel;
  parts.loadingPage = loading;
  // No handler is bound to this button here, unlike those of the other pages; it is passed on
  // together with the callback that continues the level.
  parts.watchVideoBtn = watch;
  parts.continueLevel = [gm] { gm->WatchVideoToContinueSuccessEvent(); };
  game::AttachPreLevelFail(parts);
  page->SetActive(false);
  return page;
}

// The speedometer: speed in km/h, the gear and the revs, on one plate at the bottom of the screen.
void BuildSpeedometer(GameObject* canvas) {
  // The plate spans y -475 to -325, which clears the footer's top at -490, and x -190 to 190,
  // which clears the engine button's right edge at -200. BuildHud looks it up by this name to move
  // it for the driver view.
  auto* plate = ImageEl("Speedometer", canvas, Vec2(0, -400), Vec2(380, 150), style::kHudPlate);
  plate->cornerRadius = style::kRadiusHud;
  plate->raycastTarget = false;
  auto* o = AnchorTo(plate->gameObject(), kBottom);
  auto* sm = o->AddComponent<game::Speedometer>();
  auto* track = ImageEl("RevsTrack", o, Vec2(0, 55), Vec2(340, 16), style::kTrack);
  track->cornerRadius = 8;
  track->raycastTarget = false;
  // Lies on the track with the same place and size; the horizontal fill uncovers it, so at 0 only
  // the track shows.
  sm->revsBar = ImageEl("Revs", o, Vec2(0, 55), Vec2(340, 16), style::kWarn);
  sm->revsBar->fillMethod = engine::FillMethod::Horizontal;
  sm->revsBar->fillAmount = 0;
  sm->revsBar->cornerRadius = 8;
  sm->revsBar->raycastTarget = false;
  // The same colour the bar was made with, so it looks right before the component first sets it.
  sm->revsColor = style::kWarn;
  sm->redlineColor = style::kBad;
  // The number takes x -160 to 60 and the gear box starts at 72, so a three-digit speed has the
  // whole 220 width without reaching the gear.
  sm->speedText = TextEl("Speed", o, Vec2(-50, -2), Vec2(220, 84), "0", 76);
  TextEl("Unit", o, Vec2(-50, -52), Vec2(220, 34), "km/h", style::kFontSmall - 4, style::kTextDim);
  auto* gear = ImageEl("GearBox", o, Vec2(122, -14), Vec2(100, 90), style::kPanelRaised);
  gear->cornerRadius = style::kRadiusSmall;
  gear->raycastTarget = false;
  sm->gearText = TextEl("Gear", gear->gameObject(), Vec2(0), Vec2(96, 80), "N", style::kFontHeading, style::kAccent);
}

// The on-screen pedals and steering wheel, for a mouse or a touch screen (shown by the setting).
void BuildTouchControls(GameObject* controls) {
  // Everything the setting shows or hides hangs under this one object, so a single SetActive
  // covers the wheel and the pedals.
  auto* touch = Obj("TouchControls", controls);
  auto* wheel = DriveEl("TouchWheel", touch, Vec2(-600, -395), Vec2(230, 230), style::icon::kWheel, "",
                        engine::HeldDrive::Wheel, style::kClear);
  wheel->gameObject()->GetComponent<engine::Image>()->cornerRadius = 0;
  AnchorTo(wheel->gameObject(), kBottomLeft);
  // The style's red with an alpha of its own, so the road still shows faintly through the pedal;
  // the throttle does the same with green.
  auto* brake = DriveEl("TouchBrake", touch, Vec2(660, -400), Vec2(170, 170), style::icon::kBrake, "BRAKE",
          engine::HeldDrive::Brake, Color{style::kBad.r, style::kBad.g, style::kBad.b, 0.85f});
  auto* handbrake = DriveEl("TouchHandbrake", touch, Vec2(660, -262), Vec2(150, 80), style::icon::kHandbrake, "",
          engine::HeldDrive::Handbrake, style::kHudButton);
  auto* throttle = DriveEl("TouchThrottle", touch, Vec2(850, -380), Vec2(150, 220), style::icon::kThrottle, "GAS",
          engine::HeldDrive::Throttle, Color{style::kGood.r, style::kGood.g, style::kGood.b, 0.85f});
  // All three pedals go to the same corner, so the gaps between them stay as laid out in any
  // window: 30 between brake and throttle, 13 between brake and handbrake.
  for (auto* d : {brake, handbrake, throttle}) AnchorTo(d->gameObject(), kBottomRight);
  // The component sits on a holder that stays active, so it can show the controls again.
  auto* holder = Obj("OnScreenControls", controls);
  auto* live = holder->AddComponent<game::OnScreenControls>();
  live->controls = touch;
  // Hands over the picture alone and not the whole control, and relies on DriveEl calling that
  // child "Icon".
  live->wheel = wheel->gameObject()->Find("Icon");
}

}  // namespace

// Builds the whole HUD once and stores its parts in gm, which must not be null. Order matters in
// three places: the gauges come before the managers that are given them, all named elements come
// before the tables that look them up by path, and the pages come before the hints' list that
// copies their pointers.
void BuildHud(game::GameManager* gm) {
  auto* canvas = Obj("Canvas", nullptr);
  canvas->AddComponent<engine::Canvas>();
  // A root of its own beside the canvas. The fuel and damage managers are added to it, so they
  // stay apart from the pages they open and close.
  auto* controllers = Obj("LevelControllers", nullptr);

  // Countdown, gauges.
  auto* timer = Panel("RemainingTime", canvas, Vec2(0, 480), Vec2(320, 90), style::kHudPlate, true);
  timer->GetComponent<engine::Image>()->cornerRadius = style::kRadiusHud;
  AnchorTo(timer, kTop);
  gm->timerText = TextEl("TimerText", timer, Vec2(0), Vec2(300, 80), " 00:00", 56);
  // Starts hidden; the game manager gets the whole panel to show and, separately, the text to
  // write the time into.
  timer->SetActive(false);
  gm->RemainingtimeObj = timer;
  // Beside the pause button, clear of the right mirror's picture.
  auto* gauges = AnchorTo(Obj("Gauges", canvas, Vec3(670, 470, 0)), kTopRight);
  // A plate behind the captions and bars, as under the other read-outs: white captions vanished over
  // snow and a bright sky.
  auto* gaugesPlate = ImageEl("GaugesPlate", gauges, Vec2(-47, 0), Vec2(414, 112), style::kHudPlate);
  gaugesPlate->cornerRadius = style::kRadiusHud;
  gaugesPlate->raycastTarget = false;
  // The captions span x -230 to -150 and the bars -140 to 140. The plate, centred at -47, reaches
  // from -254 to 160 and so holds both with a margin of at least 20.
  TextEl("FuelLabel", gauges, Vec2(-190, 25), Vec2(80, 40), "FUEL", style::kFontSmall);
  // Starts full, at 62 of 62. The pointer is kept until BuildFuelPage has made the manager that it
  // is given to.
  auto* fuelBar = SliderEl("FuelGauge", gauges, Vec2(0, 25), Vec2(280, 32), 0, 62, 62, style::kWarn);
  TextEl("HealthLabel", gauges, Vec2(-190, -25), Vec2(80, 40), "HP", style::kFontSmall);
  auto* health = SliderEl("HealthBar", gauges, Vec2(0, -25), Vec2(280, 32), 0, 10, 10, kGreen);

  // Minimap, mirror, views.
  // The minimap camera's picture; the pointer marks the truck on it.
  auto* minimap = ImageEl("Minimap", canvas, Vec2(-745, 345), Vec2(340, 340), Color{1, 1, 1, 1}, "rt:minimap");
  // The pointer pulses up to five times its size, so it starts small.
  // The map turns with the truck, so its pointer always points up the picture.
  auto* pointer = ImageEl("Pointer", minimap->gameObject(), Vec2(0), Vec2(12, 12), Color{1, 0.2f, 0.2f, 1}, "icon_up");
  pointer->raycastTarget = false;
  pointer->gameObject()->AddComponent<game::MinimapPointer>();
  // The pointer is a child of the map, so anchoring the map moves both.
  gm->normalMinimap = AnchorTo(minimap->gameObject(), kTopLeft);
  // The mirror cameras' pictures, left and right of the countdown, clear of the minimap and gauges.
  auto* mirrors = AnchorTo(Obj("MirrorImage", canvas), kTop);
  // The frames' inner edges are at x -203 and 163, outside the countdown's panel, which spans -160
  // to 160.
  for (int side = 0; side < 2; ++side) {
    Vec2 at(side == 0 ? -335.f : 295.f, 418);
    ImageEl(side == 0 ? "LeftMirrorFrame" : "RightMirrorFrame", mirrors, at, Vec2(264, 154), Color{0.08f, 0.08f, 0.1f, 1})
        ->raycastTarget = false;
    // Drawn on the frame at the same centre but smaller, 250 by 140 against 264 by 154, which
    // leaves a rim of 7 on every side.
    ImageEl(side == 0 ? "LeftMirrorImage" : "RightMirrorImage", mirrors, at, Vec2(250, 140), Color{1, 1, 1, 1},
            side == 0 ? "rt:mirror_left" : "rt:mirror_right")
        ->raycastTarget = false;
  }
  mirrors->SetActive(false);
  gm->mirrorImageobj = mirrors;
  // Under the countdown, clear of the rig in the middle of the orbit view.
  auto* orbit = ImageEl("OrbitHint", canvas, Vec2(0, 320), Vec2(150, 150), Color{1, 1, 1, 0}, "icon_orbit", false);
  // The picture starts fully transparent and lies over the middle of the view, so it must not
  // catch the mouse meant for what is behind it.
  orbit->raycastTarget = false;
  gm->OrbitcameraImg = orbit;
  // The wiper blades sweep from the bottom of the screen while their animator runs.
  auto* wipers = AnchorTo(Obj("Wipers", canvas), kBottom);
  // Disabled from the start so the blades stay at rest until the wipers are switched on.
  wipers->AddComponent<engine::Animator>()->SetEnabled(false);
  auto* sweep = wipers->AddComponent<game::WiperBlades>();
  // Each blade is 640 long and centred at y -560, just below the screen's bottom at -540. Only its
  // upper 300 units can reach into the picture when it stands upright.
  for (float x : {-420.f, 260.f}) {
    auto* blade = ImageEl("Blade", wipers, Vec2(x, -560), Vec2(14, 640), Color{0.08f, 0.08f, 0.09f, 0}, "");
    blade->raycastTarget = false;
    blade->cornerRadius = 7;
    sweep->blades.push_back(blade);
  }
  gm->wipersObj = wipers;

  // HUD buttons: the pause button top right, the cab's buttons down the right side.
  const Vec2 kSide(110, 105);
  IconButtonEl("PauseBtn", canvas, Vec2(885, 480), Vec2(100, 100), style::icon::kPause, "")
      ->Bind("GameManager.PausebtnClicked", [gm] { gm->PausebtnClicked(); });
  // First of a column at x 875 with a step of 120: 330, 210, 90, -30, -150. The buttons are 105
  // high, so 15 stays free between them.
  IconButtonEl("MirrorBtn", canvas, Vec2(875, 330), kSide, style::icon::kMirror, "MIRROR")
      ->Bind("GameManager.MirrorBtnClicked", [gm] { gm->MirrorBtnClicked(); });
  IconButtonEl("HornBtn", canvas, Vec2(875, 210), kSide, style::icon::kHorn, "HORN")
      ->Bind("GameManager.HornbtnClicked", [gm] { gm->HornbtnClicked(); });
  IconButtonEl("WipersBtn", canvas, Vec2(875, 90), kSide, style::icon::kWipers, "WIPERS")
      ->Bind("GameManager.WipersBtnClicked", [gm] { gm->WipersBtnClicked(); });
  // The 360 button turns the orbit view on, with its hint, and off again.
  auto* chase = engine::Engine::Current().FindObjectOfType<kit::ChaseCamera>();
  // The camera was looked up once, just above, so it has to exist before the HUD is built; the
  // handler keeps that result and does not search again.
  IconButtonEl("OrbitBtn", canvas, Vec2(875, -30), kSide, style::icon::kOrbit, "360")
      ->Bind("GameManager.OrbitDegreesImageActive", [gm, chase] {
        game::PlayButtonSound();
        // With a chase camera the hint comes up only when the toggle returns true, that is, not on
        // the press that turns the orbit off. Without one the toggle is skipped and each press
        // shows the hint.
        if (!chase || chase->ToggleOrbit()) gm->OrbitDegreesImageActive();
      });
  Dash(canvas, "CameraBtn", Vec2(875, -150), kSide, style::icon::kCamera, "CAMERA", kit::DashboardButtonType::ChangeCamera);
  // Lights up on the camera button's corner while the driver view is on (the cab is its own dashboard).
  gm->DriverViewImg = ImageEl("DriverViewImg", canvas, Vec2(916, -113), Vec2(36, 36), Color{0.3f, 0.95f, 0.4f, 1},
                              "icon_view", false);
  // The lamp is a sibling of the camera button and not its child, so the anchor table needs an
  // entry for each to keep them together.
  gm->DriverViewImg->raycastTarget = false;

  // The engine: START while it is off (pulsing for attention until it first runs), STOP while it runs.
  const Vec2 kEngine(260, 110);
  auto* start = Dash(canvas, "StartEngineBtn", Vec2(-330, -400), kEngine, style::icon::kEngine, "START ENGINE",
                     kit::DashboardButtonType::Start, kGreen);
  // Only the start button gets the highlight; the stop button does not ask for attention.
  start->gameObject()->AddComponent<game::ButtonHighLightScript>();
  gm->startEngineBtn = start->gameObject();
  auto* stop = Dash(canvas, "StopEngineBtn", Vec2(-330, -400), kEngine, style::icon::kEngine, "STOP ENGINE",
                    kit::DashboardButtonType::Stop, style::kHudButton);
  // Both buttons share one place and size, so just one may show at a time. The engine is off at
  // first, so STOP is the hidden one.
  stop->gameObject()->SetActive(false);
  // Sits on its own object because it is given both buttons to swap: on either of them it would be
  // switched off along with that button.
  auto* engineSwitch = Obj("EngineSwitch", canvas)->AddComponent<game::EngineSwitch>();
  engineSwitch->startBtn = start->gameObject();
  engineSwitch->stopBtn = stop->gameObject();
  gm->startEngineHelpTxt =
      TextEl("StartEngineHelp", canvas, Vec2(-330, -300), Vec2(700, 60), "Start the engine to begin", style::kFontBody)
          ->gameObject();
  BuildSpeedometer(canvas);

  // Driving controls, shown once the engine runs: lights and indicators down the left side, the
  // gearbox beside the pedals.
  auto* controls = Obj("Controls", canvas);
  // Being children of Controls, these appear together when that object is switched on, and their
  // paths in the tables below start with "Controls/".
  Dash(controls, "HeadlightsBtn", Vec2(-875, -25), kSide, style::icon::kLights, "LIGHTS",
       kit::DashboardButtonType::Headlights);
  Dash(controls, "HazardBtn", Vec2(-875, -145), kSide, style::icon::kHazard, "HAZARD",
       kit::DashboardButtonType::HazardLights);
  Dash(controls, "LeftIndicatorBtn", Vec2(-880, -265), Vec2(100, 90), style::icon::kIndicatorLeft, "",
       kit::DashboardButtonType::LeftIndicator);
  Dash(controls, "RightIndicatorBtn", Vec2(-770, -265), Vec2(100, 90), style::icon::kIndicatorRight, "",
       kit::DashboardButtonType::RightIndicator);
  // The pair leaves 10 between its buttons and ends at x 390, short of the lever, which spans 440
  // to 520.
  Dash(controls, "GearUpBtn", Vec2(340, -345), Vec2(100, 90), style::icon::kGearUp, "", kit::DashboardButtonType::GearUp);
  Dash(controls, "GearDownBtn", Vec2(340, -445), Vec2(100, 90), style::icon::kGearDown, "",
       kit::DashboardButtonType::GearDown);
  auto* lever = Obj("GearLever", controls, Vec3(480, -400, 0));
  auto* sb = lever->AddComponent<engine::Scrollbar>();
  sb->size = Vec2(80, 180);
  auto* gl = lever->AddComponent<kit::GearLever>();
  // The scrollbar only reports its position; the gear lever on the same object turns it into a
  // gear.
  sb->onValueChanged = [gl](float v) { gl->OnValueChanged(v); };
  BuildTouchControls(controls);
  // The tables below still look up children of this object by path, so they rely on Find reaching
  // into inactive objects.
  controls->SetActive(false);
  gm->ControlsObj = controls;
  // Wide enough for any window shape.
  auto* footer = Panel("Footer", canvas, Vec2(0, -515), Vec2(3840, 50), style::kHudPlate, false);
  footer->GetComponent<engine::Image>()->raycastTarget = false;  // the pedals above it take the taps
  TextEl("Keys", footer, Vec2(0), Vec2(1800, 44),
         "W/S throttle and brake  A/D steer  Space handbrake  E engine  C camera  Tab/Enter buttons  F1 controls",
         style::kFontSmall - 4);
  gm->footerObj = footer;
  // Continues the left column upward with the same step of 120 (95, -25, -145), but hangs on the
  // canvas, so it can be shown and hidden apart from the other controls.
  auto* cruise = Dash(canvas, "AutoAccelBtn", Vec2(-875, 95), kSide, style::icon::kCruise, "CRUISE",
                      kit::DashboardButtonType::AutoAcceleration);
  cruise->gameObject()->SetActive(false);
  gm->AutoAccelBtn = cruise->gameObject();
  // Has to come before the tables below: whatever it adds under the canvas or the controls must
  // exist by then to be found by path.
  BuildRoadHud(gm, canvas, controls, cruise, lever);
  // The buttons keep to the window's sides and corners in a window wider or taller than 16:9.
  const std::pair<const char*, Vec2> anchors[] = {
      {"PauseBtn", kTopRight},
      {"MirrorBtn", kRight},
      {"HornBtn", kRight},
      {"WipersBtn", kRight},
      {"OrbitBtn", kRight},
      {"CameraBtn", kRight},
      {"DriverViewImg", kRight},
      {"AutoAccelBtn", kLeft},
      {"CruiseControl", kLeft},
      {"Controls/HeadlightsBtn", kLeft},
      {"Controls/HazardBtn", kLeft},
      {"Controls/LeftIndicatorBtn", kBottomLeft},
      {"Controls/RightIndicatorBtn", kBottomLeft},
      {"StartEngineBtn", kBottom},
      {"StopEngineBtn", kBottom},
      {"StartEngineHelp", kBottom},
      {"Footer", kBottom},
      {"Controls/GearUpBtn", kBottomRight},
      {"Controls/GearDownBtn", kBottomRight},
      {"Controls/GearLever", kBottomRight},
      {"Controls/GearImage", kBottomRight},
  };
  // A path that finds nothing is skipped without a message, so after renaming an element, change
  // its entry here too or it will stay unanchored.
  for (auto& [path, edges] : anchors)
    if (auto* o = canvas->Find(path)) AnchorTo(o, edges);
  // The driver view's steering wheel and hands fill the bottom middle: there the speedometer and the
  // engine switch take the minimap's place at the top left, which that view hides, the gearbox goes
  // to the top right under the gauges, and the on-screen wheel moves into the corner.
  canvas->AddComponent<game::DriverViewLayout>()->moves = {
      {canvas->Find("Speedometer"), Vec2(-745, 430), kTopLeft},
      {start->gameObject(), Vec2(-745, 265), kTopLeft},
      {stop->gameObject(), Vec2(-745, 265), kTopLeft},
      {gm->startEngineHelpTxt, Vec2(-560, 172), kTopLeft},
      {canvas->Find("Controls/GearUpBtn"), Vec2(610, 285), kTopRight},
      {canvas->Find("Controls/GearDownBtn"), Vec2(610, 185), kTopRight},
      {canvas->Find("Controls/GearLever"), Vec2(750, 230), kTopRight},
      {canvas->Find("Controls/GearImage"), Vec2(750, 365), kTopRight},
      {canvas->Find("Controls/TouchControls/TouchWheel"), Vec2(-700, -425), kBottomLeft},
  };

  // Help overlay and driving hints.
  auto* help = Page("Help", canvas, "HOW TO PLAY");
  // Help is built from the common page, so its text and button go into the box that Page made.
  auto* hbox = help->Find("Box");
  TextEl("Text", hbox, Vec2(0, 60), Vec2(900, 300),
         "Start the engine, back up onto the trailer to couple it,\nthen follow the route to the finish before the "
         "time runs out.\nStop at pumps, restaurants, hotels and police checks.",
         34);
  ButtonEl("ContinueBtn", hbox, Vec2(0, -220), Vec2(340, 110), "CONTINUE", kGreen)
      ->Bind("GameManager.Help_ContinueBtnClicked", [gm] { gm->Help_ContinueBtnClicked(); });
  help->SetActive(false);
  gm->helpObj = help;
  auto* hints = Obj("AllHelp", canvas);
  // Makes one hint on its own plate. Every hint gets the same place, so showing two at once would
  // put one text over the other.
  auto hint = [hints](const char* name, const char* text) {
    auto* plate = ImageEl(name, hints, Vec2(0, 250), Vec2(760, 64), style::kHudPlate);
    plate->cornerRadius = style::kRadiusHud;
    plate->raycastTarget = false;
    TextEl("Text", plate->gameObject(), Vec2(0), Vec2(740, 56), text, style::kFontBody);
    return plate->gameObject();
  };
  // Lives on the parent of the hints, which is switched off below, so it is inactive until the
  // game manager shows allHelpObj.
  auto* drivingHints = hints->AddComponent<game::DrivingHints>();
  drivingHints->coupleHint = hint("CoupleHint", "Reverse onto the trailer to couple it");
  drivingHints->routeHint = hint("RouteHint", "Follow the yellow line on the road");
  hints->SetActive(false);
  gm->allHelpObj = hints;

  // Pages.
  BuildFuelPage(gm, canvas, controllers);
  // Finishes the wiring of the fuel manager, which BuildFuelPage leaves without its gauge. It must
  // follow that call, as the component is used without a null check.
  controllers->GetComponent<game::FuelManager>()->fuelFillBar = fuelBar;
  // The manager class appears in none of the parameters, so it has to be named as the template
  // argument. The two handler strings must fit that class.
  gm->restaurantObj = RestPage<game::RestaurantManager>(canvas, "Restaurant", "RESTAURANT", "Have a meal?",
                                                        "Eating...", "RestaurantManager", "TakeFoodBtnClicked",
                                                        {15, 20, 25, 30});
  gm->HotelObj = RestPage<game::HotelManager>(canvas, "Hotel", "HOTEL", "Take a room for a rest?", "Sleeping...",
                                              "HotelManager", "TakeSleepBtnClicked", {40, 55, 70, 90});
  gm->policeCheckingObj = PolicePage(canvas);
  BuildDamagePage(canvas, controllers, health);
  gm->prelFObj = PreFailPage(gm, canvas);
  auto* loadingMap = Panel("LoadingMap", canvas, Vec2(0), Vec2(1920, 1080), style::kCover, true);
  // Modal but without any button, so the player cannot dismiss it; the game manager holds it to
  // show and hide.
  loadingMap->AddComponent<engine::ModalPage>();
  TextEl("Text", loadingMap, Vec2(0), Vec2(900, 80), "Loading the next map...", 56);
  loadingMap->SetActive(false);
  gm->loadingMapObj = loadingMap;
  gm->pausePage = PauseScreen(canvas);
  // Copies the pointers as they are now, so it must come after every page has been built; a field
  // set later would not reach this list. A new page has to be added here as well. The damage page
  // has no field in gm and is found by name.
  drivingHints->pages = {gm->pausePage, gm->helpObj, gm->prelFObj, gm->NoFuelObj, gm->restaurantObj, gm->HotelObj,
                         gm->policeCheckingObj, gm->loadingMapObj, canvas->Find("Damage")};
  // Made last, as a sheet over the whole canvas, and transparent until the game manager gives it a
  // colour. With raycasts on it would take the clicks meant for everything beneath it.
  auto* tint = ImageEl("TintBg", canvas, Vec2(0), Vec2(1920, 1080), Color{1, 1, 1, 0}, "", false);
  tint->raycastTarget = false;
  gm->tintBg = tint;
}

}  // namespace scenes::play
