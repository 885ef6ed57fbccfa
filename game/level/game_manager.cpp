/*
 * Builds the play scene and answers its HUD. Start runs a chain that picks the scenery, switches
 * on the level, spawns the truck and then the trailer; the order matters because the spawn points
 * come from the active LevelManager and later steps rely on the levelNum checked earlier. The
 * truck's engine and crash callbacks are hooked up on the way, and the first engine start is what
 * reveals the driving controls and starts the countdown. Pausing shows the page at once but stops
 * time later, through a named invoke that can be cancelled.
 */
#include "game/level/game_manager.h"

#include "engine/animator.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/level/damage_controller.h"
#include "game/level/level_manager.h"
#include "game/level/truck_body.h"
#include "game/menus/level_selection.h"
#include "game/promotion/ad_manager.h"
#include "game/road/player_manager.h"
#include "kit/drive_controller.h"

namespace game {

GameManager* GameManager::instance = nullptr;

namespace {
// Null when no sound manager exists, so callers test it; Play likewise skips a missing source.
Sound_Manager* Sounds() { return Sound_Manager::_instance; }
void Play(engine::AudioSource* s) {
  if (s) s->Play();
}
}  // namespace

void GameManager::OnCreate() { instance = this; }

void GameManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void GameManager::Start() {
  if (auto* s = Sounds()) {
    // Clears whatever is still playing before the play area's own sound begins.
    s->Stop_AllSounds();
    Play(s->Sound_playarea);
  }
  SetThemeActive();
  ReportPage(PageType::InGame, 1, 0);
  if (GameEnums::Help() == 0 && helpObj) helpObj->SetActive(true);
}

void GameManager::SetThemeActive() {
  // The rest of the chain works from this copy, which SetLevelActive may correct; levelToLoad
  // itself stays as chosen.
  levelNum = LevelSelection::levelToLoad;
  switch (levelNum) {
    case 1: case 2: case 4: case 6:
      forestTheme->SetActive(true);
      break;
    case 3: case 8: case 10:
      snowTheme->SetActive(true);
      break;
    case 5: case 7: case 9:
      desertTheme->SetActive(true);
      break;
    default:  // 11..15 carry their own scenery
      break;
  }
  SetLevelActive();
}

void GameManager::SetLevelActive() {
  // A level number the scene has no object for (the play scene opened without a level choice) is
  // logged and played as level 1, rather than reading past the table.
  if (levelNum < 1 || levelNum > int(myLevels.size())) {
    engine::LogWarning("----- no level object for level " + std::to_string(levelNum) + "; playing level 1");
    levelNum = 1;
  }
  // The level goes on before the truck is spawned: SetTruckActive and SetTrailersActive use
  // LevelManager::instance unchecked, so it must be set by then.
  myLevels[levelNum - 1]->SetActive(true);
  SetTruckActive();
}

void GameManager::SetTruckActive() {
  // Testing takes the truck index set on this component instead of the player's current vehicle.
  // Either one falls back to truck 0 when out of range.
  int index = isTesting ? truckNum : GameEnums::currentVehicleNum;
  if (index < 0 || index >= int(playerTrucks.size())) {
    engine::LogWarning("----- no truck template " + std::to_string(index) + "; spawning truck 0");
    index = 0;
  }
  auto& e = engine();
  myTruck = e.Instantiate(*playerTrucks[index], engine::Vec3(0), engine::kIdentity);
  auto* spawn = LevelManager::instance->truckSpawnPos;
  myTruck->SetPositionAndRotation(spawn->position(), spawn->rotation());
  myTruckController = myTruck->GetComponent<kit::DriveController>();
  if (myTruckController) {
    // The engine hooks hold this manager's address, so it must outlive their use. The crash hook
    // holds nothing and looks up the damage controller at each crash, so without one a crash costs
    // nothing.
    myTruckController->onEngineStart = [this] { OnTruckEngineStart(); };
    myTruckController->onEngineStop = [this] { OnTruckEngineStop(); };
    myTruckController->onCrash = [](float severity) {
      if (DamageController::instance) DamageController::instance->TruckDamage(severity);
    };
  }
  SetTrailersActive();
}

void GameManager::SetTrailersActive() {
  auto& e = engine();
  // SetLevelActive has checked levelNum against myLevels only, so myTrailers needs an entry for
  // every level that can be played.
  myTrailer = e.Instantiate(*myTrailers[levelNum - 1], engine::Vec3(0), engine::kIdentity);
  auto* spawn = LevelManager::instance->trailerSpawnPos;
  myTrailer->SetPositionAndRotation(spawn->position(), spawn->rotation());
}

void GameManager::OnTruckEngineStart() {
  PlayButtonSound();
  if (myTruckController) myTruckController->StartEngineDelayed();
  AutoAccelBtn->SetActive(true);
  footerObj->SetActive(true);
  EnableControls();
  engine().app().Vibrate();
  RemainingtimeObj->SetActive(true);
  // The countdown waits for the engine: the level's time does not run while the player has yet to
  // start the truck.
  if (LevelManager::instance) LevelManager::instance->startTimer = true;
  // Ends any tween still running on the start button, which has done its work as an attention
  // catcher once the engine starts.
  engine().tweens().Cancel(startEngineBtn);
  // The button's effects are its only components that are not interface elements.
  for (auto& c : startEngineBtn->components())
    if (!dynamic_cast<engine::UIElement*>(c.get())) c->SetEnabled(false);
  allHelpObj->SetActive(true);
  startEngineHelpTxt->SetActive(false);
}

void GameManager::OnTruckEngineStop() {
  // Drops a held throttle so that it does not carry over to the next start. The countdown is left
  // running.
  if (myTruckController) myTruckController->throttleInput = 0;
  AutoAccelBtn->SetActive(false);
  footerObj->SetActive(false);
}

void GameManager::EnableControls() { ControlsObj->SetActive(true); }

void GameManager::PausebtnClicked() {
  PlayButtonSound();
  ShowPausePage();
}

// Acts only on the way into the background and only if the page is not already up, so an existing
// pause is not begun again.
void GameManager::OnApplicationPause(bool paused) {
  // Coming back leaves the page up, as on a phone: the player resumes when ready.
  if (!paused || !pausePage || pausePage->activeSelf()) return;
  engine::Log("----- the app is paused: the level pauses");
  ShowPausePage();
}

void GameManager::ShowPausePage() {
  pausePage->SetActive(true);
  // A second pause press restarts the wait rather than adding a second stop.
  CancelInvoke("StopTime");
  // The page's slide-in is not set to ignore the time scale, so time has to keep running for a
  // moment or the buttons would stand still on their way in.
  Invoke([this] { StopTime(); }, 2.0, "StopTime");
}

void GameManager::StopTime() {
  // Tested when the invoke fires, so a page closed within the two seconds leaves the game running.
  if (pausePage->activeInHierarchy()) engine::Time::SetTimeScale(0);
}

// The name must match the one ShowPausePage gives to Invoke. The check in StopTime is not enough
// alone, since Retry leaves the page visible while it waits.
void GameManager::CancelStopTime() { CancelInvoke("StopTime"); }

void GameManager::MirrorBtnClicked() {
  PlayButtonSound();
  auto* pm = myTruck ? myTruck->GetComponent<PlayerManager>() : nullptr;
  // The image's own state serves as the toggle, and the mirror camera follows it. Without a truck
  // or its PlayerManager only the image changes.
  if (mirrorImageobj->activeSelf()) {
    mirrorImageobj->SetActive(false);
    if (pm) pm->DisableMirrorCamera();
  } else {
    mirrorImageobj->SetActive(true);
    if (pm) pm->EnableMirrorCamera();
  }
}

void GameManager::HornbtnClicked() {
  if (auto* s = Sounds()) Play(s->horn_sound);
}

void GameManager::WipersBtnClicked() {
  PlayButtonSound();
  wipersActivated = !wipersActivated;
  auto* anim = wipersObj->GetComponent<engine::Animator>();
  auto* s = Sounds();
  if (wipersActivated) {
    if (anim) anim->SetEnabled(true);
    if (s) Play(s->sound_Wipers);
  } else {
    if (anim) anim->SetEnabled(false);
    if (s && s->sound_Wipers) s->sound_Wipers->Stop();
  }
}

void GameManager::OrbitDegreesImageActive() {
  auto* img = OrbitcameraImg;
  img->gameObject()->SetActive(true);
  // At normal speed the image fades in over 1.5 s, stays full for half a second until the invoke
  // at 2 s, then fades out over 1 s. Both fades start from the present alpha, so an interrupted
  // one does not jump.
  engine().tweens()
      .Value(img->gameObject(), img->alpha(), 1, 1.5f)
      .SetIgnoreTimeScale()
      .OnUpdate([img](float a) { img->SetAlpha(a); });
  Invoke([this] { OrbitDegreesImageDisable(); }, 2.0, "OrbitDegreesImageDisable");
}

void GameManager::OrbitDegreesImageDisable() {
  auto* img = OrbitcameraImg;
  engine().tweens()
      .Value(img->gameObject(), img->alpha(), 0, 1.0f)
      .SetIgnoreTimeScale()
      .OnUpdate([img](float a) { img->SetAlpha(a); });
}

void GameManager::Help_ContinueBtnClicked() {
  PlayButtonSound();
  helpObj->SetActive(false);
  // Start shows the help only while this value is 0, so it is not offered again after Continue.
  GameEnums::SetHelp(1);
}

void GameManager::RainEffectOn() {
  rainEffect->SetActive(true);
  if (auto* s = Sounds()) Play(s->Sound_Rain);
  // These settings belong to the engine, not to the rain object, so hiding that object does not
  // undo them.
  auto& rs = engine().renderSettings();
  rs.skybox = cloudy_skybox;
  rs.fogColor = raining_FogColor;
  rs.ambientLight = raining_LightCOlor;
  if (bgTreesMat) bgTreesMat->color = bgtreesMat_color;
}

void GameManager::RainEffectOff() {
  rainEffect->SetActive(false);
  if (auto* s = Sounds()) {
    s->Stop_AllSounds();
    // Stopping all sounds for the rain's sake silences the play area too, so its sound is started
    // again.
    Play(s->Sound_playarea);
  }
}

void GameManager::WatchVideoToContinueSuccessEvent() {
  PlayButtonSound();
  prelFObj->SetActive(false);
  if (myTruck) SetTruckKinematic(myTruck, false);
  int i = LevelSelection::levelToLoad - 1;
  // If the scene was opened with levelToLoad at 0, i is -1 here; SetLevelActive has then set
  // levelNum to 1, so element 0, the level really in play, gets the time.
  if (i < 0 || i >= int(myLevels.size())) i = levelNum - 1;
  // The time is set to 60 seconds, not added to. Without it, a running countdown still at or below
  // zero would freeze the truck and show the page again on its next update.
  if (auto* lm = myLevels[i]->GetComponent<LevelManager>()) lm->levelTime = 60;
}

}  // namespace game
