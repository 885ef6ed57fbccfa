/*
 * Runs the level's countdown and the change to its second map. Update counts only while startTimer
 * is set, which other classes switch on and off as the engine starts or the truck is wrecked and
 * repaired. When the time is up it stops the engine, freezes the truck and shows the pre-fail
 * page. LoadNextmap swaps scenery, sky and truck position in one timed sequence.
 */
#include "game/level/level_manager.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "game/level/game_manager.h"
#include "game/level/truck_body.h"
#include "kit/drive_controller.h"

namespace game {

LevelManager* LevelManager::instance = nullptr;

void LevelManager::OnCreate() { instance = this; }

void LevelManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void LevelManager::Start() {
  // Taken before the countdown changes levelTime; a limit already set above zero is kept.
  if (timeLimit <= 0) timeLimit = levelTime;
  DisableObjects();
}

void LevelManager::DisableObjects() {
  for (auto* o : objToDisable)
    if (o) o->SetActive(false);
}

std::string FormatLevelTime(float seconds) {
  // Fractions are dropped, so 59.9 gives " 00:59". Minutes are not split into hours: 3725 gives "
  // 62:05".
  int m = int(std::floor(seconds / 60.0f));
  int s = int(std::floor(std::fmod(seconds, 60.0f)));
  char buf[32];
  std::snprintf(buf, sizeof buf, " %02d:%02d", m, s);
  return buf;
}

void LevelManager::Update() {
  if (!startTimer) return;
  levelTime -= engine::Time::deltaTime();
  timeCounted += engine::Time::deltaTime();
  auto* gm = GameManager::instance;
  // The text is written only above zero, so a negative time never reaches the display.
  if (levelTime > 0) {
    if (gm && gm->timerText) gm->timerText->text = FormatLevelTime(levelTime);
  }
  if (levelTime <= 0 && gm) {
    if (gm->myTruckController) gm->myTruckController->StopEngine();
    if (gm->myTruck) SetTruckKinematic(gm->myTruck, true);
    if (gm->prelFObj) gm->prelFObj->SetActive(true);
  }
}

engine::Task LevelManager::LoadNextmap(float waitTime) {
  co_await engine::WaitSeconds(waitTime);
  auto* gm = GameManager::instance;
  auto* truck = gm ? gm->myTruck : nullptr;
  // The truck is held before the old theme goes, so physics cannot move it while the ground is
  // exchanged. It is released 1.5 seconds after being placed at the second spawn point.
  if (truck) SetTruckKinematic(truck, true);
  themeToDisable->SetActive(false);
  themeToEnable->SetActive(true);
  ChangeSkybox();
  if (truck) truck->SetPositionAndRotation(truckSpawnPos2->position(), truckSpawnPos2->rotation());
  co_await engine::WaitSeconds(1.5);
  if (truck) SetTruckKinematic(truck, false);
}

engine::Task LevelManager::SetRouteMap2Enable(float waitTime) {
  co_await engine::WaitSeconds(waitTime);
  RouteMap_1->SetActive(false);
  RouteMap_2->SetActive(true);
}

void LevelManager::ChangeSkybox() {
  auto* gm = GameManager::instance;
  if (!gm || !themeToEnable) return;
  // The sky is chosen by the theme object's exact name, so renaming that object in the scene
  // breaks the match; an unknown name leaves the sky as it was.
  const std::string& n = themeToEnable->name;
  auto& rs = engine().renderSettings();
  if (n == "Theme_snow") rs.skybox = gm->snow_skybox;
  else if (n == "Theme_Desert") rs.skybox = gm->desert_skybox;
  else if (n == "Theme_City") rs.skybox = gm->city_skybox;
  else if (n == "Theme_Forest") rs.skybox = gm->forset_skybox;
}

}  // namespace game
