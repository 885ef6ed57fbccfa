#pragma once
// The first-run gift: opened by the start-up, pays the orchestrator's WelcomeGiftReward when claimed
// and then lets the start-up open the menu. In the first scene; hidden until opened.
#include "engine/component.h"

namespace engine {
class Text;
}

namespace game {

class WelcomeGiftPage : public engine::Component {
 public:
  static WelcomeGiftPage* instance;

  engine::GameObject* PopUp = nullptr;
  engine::GameObject* ClaimBtn = nullptr;
  engine::Text* Desc = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void Open();
  void Close();
  void claimBtnClick();
  bool showing() const;
};

}  // namespace game
