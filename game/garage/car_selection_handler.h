#pragma once
// The showroom garage page: the trucks stand on one turntable and only the one on display is active.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class CarSelectionHandler : public engine::Component {
 public:
  static CarSelectionHandler* Instance;
  static int carIndex;  // truck on display

  std::vector<engine::GameObject*> carArray;  // one per truck, inactive in the scene
  std::vector<int> carCostAry;                // price of each truck
  engine::Text* carCostText = nullptr;
  engine::Text* totalCoinsText = nullptr;
  engine::GameObject* prevBtn = nullptr;
  engine::GameObject* selectBtn = nullptr;
  engine::GameObject* buyBtn = nullptr;
  engine::GameObject* forcePurchaseObj = nullptr;  // prompt to buy the truck on display
  engine::Text* forcePurchaseText = nullptr;       // its line: what the truck costs against the coins
  engine::GameObject* loadingPage = nullptr;
  std::vector<engine::GameObject*> scalingObjs;  // entrance animation
  float tweenDelay = 0.2f;
  std::string sceneToLoad;
  std::string vehicleBoughtString;  // as read at the last ownership check

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;

  void NextBtnClicked();
  void PrevBtnClicked();
  void BuyBtnClick(int unused = 0);
  void SelectBtnClicked();
  void BackBtnClicked();

  void CarUnlockCheck(int unused = 0);
  void CheckCarPurchased();
  void ShowCarPrice();
  void UpdateCoinsText();
  void LoadPlayarea();
  void LoadLevelSelection();
  void OpenMenu();
  void SetForcePurchase();
  // The prompt's line for the truck on display and the coins there are now.
  std::string ForcePurchaseLine() const;
  void TweenUI();

 private:
  int TruckCount() const { return int(carArray.size()); }
  void Display(int i, bool on);
  int Price(int i) const;
};

}  // namespace game
