#pragma once
// A panel that offers, one at a time and in turn, to follow the studio on four social networks for
// coins; a network leaves the rotation for good once used.
#include <cstdint>

#include "engine/component.h"

namespace engine {
class Text;
}

namespace game {

class SocialBtnsController : public engine::Component {
 public:
  static SocialBtnsController* instance;

  engine::GameObject* FacebookBtn = nullptr;
  engine::GameObject* YoutubeBtn = nullptr;
  engine::GameObject* TwitterBtn = nullptr;
  engine::GameObject* InstagramBtn = nullptr;
  engine::Text* FBCoinsTxt = nullptr;
  engine::Text* YoutubeCoinsTxt = nullptr;
  engine::Text* TwitterCoinsTxt = nullptr;
  engine::Text* InstagramCoinsTxt = nullptr;
  int32_t FBRewardCoins = 0;
  int32_t YoutubeRewardCoins = 0;
  int32_t TwitterRewardCoins = 0;
  int32_t InstagramRewardCoins = 0;

  int32_t BtnType = 0;  // 0 Facebook, 1 YouTube, 2 Twitter, 3 Instagram
  bool IsFoundPossibility = false;

  void OnCreate() override;
  void OnEnable() override;
  void OnDestroy() override;
  void Open();
  void Close();
  void hideAllBtns();
  void GetBtnDisplay();
  void FacebookBtnClick();
  void YoutubeBtnClick();
  void TwitterBtnClick();
  void InstagramBtnClick();
};

}  // namespace game
