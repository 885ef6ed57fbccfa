// "0_LevelComplete": the score counters and the buttons that appear once they have run.
#include <string>

#include "engine/engine.h"
#include "game/results/level_complete.h"
#include "game/results/run_result_panel.h"
#include "scenes/scenes.h"
#include "scenes/front_end_scenes.h"
#include "scenes/page_ui.h"
#include "scenes/promo_scenes.h"

namespace scenes {

using namespace page;

// Builds the page in dependency order: the controller and result panel come first, then the
// widgets whose pointers are stored in their fields. The button lambdas capture those components
// by raw pointer, so both must live as long as the buttons do.
void BuildLevelCompleteScene(engine::Engine& e) {
  auto* canvas = MakeCanvas(e);
  MakeImage(canvas, "Background", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight}, {0.1f, 0.16f, 0.12f, 1},
            "complete_background")
      ->raycastTarget = false;
  auto* lc = e.CreateObject("LevelCompleteController")->AddComponent<game::LevelComplete>();
  lc->levelScore = game::DefaultLevelScores();

  auto* panel = MakeImage(canvas, "ResultPanel", {0, 40}, {1100, 760}, kPanel, "panel")->gameObject();
  auto* title = MakeText(panel, "Title", "Level Complete!", {0, 300}, 84, {1000, 120}, kAccent);
  lc->objToTween.push_back(title->gameObject());
  // Each entry pairs a row's names with the address of the controller field that receives its
  // value object. The loop can then fill four different fields with one assignment, and the table
  // order is the order down the panel.
  struct Row {
    const char* name;
    const char* label;
    engine::GameObject** field;
  } rows[] = {{"LevelScore", "Level score", &lc->levelScoreText},
              {"RemainingTimeScore", "Time bonus", &lc->remainingTimeScoreText},
              {"PenalityScore", "Damage & penalty", &lc->penalityScoreText},
              {"TotalScore", "Total", &lc->totalScoretext}};
  // The rows land at y 150, 30, -90 and -210, which leaves -310 for the run row. A fifth score row
  // at -330 would collide with it.
  float y = 150;
  for (auto& r : rows) {
    auto* row = MakeGroup(panel, std::string(r.name) + "Row", {0, y});
    // The label spans x -500 to 60 and the value 120 to 480, so left- and right-aligned texts
    // never meet.
    MakeText(row, "Label", r.label, {-220, 0}, 52, {560, 90})->align = engine::TextAlign::Left;
    auto* value = MakeText(row, std::string(r.name) + "Text", "0", {300, 0}, 60, {360, 90}, kAccent);
    value->align = engine::TextAlign::Right;
    *r.field = value->gameObject();
    lc->objToTween.push_back(row);
    y -= 120;
  }
  // Beside the score: the run's stars, its time against the best, and its replay.
  namespace style = engine::style;
  auto* run = e.CreateObject("RunResult")->AddComponent<game::RunResultPanel>();
  auto* runRow = MakeGroup(panel, "RunRow", {0, -310});
  for (int s = 0; s < 3; ++s)
    run->stars[s] = MakeImage(runRow, "Star" + std::to_string(s + 1), {-420.f + 90.f * float(s), 0}, {80, 80},
                              style::kTextDim, style::icon::kStarEmpty);
  run->timeText = MakeText(runRow, "RunTime", "", {40, 0}, style::kFontBody, {330, 70});
  run->bestText = MakeText(runRow, "BestTime", "", {360, 0}, style::kFontBody, {330, 70}, style::kAccent);
  lc->objToTween.push_back(runRow);
  // Sits between Home and Next with 20 units to spare on each side. It is handed to the run panel
  // rather than to AllBtns, and is not switched off here.
  auto* replay = MakeButton(canvas, "ReplayBtn", "Replay", {0, -420}, {220, 110}, kGrey, "RunResultPanel.ReplayBtnClicked",
                            [run] { run->ReplayBtnClicked(); });
  run->replayBtn = replay->gameObject();
  run->playScene = kPlaySceneName;
  auto* home = MakeButton(canvas, "HomeBtn", "Home", {-300, -420}, {340, 130}, kBlue, "LevelComplete.HomeBtnClicked",
                          [lc] { lc->HomeBtnClicked(); });
  auto* next = MakeButton(canvas, "NextBtn", "Next", {300, -420}, {340, 130}, kGreen, "LevelComplete.NextBtnClicked",
                          [lc] { lc->NextBtnClicked(); });
  home->gameObject()->SetActive(false);
  next->gameObject()->SetActive(false);
  auto* services = AddGameServicesButtons(canvas, {0, -420}, 1560);
  lc->AllBtns = {home->gameObject(), next->gameObject()};
  // The service buttons are hidden one by one while their group stays active, so each can be
  // switched on through AllBtns like Home and Next.
  for (auto* b : services->children()) {
    b->SetActive(false);
    lc->AllBtns.push_back(b);
  }
  // Promotion: the more-games strip, one promoted game per visit (scenes/promo_elements.cpp).
  AddLCMoreGamesStrip(canvas, {740, 40});
  lc->loadingPage = MakeLoadingPanel(canvas);
}

}  // namespace scenes
