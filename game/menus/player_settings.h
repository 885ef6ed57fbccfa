#pragma once
// The settings beside the music switch: music and effects volumes, the on-screen driving controls,
// full screen and the window's size. Each is stored at once (the volumes and the controls in the
// progress store, the window in the store's window keys, see engine/application.h) and takes effect
// at once; the page shows what is stored each time it opens.
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class PlayerSettings : public engine::Component {
 public:
  engine::Slider* musicVolume = nullptr;    // 0..100
  engine::Slider* effectsVolume = nullptr;  // 0..100
  engine::Text* onScreenControlsText = nullptr;
  engine::Text* fullScreenText = nullptr;
  engine::Text* windowSizeText = nullptr;

  // The window sizes the size button steps through (16:9, 16:10, 4:3 and 21:9).
  static const std::vector<std::pair<int, int>>& WindowSizes();

  void OnEnable() override;
  void MusicVolumeChanged(float v);
  void EffectsVolumeChanged(float v);
  void OnScreenControlsBtnClicked();
  void FullScreenBtnClicked();
  void WindowSizeBtnClicked();

 private:
  void Refresh();
  bool refreshing_ = false;
};

}  // namespace game
