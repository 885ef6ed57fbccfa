#pragma once
// The framework's demonstration menu: one button per framework service, and its own sample coin count
// ("MyCoins"), separate from the game's coins.
#include "engine/component.h"

namespace engine {
class Text;
}

namespace game {

class MenuSample : public engine::Component {
 public:
  static MenuSample* instance;

  engine::Text* CoinsTxt = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void UpdateCoins();

  void PlayClick();
  void WatchVideo();
  void LBClick();
  void ACHClick();
  void MoreGamesClick();
  void FBLoginClick();
  void FBShareClick();
  void SubmitScore();
  void ShowAd();
  void ShowRewardVideoAd();
  void ValidateNet1();
  void LoadNet1Ad();
  void ShowNet1Ad();
  void ShowNet1VideoAd();
};

}  // namespace game
