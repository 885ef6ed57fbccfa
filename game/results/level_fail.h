#pragma once
// The level-fail page of "0_LevelFail": fail sound, page report, home or back to the level selection.
#include <string>

#include "engine/component.h"

namespace engine {
class Text;
}

namespace game {

class LevelFail : public engine::Component {
 public:
  static LevelFail* instance;

  // Why the level failed: the play scene sets it before it loads the page, which says so.
  enum class Reason { TimeUp, GaveUp, Wrecked };
  static Reason reason;
  static std::string ReasonText(Reason r);

  engine::GameObject* loadingPage = nullptr;
  engine::Text* reasonText = nullptr;  // the page's line about what happened

  void OnCreate() override;
  void Start() override;
  void OnDestroy() override;
  void HomeBtnClicked();
  void RetryBtnClicked();
  void LoadMenu();
  void LoadLevelSelection();
};

}  // namespace game
