#pragma once
// The full-screen cross-promotion advertisement shown once per run on the main menu. Persistent, in
// the first scene, so the image can be set whenever it arrives; hidden until opened.
#include "engine/component.h"

namespace engine {
class Image;
}

namespace game {

class MenuAdPage : public engine::Component {
 public:
  static MenuAdPage* instance;

  engine::Image* MenuAdImg = nullptr;
  engine::GameObject* CloseBtn = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  // Puts the orchestrator's downloaded image on the page.
  void SetMenuAdTexture();
  // Shows the page after the orchestrator's menuAdDelay.
  void Open();
  void showMenuAd();
  void MenuAdClick();
  void Close();
};

}  // namespace game
