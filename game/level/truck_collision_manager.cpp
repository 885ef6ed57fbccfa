/*
 * Turns the tag of an entered volume into a timed sequence. The four stops share StopStep, which
 * opens a page and holds the truck for three seconds; the map switch hands its work to
 * LevelManager behind a loading panel; the finish stores the run and then loads the results scene.
 * ObjTriggeredToTruck links the dispatch to the end of a stop, where that volume is switched off.
 */
#include "game/level/truck_collision_manager.h"

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "game/level/fuel_manager.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/truck_body.h"
#include "game/results/run_records.h"
#include "kit/drive_controller.h"

namespace game {

void TruckCollisionManager::OnTriggerEnter(engine::Collider* other) {
  if (other) EnteredVolume(other->gameObject());
}

void TruckCollisionManager::EnteredVolume(engine::GameObject* volume) {
  if (!volume) return;
  // Recorded for every volume, whatever its tag, so even a rain volume entered during a stop
  // replaces the stop zone here.
  ObjTriggeredToTruck = volume;
  const std::string& tag = volume->tag;
  if (tag == "PetrolPumptrigger") StartCoroutine(OpenPetrolPumpObj());
  else if (tag == "RestaurantTrigger") StartCoroutine(OpenRestaurantObj());
  else if (tag == "HotelTrigger") StartCoroutine(OpenHotelObj());
  else if (tag == "PoliceCheckingTrigger") StartCoroutine(OpenPoliceCheckObj());
  else if (tag == "LoadNextMapTrigger") StartCoroutine(LoadNextmap());
  else if (tag == "FinishTrigger") {
    // The flag keeps a second finish volume, or a second entry into the same one, from recording
    // the run again.
    if (!runRated_) RunRecords::FinishPlayedRun();  // the stars and best time, beside the score
    runRated_ = true;
    StartCoroutine(LoadLevelComplete(1.0f));
  }
  else if (tag == "RainTrigger") {
    if (GameManager::instance) GameManager::instance->RainEffectOn();
  }
}

engine::Task TruckCollisionManager::OpenPetrolPumpObj() { co_await StopStep(Stop::PetrolPump); }
engine::Task TruckCollisionManager::OpenRestaurantObj() { co_await StopStep(Stop::Restaurant); }
engine::Task TruckCollisionManager::OpenHotelObj() { co_await StopStep(Stop::Hotel); }
engine::Task TruckCollisionManager::OpenPoliceCheckObj() { co_await StopStep(Stop::Police); }

// Opens the page after 0.1 s, then stops the engine and freezes the truck, and releases it 3 s
// later whether or not the page has been closed. Without a GameManager the stop is dropped before
// anything is frozen.
engine::Task TruckCollisionManager::StopStep(Stop kind) {
  co_await engine::WaitSeconds(0.1);
  auto* gm = GameManager::instance;
  if (!gm) co_return;
  switch (kind) {
    case Stop::PetrolPump:
      engine::Log("triggered to petrol pump trigger");
      gm->NoFuelObj->SetActive(true);
      // The cost is worked out on each visit, after the page has been made active.
      if (FuelManager::instance) FuelManager::instance->CalculatingFuelCost();
      break;
    case Stop::Restaurant:
      engine::Log("triggered to restaurant trigger");
      gm->restaurantObj->SetActive(true);
      break;
    case Stop::Hotel:
      engine::Log("triggered to hotel trigger");
      gm->HotelObj->SetActive(true);
      break;
    case Stop::Police:
      engine::Log("triggered to police trigger");
      gm->policeCheckingObj->SetActive(true);
      break;
  }
  if (gm->myTruckController) gm->myTruckController->StopEngine();
  // Stopping the engine alone would let the truck roll on; the kinematic body holds it, and a
  // coupled trailer with its cargo is held too.
  SetTruckKinematic(gameObject(), true);
  co_await engine::WaitSeconds(3);
  SetTruckKinematic(gameObject(), false);
  // Normally the stop zone itself, so each zone serves once; a volume entered during the wait
  // takes its place (the zone then stays).
  if (ObjTriggeredToTruck) ObjTriggeredToTruck->SetActive(false);
}

engine::Task TruckCollisionManager::LoadNextmap() {
  co_await engine::WaitSeconds(0.1);
  auto* gm = GameManager::instance;
  auto* lm = LevelManager::instance;
  if (gm) gm->loadingMapObj->SetActive(true);
  if (lm) {
    // Both tasks are started on LevelManager, so they belong to that component and not to the
    // truck's.
    lm->StartCoroutine(lm->LoadNextmap(0.1f));
    lm->StartCoroutine(lm->SetRouteMap2Enable(0.1f));
  }
  // The panel covers the switch for a fixed 5 s; it does not wait for the two tasks to report that
  // they are done.
  co_await engine::WaitSeconds(5);
  if (gm) gm->loadingMapObj->SetActive(false);
}

engine::Task TruckCollisionManager::LoadLevelComplete(float waitTime) {
  co_await engine::WaitSeconds(waitTime);
  engine().LoadScene("0_LevelComplete");
}

}  // namespace game
