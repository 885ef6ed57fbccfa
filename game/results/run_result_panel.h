#pragma once
// The level-complete page's line for the run just finished, beside the fixed score: its stars, its
// time against the level's best, and the button that replays it.
#include <string>

#include "engine/component.h"
#include "engine/ui.h"

namespace game {

class RunResultPanel : public engine::Component {
 public:
  engine::Image* stars[3] = {nullptr, nullptr, nullptr};
  engine::Text* timeText = nullptr;     // "Time 1:12.3"
  engine::Text* bestText = nullptr;     // "Best 1:10.0", or "New best time!"
  engine::GameObject* replayBtn = nullptr;  // shown once the coins are credited, when there is a run to replay
  std::string playScene;                    // the play scene's name
  float replayAfter = 7.6f;                 // seconds: the page's credit comes at 7.5 s

  void Start() override;
  // The replay button: the run just finished, watched from the chase and roadside cameras.
  void ReplayBtnClicked();
};

}  // namespace game
