// The gallery's pictures of the play scene: the HUD before and after coupling, the views, mirrors,
// minimap, cruise panel, rain, each stop zone's page, pre-fail, pause, an advertisement over play and
// the level going on after it, the fail page after a give-up and a wreck, and the play screen at the
// window shapes and sizes the layout must hold at.
#include "app/gallery.h"

#include <string>

#include "engine/engine.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/truck_collision_manager.h"

namespace app::gallery {
namespace {

game::GameManager* Gm() { return game::GameManager::instance; }

// The truck enters the level's first zone with this tag, as if it had driven in.
Stage& EnterZone(Stage& s, const char* tag) {
  s.Do([&s, tag](engine::Engine& e) {
    auto zones = e.FindObjectsWithTag(tag);
    auto* tcm = Gm()->myTruck->GetComponent<game::TruckCollisionManager>();
    if (zones.empty() || !tcm) return;
    tcm->EnteredVolume(zones.front());
  });
  return s.Wait(1.6);
}

// The countdown runs out: the pre-fail page with its offer of a video.
Stage& TimeRunsOut(Stage& s) {
  return s.StartEngine().Do([](engine::Engine&) { game::LevelManager::instance->levelTime = 0.3f; }).Wait(1.5);
}

// The level-fail page the play scene opened, once it is up.
Stage& FailPage(Stage& s) {
  return s.Until([&s] { return s.engine().activeSceneName() == "0_LevelFail"; }, 3, "the level-fail page").Wait(1.5);
}

// Driving a little after the trailer is coupled, so the rig is under way.
Stage& Coupled(Stage& s, int level = 1) { return s.Play(level).Couple().Drive(4); }

}  // namespace

std::vector<State> PlayStates() {
  return {
      {"play-level-start", [](Stage& s) { s.Play(1).Wait(0.5); }},
      {"play-help", [](Stage& s) { s.Play(1).Do([](engine::Engine&) { Gm()->helpObj->SetActive(true); }); }},
      {"play-hud-before-coupling", [](Stage& s) { s.Play(1).StartEngine().Wait(1); }},
      {"play-hud-after-coupling", [](Stage& s) { Coupled(s); }},
      {"play-driver-view", [](Stage& s) { Coupled(s).Key(engine::Key::C).Wait(1); }},
      // A heavy hauler's cab: its bonnet ahead through the windscreen.
      {"play-driver-view-bonnet", [](Stage& s) { s.Play(1, 3).Couple().Drive(4).Key(engine::Key::C).Wait(1); }},
      {"play-orbit-view", [](Stage& s) {
         // Turned round to the rig's left and a little lower, as a drag would.
         Coupled(s).Press("GameManager.OrbitDegreesImageActive").Do([](engine::Engine& e) {
           e.controls().lookYaw = 125;
           e.controls().lookPitch = 4;
         }).Wait(1.5);
       }},
      {"play-mirrors-on", [](Stage& s) { Coupled(s).Press("GameManager.MirrorBtnClicked").Wait(0.5); }},
      {"play-minimap", [](Stage& s) { Coupled(s).Drive(6); }},
      {"play-cruise-panel", [](Stage& s) {
         Coupled(s).Press("DashboardButton.OnClicked", "AutoAcceleration").Press("AutoAcceleration.AutoPilotBtnClicked").Wait(0.5);
       }},
      {"play-rain", [](Stage& s) { Coupled(s, 3).Do([](engine::Engine&) { Gm()->RainEffectOn(); }).Wait(1); }},
      {"play-paused", [](Stage& s) { s.Play(1).StartEngine().Press("GameManager.PausebtnClicked").Wait(2.2); }},
      {"play-paused-settings", [](Stage& s) {
         s.Play(1).StartEngine().Press("GameManager.PausebtnClicked").Wait(2.2).Press("PausePage.SettingsBtnClicked");
       }},
      {"play-on-screen-controls", [](Stage& s) { s.Store("OnScreenControls", 1).Play(1).StartEngine().Wait(1); }},
      {"zone-petrol-pump", [](Stage& s) { EnterZone(s.Play(11).StartEngine(), "PetrolPumptrigger"); }},
      {"zone-restaurant", [](Stage& s) { EnterZone(s.Play(11).StartEngine(), "RestaurantTrigger"); }},
      {"zone-hotel", [](Stage& s) { EnterZone(s.Play(11).StartEngine(), "HotelTrigger"); }},
      {"zone-police-check", [](Stage& s) { EnterZone(s.Play(11).StartEngine(), "PoliceCheckingTrigger"); }},
      {"play-damaged", [](Stage& s) {
         s.Play(1).StartEngine().Do([](engine::Engine& e) {
           if (auto* page = e.FindObject("Damage")) page->SetActive(true);
         }).Wait(0.5);
       }},
      // The fail page names what happened: given up on the pause page (late in its 2 s wait before the
      // time stops) or with the wrecked truck.
      {"level-fail-given-up", [](Stage& s) {
         FailPage(s.Play(1).StartEngine().Press("GameManager.PausebtnClicked").Wait(1.9).Press("PausePage.RetryBtnClicked"));
       }},
      {"level-fail-wrecked", [](Stage& s) {
         FailPage(s.Play(1).StartEngine().Do([](engine::Engine& e) {
           if (auto* page = e.FindObject("Damage")) page->SetActive(true);
         }).Wait(0.5).Press("DamageController.CancelBtnClicked"));
       }},
      {"play-pre-fail", [](Stage& s) { TimeRunsOut(s.Play(1)); }},
      {"play-ad-over-play", [](Stage& s) {
         TimeRunsOut(s.PlayFromMenu(1)).Press("PreLevelFail.WatchVideoToContinue").Wait(0.6);
       }},
      // The video watched to its end and closed: the level goes on with 60 s, the engine off.
      {"play-continued-after-video", [](Stage& s) {
         TimeRunsOut(s.PlayFromMenu(1)).Press("PreLevelFail.WatchVideoToContinue").Wait(15.2).Press("AdOverlay.Close").Wait(1);
       }},
      {"layout-play-16x10", [](Stage& s) { s.Window(1728, 1080).Play(1).StartEngine().Wait(1); }},
      {"layout-play-4x3", [](Stage& s) { s.Window(1440, 1080).Play(1).StartEngine().Wait(1); }},
      {"layout-play-21x9", [](Stage& s) { s.Window(2520, 1080).Play(1).StartEngine().Wait(1); }},
      {"layout-play-1280x720", [](Stage& s) { s.Window(1280, 720).Play(1).StartEngine().Wait(1); }},
      {"layout-play-2560x1440", [](Stage& s) { s.Window(2560, 1440).Play(1).StartEngine().Wait(1); }},
      // The driver's seat in the narrowest window, with the on-screen pedals and wheel round the cab's.
      {"layout-driver-view-4x3", [](Stage& s) {
         s.Window(1440, 1080).Store("OnScreenControls", 1).Play(1).StartEngine().Key(engine::Key::C).Wait(1);
       }},
      {"layout-menu-4x3", [](Stage& s) { s.Window(1440, 1080).Menu(); }},
      {"layout-menu-21x9", [](Stage& s) { s.Window(2520, 1080).Menu(); }},
  };
}

}  // namespace app::gallery
