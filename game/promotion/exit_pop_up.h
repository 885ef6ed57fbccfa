#pragma once
// The back key's one handler: the app's own exit pop-up, or, online with an exit page configured, the
// native exit web page (and closing whichever web page is open). Persistent, in the first scene.
#include "engine/component.h"

namespace game {

class ExitPopUp : public engine::Component {
 public:
  static ExitPopUp* instance;

  engine::GameObject* ExitInNoNet = nullptr;  // root of the app's own exit pop-up
  engine::GameObject* PopUp = nullptr;
  engine::GameObject* YesBtn = nullptr;
  engine::GameObject* NoBtn = nullptr;
  bool isNativeExtiOpened = false;

  void OnCreate() override;
  void OnDestroy() override;
  void Update() override;
  // What one press of the back key does.
  void BackPressed();
  void OpenExitPopUp();
  void CloseExitPopUp();
  void YesClick();
  void NoClick();
};

}  // namespace game
