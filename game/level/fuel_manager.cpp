/*
 * Mirrors the truck's fuel level to the HUD gauge and runs the refill. A second after Start the
 * fuel values are read, which lets Update follow the tank; an empty gauge brings up the prompt
 * with a price. Accepting sets increasefuel, and Update then fills a separate bar and writes the
 * truck's tank only when that bar is full. Closing puts the panels back for the next prompt.
 */
#include "game/level/fuel_manager.h"

#include <cmath>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/sound_manager.h"
#include "game/level/game_manager.h"
#include "game/level/truck_body.h"
#include "kit/drive_controller.h"

namespace game {

FuelManager* FuelManager::instance = nullptr;

namespace {
// The level written to the truck after a refill. The filling bar's maximum is also 62, so the two
// have to change together.
constexpr float kFullTank = 62;

std::string Num(float v) {
  std::string s = std::to_string(v);
  // std::to_string gives six decimals: 62.500000 becomes "62.5", and 60.000000 becomes "60." and
  // then "60". The decimal point stops the trimming, so zeros of the whole part are kept.
  s.erase(s.find_last_not_of('0') + 1);
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s;
}
}  // namespace

std::string FormatPrice(float price) { return "$" + std::to_string(std::lround(price)); }

void FuelManager::OnCreate() { instance = this; }

void FuelManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void FuelManager::Start() {
  // GameManager spawns the truck in its own Start, so the delay makes the reading independent of
  // which Start runs first.
  Invoke([this] { GetPlayerFuelDetails(); }, 1.0, "GetPlayerFuelDetails");
}

void FuelManager::GetPlayerFuelDetails() {
  auto* gm = GameManager::instance;
  carController = gm && gm->myTruck ? gm->myTruck->GetComponent<kit::DriveController>() : nullptr;
  auto* player = kit::DriveController::activePlayerVehicle();
  // The active vehicle is preferred, with the spawned truck as fallback. If neither exists,
  // calculateFuelNow stays false and Update leaves the gauge alone.
  if (!player) player = carController;
  if (!player) {
    engine::LogWarning("----- no player truck to read the fuel from");
    return;
  }
  FullTankCapacity = player->fuelTank;
  FuelAmount = player->fuelTankCapacity;
  calculateFuelNow = true;
  engine::Log("Full tank capacity::" + Num(FullTankCapacity));
  engine::Log("Fuel Amount::" + Num(FuelAmount));
}

void FuelManager::Update() {
  if (calculateFuelNow && carController) {
    FullTankCapacity = carController->fuelTank;
    fuelFillBar->SetValue(FullTankCapacity);
    if (fuelFillBar->value() <= 0) StartCoroutine(EnableFuelFillingPrompt());
  }
  if (increasefuel) {
    // The bar moves 0.1 per frame, so a refill from empty takes about 620 frames. The truck's own
    // tank keeps its old level until the bar is full.
    FuelFillingImg->SetValue(FuelFillingImg->value() + 0.1f);
    if (FuelFillingImg->value() == FuelFillingImg->maxValue) {
      engine::Log("tank full");
      increasefuel = false;
      tankFulltext->gameObject()->SetActive(true);
      closeBtn->SetActive(true);
      auto* player = kit::DriveController::activePlayerVehicle();
      if (!player) player = carController;
      if (player) player->fuelTank = kFullTank;
    }
  }
}

engine::Task FuelManager::EnableFuelFillingPrompt() {
  co_await engine::WaitSeconds(0.1);
  NoFuelObj->SetActive(true);
  CalculatingFuelCost();
  auto* gm = GameManager::instance;
  if (gm && gm->myTruck) SetTruckKinematic(gm->myTruck, true);
  co_await engine::WaitSeconds(2);
  // This coroutine ends the freeze itself after two seconds; the prompt's buttons do not touch it.
  if (gm && gm->myTruck) SetTruckKinematic(gm->myTruck, false);
}

void FuelManager::CalculatingFuelCost() {
  // Before the fuel values are read (the first second) the capacity is unknown: price a full tank
  // as empty-fraction 0 rather than dividing by zero.
  fuelCost = FuelAmount > 0 ? FullTankCost * (FuelAmount - FullTankCapacity) / FuelAmount : 0;
  engine::Log("fuel cost::" + Num(fuelCost));
  fuelCostText->text = FormatPrice(fuelCost);
}

void FuelManager::FillFuel_yesBtnClicked() {
  PlayButtonSound();
  fuelPromptObj->SetActive(false);
  fuelFillingObj->SetActive(true);
  // The bar starts at the present level, so the animation covers just the missing fuel.
  FuelFillingImg->SetValue(FullTankCapacity);
  increasefuel = true;
}

void FuelManager::CancelBtnClicked() {
  PlayButtonSound();
  NoFuelObj->SetActive(false);
}

void FuelManager::FillFuel_CloseBtnClicked() {
  PlayButtonSound();
  fuelFillingObj->SetActive(false);
  // The prompt is switched back on and the bar emptied so that the next time NoFuelObj shows, it
  // opens at the question and not at a finished refill.
  fuelPromptObj->SetActive(true);
  closeBtn->SetActive(false);
  tankFulltext->gameObject()->SetActive(false);
  FuelFillingImg->SetValue(0);
  NoFuelObj->SetActive(false);
}

}  // namespace game
