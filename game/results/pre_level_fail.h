#pragma once
// The pre-fail page of the play scene: a countdown ring during which a rewarded video continues the
// level with 60 more seconds; a full ring hands over to "0_LevelFail".
#include <functional>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class PreLevelFail : public engine::Component {
 public:
  static PreLevelFail* instance;

  engine::Image* fillanim = nullptr;          // the countdown ring, fill 0..1
  bool isShowLF = false;                      // the hand-over has begun
  engine::GameObject* preLFObj = nullptr;     // the panel hidden at the hand-over (a child of the page)
  engine::GameObject* loadingPage = nullptr;  // full-screen loading panel (not inside preLFObj)
  // Runs on a watched video: the play scene's continue (hide this page, free the truck, 60 s more).
  std::function<void()> continueLevel;

  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDestroy() override;

  void WatchVideoToContinue();
  // The rewarded video's result.
  void OnRewardVideoResult(bool rewarded);

 private:
  engine::Task ShowLF();
  bool showLFStarted_ = false;
};

// What the play-scene builder hands over when it builds the pre-fail page.
struct PreLevelFailParts {
  engine::GameObject* page = nullptr;         // the page object; shown by the play scene at time-out
  engine::Image* fillanim = nullptr;
  engine::GameObject* preLFObj = nullptr;     // panel inside the page
  engine::GameObject* loadingPage = nullptr;  // inside the page, outside preLFObj
  engine::Button* watchVideoBtn = nullptr;    // bound to "PreLevelFail.WatchVideoToContinue"
  std::function<void()> continueLevel;        // GameManager's WatchVideoToContinueSuccessEvent
};

// Adds the controller to the page and binds its button. The page is usually built inactive.
PreLevelFail* AttachPreLevelFail(const PreLevelFailParts& parts);

}  // namespace game
