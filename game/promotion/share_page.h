#pragma once
// The share pop-up offered after chosen levels; pays the orchestrator's ShareCoins on the share tap.
#include "engine/component.h"

namespace engine {
class Text;
}

namespace game {

class SharePage : public engine::Component {
 public:
  static SharePage* instance;

  engine::GameObject* PopUp = nullptr;
  engine::GameObject* CloseBtn = nullptr;
  engine::Text* Desc = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void Open();
  void Close();
  void ShareClick();
};

}  // namespace game
