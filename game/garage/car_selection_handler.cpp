/*
 * Runs a garage page that shows one truck at a time to buy or select. Start picks the opening
 * truck from the store; the arrow handlers then move the shared carIndex, swap the active truck
 * and refresh price and buttons. Buying goes through TryBuyTruck, which writes the store, after
 * which the page rereads coins and ownership. Selecting hands the index over in
 * GameEnums::currentVehicleNum and loads the next scene after a delay. carIndex must change before
 * the price and button helpers run, because they read it directly.
 */
#include "game/garage/car_selection_handler.h"

#include <string>

#include "engine/engine.h"
#include "engine/log.h"
#include "game/core/game_enums.h"
#include "game/core/sound_manager.h"
#include "game/garage/truck_prices.h"
#include "game/promotion/ad_manager.h"

namespace game {

CarSelectionHandler* CarSelectionHandler::Instance = nullptr;
int CarSelectionHandler::carIndex = 0;

namespace {
void SetActive(engine::GameObject* o, bool on) {
  if (o) o->SetActive(on);
}
}  // namespace

void CarSelectionHandler::OnCreate() {
  Instance = this;
  ReportPage(PageType::Upgrade, 1, 0);
}

void CarSelectionHandler::OnDestroy() {
  if (Instance == this) Instance = nullptr;
}

int CarSelectionHandler::Price(int i) const {
  // A truck with no entry in the price list counts as costing 0, on the label as well as in the
  // purchase.
  if (i < 0 || i >= int(carCostAry.size())) return 0;
  return carCostAry[i];
}

void CarSelectionHandler::Display(int i, bool on) {
  if (i < 0 || i >= TruckCount() || !carArray[i]) return;
  carArray[i]->SetActive(on);
}

void CarSelectionHandler::Start() {
  vehicleBoughtString = GameEnums::VehiclesUnlocked();
  // This key holds the index of the last truck bought, or 0 before any purchase, so the page
  // reopens on that truck.
  carIndex = GameEnums::LatestLevelUnlocked();
  // A stored index outside the garage (damaged store, fewer trucks) opens on the first truck.
  if (carIndex < 0 || carIndex >= TruckCount()) {
    if (carIndex != 0) engine::LogWarning("Garage: stored truck index " + std::to_string(carIndex) + " is out of range");
    carIndex = 0;
  }
  UpdateCoinsText();
  CarUnlockCheck(carIndex);
  vehicleBoughtString = GameEnums::VehiclesUnlocked();
  // With exactly 3 levels unlocked and truck 1 not owned, the page opens on truck 1 instead of the
  // stored one and prompts for it a second later.
  if (GameEnums::LevelsUnlocked() == 3 && !TruckOwned(vehicleBoughtString, 1) && TruckCount() > 1) {
    carIndex = 1;
    Display(1, true);
    ShowCarPrice();
    // The buttons follow the truck on display at once, so the unowned truck can't be selected in the
    // second before the prompt.
    CarUnlockCheck(carIndex);
    Invoke([this] { SetForcePurchase(); }, 1.0, "SetForcePurchase");
  } else {
    Display(carIndex, true);
    ShowCarPrice();
  }
  TweenUI();
}

// The argument is ignored: the buttons follow carIndex. It also refreshes vehicleBoughtString,
// which BuyBtnClick later hands to TryBuyTruck.
void CarSelectionHandler::CarUnlockCheck(int) {
  vehicleBoughtString = GameEnums::VehiclesUnlocked();
  bool owned = TruckOwned(vehicleBoughtString, carIndex);
  SetActive(selectBtn, owned);
  SetActive(buyBtn, !owned);
}

void CarSelectionHandler::CheckCarPurchased() { CarUnlockCheck(carIndex); }

void CarSelectionHandler::ShowCarPrice() {
  if (carCostText) carCostText->text = std::to_string(Price(carIndex));
}

void CarSelectionHandler::UpdateCoinsText() {
  if (totalCoinsText) totalCoinsText->text = std::to_string(GameEnums::TotalCoins());
  if (forcePurchaseText) forcePurchaseText->text = ForcePurchaseLine();
}

std::string CarSelectionHandler::ForcePurchaseLine() const {
  const int price = Price(carIndex), coins = GameEnums::TotalCoins();
  // Equality counts as enough, matching TryBuyTruck, which refuses only when coins are below the
  // price: 3000 coins buy a 3000 coin truck, 2999 do not.
  if (coins >= price) return "You have enough coins for this truck: buy it now!";
  return "This truck costs " + std::to_string(price) + " coins, you have " + std::to_string(coins) +
         ": finish levels to earn the rest!";
}

void CarSelectionHandler::SetForcePurchase() {
  CarUnlockCheck(carIndex);
  if (forcePurchaseText) forcePurchaseText->text = ForcePurchaseLine();
  SetActive(forcePurchaseObj, true);
}

void CarSelectionHandler::NextBtnClicked() {
  PlayButtonSound();
  if (carIndex >= TruckCount() - 1) return;
  SetActive(prevBtn, true);
  // Fetched before the index moves, since carIndex then names the next truck.
  auto* old = carIndex >= 0 && carIndex < TruckCount() ? carArray[carIndex] : nullptr;
  ++carIndex;
  if (old) {
    old->SetActive(false);
    auto p = old->localPosition();
    // The hidden truck goes back to local height 1 with x and z kept, so it reappears from there
    // whatever its height was when it was hidden.
    old->SetLocalPosition({p.x, 1.0f, p.z});
  }
  Display(carIndex, true);
  ShowCarPrice();
  CarUnlockCheck(carIndex);
}

void CarSelectionHandler::PrevBtnClicked() {
  PlayButtonSound();
  if (carIndex <= 0) return;
  auto* old = carIndex < TruckCount() ? carArray[carIndex] : nullptr;
  --carIndex;
  if (old) {
    old->SetActive(false);
    auto p = old->localPosition();
    old->SetLocalPosition({p.x, 1.0f, p.z});
  }
  Display(carIndex, true);
  ShowCarPrice();
  CarUnlockCheck(carIndex);
}

void CarSelectionHandler::BuyBtnClick(int) {
  PlayButtonSound();
  int i = carIndex;
  // The new ownership string is built from the page's copy, so that copy must be current or a
  // truck owned in the store could be lost. A refused purchase leaves the page as it is.
  if (!TryBuyTruck(i, Price(i), vehicleBoughtString)) return;
  UpdateCoinsText();
  CarUnlockCheck(i);
  if (GameEnums::LevelsUnlocked() == 3) SetActive(forcePurchaseObj, false);
}

void CarSelectionHandler::SelectBtnClicked() {
  PlayButtonSound();
  GameEnums::currentVehicleNum = carIndex;
  SetActive(loadingPage, true);
  // Pressing again during the 1.5 second wait does not schedule a second load.
  if (!IsInvoking("LoadPlayarea")) Invoke([this] { LoadPlayarea(); }, 1.5, "LoadPlayarea");
}

void CarSelectionHandler::BackBtnClicked() {
  PlayButtonSound();
  carIndex = 0;
  SetActive(loadingPage, true);
  if (!IsInvoking("LoadLevelSelection")) Invoke([this] { LoadLevelSelection(); }, 1.0, "LoadLevelSelection");
}

void CarSelectionHandler::LoadPlayarea() { engine().LoadScene(sceneToLoad); }
void CarSelectionHandler::LoadLevelSelection() { engine().LoadScene("0_LevelSelection"); }
void CarSelectionHandler::OpenMenu() { engine().LoadScene("0_MenuScene"); }

void CarSelectionHandler::TweenUI() {
  for (auto* o : scalingObjs) {
    if (!o) continue;
    auto s = o->localScale();
    engine().tweens().ScaleFrom(o, {0, 0, s.z}, 0.5f).SetEase(engine::Ease::Spring).SetDelay(tweenDelay);
    // The delay is a member and grows per object: the entrances start at 0.2, 0.45, 0.7 seconds
    // and so on. A second call would carry on from the last value. Null entries take no slot.
    tweenDelay += 0.25f;
  }
}

}  // namespace game
