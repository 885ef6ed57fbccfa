#pragma once
// The restaurant page: a meal at a random price, a progress bar while eating, then close.
#include <vector>

#include "game/level/rest_stop_page.h"

namespace game {

class RestaurantManager : public RestStopPage {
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

  void TakeFoodBtnClicked() { Accept(); }

 protected:
  Parts parts() override {
    return {foodCost, foodCosttext, isEating, CloseBtn, EatingFoodObj, foodFillBar, foodPromptObj};
  }
};

}  // namespace game
