#include "game/level/hotel_manager.h"

#include <string>

#include "engine/random.h"
#include "game/core/sound_manager.h"

namespace game {

HotelManager* HotelManager::instance = nullptr;

void HotelManager::OnCreate() { instance = this; }

void HotelManager::OnDestroy() {
  if (instance == this) instance = nullptr;
}

void HotelManager::OnEnable() {
  if (hotelRoomCost.empty()) return;
  int i = engine::Random::Range(0, int(hotelRoomCost.size()));
  HotelRoomCosttext->text = "$" + std::to_string(hotelRoomCost[i]);
}

void HotelManager::Update() {
  if (!isSleeping) return;
  sleepFillBar->SetValue(sleepFillBar->value() + 0.15f);
  if (sleepFillBar->value() == sleepFillBar->maxValue) {
    isSleeping = false;
    CloseBtn->SetActive(true);
  }
}

void HotelManager::TakeSleepBtnClicked() {
  PlayButtonSound();
  HotelSleepPrompt->SetActive(false);
  HotelObj->SetActive(true);
  isSleeping = true;
}

void HotelManager::CancelBtnClicked() {
  PlayButtonSound();
  gameObject()->SetActive(false);
}

void HotelManager::CloseBtnClicked() {
  PlayButtonSound();
  HotelObj->SetActive(false);
  HotelSleepPrompt->SetActive(true);
  sleepFillBar->SetValue(0);
  gameObject()->SetActive(false);
}

}  // namespace game
