#pragma once
// The ad and pop-up orchestrator (persistent). Pages report themselves with RunActions.
#include "engine/component.h"
#include "game/promotion/page_type.h"

namespace game {

class AdManager : public engine::Component {
 public:
  static AdManager* instance;

  void OnCreate() override;
  void OnDestroy() override;
  // A page reports itself: its type, the level number and the score.
  void RunActions(PageType CurrentPage, int LvlNo = 1, int score = 0);
};

// Reports a page when the orchestrator exists (a scene started on its own has none).
void ReportPage(PageType pageType, int LvlNo = 1, int score = 0);

}  // namespace game
