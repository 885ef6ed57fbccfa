#pragma once
// The hotel page: a room at a random price, a progress bar while sleeping, then close.
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class HotelManager : public engine::Component {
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
  void OnEnable() override;  // each showing picks a new price
  void Update() override;

  void TakeSleepBtnClicked();
  void CancelBtnClicked();
  void CloseBtnClicked();
};

}  // namespace game
