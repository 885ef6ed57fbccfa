#pragma once
// A rate button for menus: opens the rate pop-up until the player has rated.
#include "engine/component.h"

namespace game {

class RateBtnHandler : public engine::Component {
 public:
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void RateClicked();
  void SuccessCallBack();

 private:
  int token_ = 0;
};

}  // namespace game
