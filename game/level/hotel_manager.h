#pragma once
// The hotel page: a room at a random price, a progress bar while sleeping, then close.
#include <vector>

#include "game/level/rest_stop_page.h"

namespace game {

class HotelManager : public RestStopPage {
 public:
  static HotelManager* instance;

  std::vector<int> hotelRoomCost;  // possible prices; never empty
  engine::Text* HotelRoomCosttext = nullptr;
  bool isSleeping = false;
  engine::GameObject* CloseBtn = nullptr;
  engine::GameObject* HotelObj = nullptr;
  engine::Slider* sleepFillBar = nullptr;  // 0..100
  engine::GameObject* HotelSleepPrompt = nullptr;

  void OnCreate() override;
  void OnDestroy() override;

  void TakeSleepBtnClicked() { Accept(); }

 protected:
  Parts parts() override {
    return {hotelRoomCost, HotelRoomCosttext, isSleeping, CloseBtn, HotelObj, sleepFillBar, HotelSleepPrompt};
  }
};

}  // namespace game
