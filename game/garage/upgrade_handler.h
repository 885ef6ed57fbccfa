#pragma once
// The camera-tour garage page: the trucks are parked in a row and the camera flies between them.
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"
#include "engine/ui.h"

namespace game {

class UpgradeHandler : public engine::Component {
 public:
  static UpgradeHandler* instance;
  static int truckIndex;  // truck on display

  std::vector<engine::GameObject*> myTrucksAry;
  std::vector<engine::GameObject*> cameraPos;  // camera point of each truck
  engine::GameObject* myCamera = nullptr;
  std::vector<int> truckPrice;
  engine::Text* truckPriceText = nullptr;
  int totalTrucks = 0;
  engine::Text* totalCoinstext = nullptr;
  engine::GameObject* selectBtn = nullptr;
  engine::GameObject* buyBtn = nullptr;
  std::vector<engine::GameObject*> ObjToTween;  // hidden during each flight
  engine::GameObject* loadingPage = nullptr;
  std::string sceneToLoad;
  std::string truckBoughtString;  // as read at the last ownership check

  void OnCreate() override;
  void OnEnable() override;
  void Start() override;
  void OnDestroy() override;

  void nextBtnClicked();
  void PrevbtnClicked();
  void BuyBtnClick(int unused = 0);
  void SelectBtnClicked();
  void Upgrade_BackBtnClicked();

  void TruckUnlockCheck(int unused = 0);
  void CheckTruckPurchased();
  void AssignTruckPrice();
  void UpdateTotalCoins();
  void MovecameraToTruckPos(int i);
  engine::Task DisableAndEnableAllUI(float unused);
  void LoadPlayarea();
  void LoadLevelSelection();
  void OpenMenu();

 private:
  int Count() const;
  std::vector<engine::Vec3> homes_;
};

}  // namespace game
