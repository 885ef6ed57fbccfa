#include "game/level/restaurant_manager.h"

#include <string>

#include "engine/random.h"
#include "game/core/sound_manager.h"

namespace game {

RestaurantManager* RestaurantManager::instance = nullptr;

void RestaurantManager::OnCreate() { instance = this; }

void RestaurantManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void RestaurantManager::OnEnable() {
  if (foodCost.empty()) return;
  int i = engine::Random::Range(0, int(foodCost.size()));
  foodCosttext->text = "$" + std::to_string(foodCost[i]);
}

void RestaurantManager::Update() {
  if (!isEating) return;
  foodFillBar->SetValue(foodFillBar->value() + 0.15f);
  if (foodFillBar->value() == foodFillBar->maxValue) {
    isEating = false;
    CloseBtn->SetActive(true);
  }
}

void RestaurantManager::TakeFoodBtnClicked() {
  PlayButtonSound();
  foodPromptObj->SetActive(false);
  EatingFoodObj->SetActive(true);
  isEating = true;
}

void RestaurantManager::CancelBtnClicked() {
  PlayButtonSound();
  gameObject()->SetActive(false);
}

void RestaurantManager::CloseBtnClicked() {
  PlayButtonSound();
  EatingFoodObj->SetActive(false);
  foodPromptObj->SetActive(true);
  foodFillBar->SetValue(0);
  gameObject()->SetActive(false);
}

}  // namespace game
