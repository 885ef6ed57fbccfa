// "0_LevelFail": the failed level's page, home or back to the level selection.
#include "engine/engine.h"
#include "game/results/level_fail.h"
#include "scenes/front_end_scenes.h"
#include "scenes/page_ui.h"

namespace scenes {

using namespace page;

void BuildLevelFailScene(engine::Engine& e) {
  auto* canvas = MakeCanvas(e);
  MakeImage(canvas, "Background", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight}, {0.2f, 0.08f, 0.08f, 1},
            "fail_background")
      ->raycastTarget = false;
  // Created before the buttons because their handlers capture this pointer.
  auto* lf = e.CreateObject("LevelFailController")->AddComponent<game::LevelFail>();
  auto* panel = MakeImage(canvas, "FailPanel", {0, 60}, {1000, 560}, kPanel, "panel")->gameObject();
  MakeText(panel, "Title", "Level Failed", {0, 170}, 88, {900, 130}, kRed);
  // The hint starts with the time-up wording, so the page has a sensible text even if no other
  // reason is set. The label is kept in reasonText so that it can be changed later.
  lf->reasonText = MakeText(panel, "Hint", game::LevelFail::ReasonText(game::LevelFail::Reason::TimeUp), {0, 20}, 48,
                            {900, 80});
  MakeButton(canvas, "HomeBtn", "Home", {-260, -360}, {340, 130}, kBlue, "LevelFail.HomeBtnClicked",
             [lf] { lf->HomeBtnClicked(); });
  MakeButton(canvas, "RetryBtn", "Retry", {260, -360}, {340, 130}, kGreen, "LevelFail.RetryBtnClicked",
             [lf] { lf->RetryBtnClicked(); });
  // Built last so that it is drawn over the panel and both buttons when shown.
  lf->loadingPage = MakeLoadingPanel(canvas);
}

}  // namespace scenes
