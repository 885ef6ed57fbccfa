#pragma once
// The restaurant page: a meal at a random price, a progress bar while eating, then close.
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class RestaurantManager : public engine::Component {
 public:
  static RestaurantManager* instance;

  std::vector<int> foodCost;  // possible prices; never empty
  engine::Text* foodCosttext = nullptr;
  bool isEating = false;
  engine::GameObject* CloseBtn = nullptr;
  engine::GameObject* EatingFoodObj = nullptr;
  engine::Slider* foodFillBar = nullptr;  // 0..100
  engine::GameObject* foodPromptObj = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void OnEnable() override;  // each showing picks a new price
  void Update() override;

  void TakeFoodBtnClicked();
  void CancelBtnClicked();
  void CloseBtnClicked();
};

}  // namespace game
