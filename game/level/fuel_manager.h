#pragma once
// The HUD fuel gauge and the fuel prompt: shows the tank, prices a refill and fills the tank.
#include "engine/component.h"
#include "engine/ui.h"

namespace kit {
class DriveController;
}

namespace game {

class FuelManager : public engine::Component {
 public:
  static FuelManager* instance;

  kit::DriveController* carController = nullptr;
  float FullTankCapacity = 0;  // the tank level, mirrored every frame
  float FuelAmount = 0;        // the tank capacity
  engine::Slider* fuelFillBar = nullptr;
  engine::GameObject* NoFuelObj = nullptr;
  engine::GameObject* fuelPromptObj = nullptr;
  float fuelCost = 0;
  float FullTankCost = 0;
  engine::GameObject* fuelFillingObj = nullptr;
  engine::Slider* FuelFillingImg = nullptr;  // maximum 62
  engine::GameObject* closeBtn = nullptr;
  engine::Text* fuelCostText = nullptr;
  bool increasefuel = false;
  engine::Text* tankFulltext = nullptr;
  bool calculateFuelNow = false;

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  void GetPlayerFuelDetails();
  void CalculatingFuelCost();
  engine::Task EnableFuelFillingPrompt();
  void FillFuel_yesBtnClicked();
  void CancelBtnClicked();
  void FillFuel_CloseBtnClicked();
};

// "$" and the price rounded to a whole number, halves away from zero.
std::string FormatPrice(float price);

}  // namespace game
