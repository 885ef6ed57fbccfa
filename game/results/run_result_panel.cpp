/*
 * Fills the level-complete read-outs from the last run record, but only when that record is for
 * the level now loaded. Otherwise the stars show 0, the texts are emptied and the replay button
 * stays hidden.
 */
#include "game/results/run_result_panel.h"

#include "engine/engine.h"
#include "game/core/sound_manager.h"
#include "game/menus/level_records_view.h"
#include "game/menus/level_selection.h"
#include "game/results/run_records.h"
#include "game/results/run_replay.h"

namespace game {

void RunResultPanel::Start() {
  const RunResult* r = RunRecords::Last();
  bool ours = r && r->level == LevelSelection::levelToLoad;
  ShowStars(stars, ours ? r->stars : 0);
  if (timeText) timeText->text = ours ? "Time " + RunRecords::FormatTime(r->timeUsed) : "";
  if (bestText)
    bestText->text = !ours ? "" : r->newBestTime ? "New best time!" : "Best " + RunRecords::FormatTime(r->bestTime);
  if (!replayBtn) return;
  // Hidden first, so the button does not show during the replayAfter wait or when the level has no
  // recording.
  replayBtn->SetActive(false);
  // Only after the credit: leaving for the replay must not cost the run's coins.
  if (ours && RunReplay::HasRecording(r->level)) Invoke([this] { replayBtn->SetActive(true); }, replayAfter, "ShowReplay");
}

void RunResultPanel::ReplayBtnClicked() {
  PlayButtonSound();
  RunReplay::Start(engine(), playScene);
}

}  // namespace game
