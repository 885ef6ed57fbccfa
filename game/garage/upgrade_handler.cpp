/*
 * Runs a garage page where the camera flies from truck to truck. The arrow handlers change the
 * shared truckIndex, start the flight through MovecameraToTruckPos and launch a coroutine that
 * hides the interface meanwhile. Buttons and price are set from truckIndex, ownership being reread
 * from the store. Buying goes through TryBuyTruck, and selecting records the choice before a
 * delayed scene load.
 */
#include "game/garage/upgrade_handler.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/garage/truck_prices.h"
#include "game/menus/slide_in.h"
#include "game/promotion/ad_manager.h"

namespace game {

UpgradeHandler* UpgradeHandler::instance = nullptr;
int UpgradeHandler::truckIndex = 0;

namespace {
void SetActive(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void UpgradeHandler::OnCreate() {
  instance = this;
  // Must be filled before OnEnable runs, because the slide takes its positions from here.
  homes_ = HomePositions(ObjToTween);
}

void UpgradeHandler::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void UpgradeHandler::OnEnable() { SlideAllIn(ObjToTween, homes_, engine::Ease::EaseInOutBack); }

// With totalTrucks 15, 15 trucks and 12 camera points the result is 12, so the last reachable
// index is 11.
int UpgradeHandler::Count() const {
  // Never step past the parked trucks or their camera points, whatever totalTrucks says.
  return std::min({totalTrucks, int(myTrucksAry.size()), int(cameraPos.size())});
}

void UpgradeHandler::Start() {
  // The index is static and outlives the page, so without this a return visit would start on the
  // last truck viewed.
  truckIndex = 0;
  MovecameraToTruckPos(truckIndex);
  UpdateTotalCoins();
  ReportPage(PageType::Upgrade, 1, 0);
}

void UpgradeHandler::MovecameraToTruckPos(int i) {
  // With an empty garage Count is 0, so even index 0 stops here before the arrays are read.
  if (i < 0 || i >= Count()) return;
  SetActive(myTrucksAry[i], true);
  if (myCamera && cameraPos[i]) {
    auto& tw = engine().tweens();
    tw.Move(myCamera, cameraPos[i]->position(), 1).SetEase(engine::Ease::Linear);
    tw.Rotate(myCamera, cameraPos[i]->eulerAngles(), 1);
  }
  TruckUnlockCheck(i);
  // The label changes halfway through the one second flight. AssignTruckPrice reads truckIndex
  // when it fires, so after quick presses it shows the truck current at that moment.
  Invoke([this] { AssignTruckPrice(); }, 0.5, "AssignTruckPrice");
}

// Hides the interface 0.1 seconds after the press and shows it again at about 1.15 seconds, just
// after the one second camera move has ended.
engine::Task UpgradeHandler::DisableAndEnableAllUI(float) {
  co_await engine::WaitSeconds(0.1);
  for (auto* o : ObjToTween) SetActive(o, false);
  co_await engine::WaitSeconds(1.05);
  for (auto* o : ObjToTween) SetActive(o, true);
}

// The argument is ignored and truckIndex decides, so the index must be updated first.
void UpgradeHandler::TruckUnlockCheck(int) {
  truckBoughtString = GameEnums::VehiclesUnlocked();
  bool owned = TruckOwned(truckBoughtString, truckIndex);
  SetActive(selectBtn, owned);
  SetActive(buyBtn, !owned);
}

void UpgradeHandler::CheckTruckPurchased() { TruckUnlockCheck(truckIndex); }

void UpgradeHandler::AssignTruckPrice() {
  int p = truckIndex >= 0 && truckIndex < int(truckPrice.size()) ? truckPrice[truckIndex] : 0;
  if (truckPriceText) truckPriceText->text = std::to_string(p);
}

void UpgradeHandler::UpdateTotalCoins() {
  if (totalCoinstext) totalCoinstext->text = std::to_string(GameEnums::TotalCoins());
}

void UpgradeHandler::nextBtnClicked() {
  PlayButtonSound();
  if (truckIndex >= Count() - 1) return;
  ++truckIndex;
  MovecameraToTruckPos(truckIndex);
  StartCoroutine(DisableAndEnableAllUI(0));
}

void UpgradeHandler::PrevbtnClicked() {
  PlayButtonSound();
  if (truckIndex <= 0) return;
  --truckIndex;
  MovecameraToTruckPos(truckIndex);
  StartCoroutine(DisableAndEnableAllUI(0));
  // Overrides the ownership check made during the move: stepping back to the first truck offers
  // selection whatever the stored string says. It has to come after MovecameraToTruckPos, which
  // sets the same buttons.
  if (truckIndex == 0) {
    SetActive(selectBtn, true);
    SetActive(buyBtn, false);
  }
}

void UpgradeHandler::BuyBtnClick(int) {
  PlayButtonSound();
  int i = truckIndex;
  int price = i >= 0 && i < int(truckPrice.size()) ? truckPrice[i] : 0;
  // TryBuyTruck writes back a string based on truckBoughtString, so the copy must match the store;
  // TruckUnlockCheck rereads it on each move.
  if (!TryBuyTruck(i, price, truckBoughtString)) return;
  UpdateTotalCoins();
  TruckUnlockCheck(i);
}

void UpgradeHandler::SelectBtnClicked() {
  PlayButtonSound();
  // This copy goes to the store and survives a restart, unlike currentVehicleNum.
  GameEnums::SetselectedTruck(truckIndex);
  // The play scene spawns currentVehicleNum, so the tour hands its choice over the same way.
  GameEnums::currentVehicleNum = truckIndex;
  SetActive(loadingPage, true);
  if (!IsInvoking("LoadPlayarea")) Invoke([this] { LoadPlayarea(); }, 1.5, "LoadPlayarea");
}

void UpgradeHandler::Upgrade_BackBtnClicked() {
  PlayButtonSound();
  SetActive(loadingPage, true);
  if (!IsInvoking("OpenMenu")) Invoke([this] { OpenMenu(); }, 2.0, "OpenMenu");
}

void UpgradeHandler::LoadPlayarea() { engine().LoadScene(sceneToLoad); }
void UpgradeHandler::LoadLevelSelection() { engine().LoadScene("0_LevelSelection"); }
void UpgradeHandler::OpenMenu() { engine().LoadScene("0_MenuScene"); }

}  // namespace game
