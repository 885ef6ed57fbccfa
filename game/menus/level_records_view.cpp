/*
 * Fills the level tiles from RunRecords, and offers the star row as a free function for other
 * views.
 */
#include "game/menus/level_records_view.h"

#include "engine/ui_style.h"
#include "game/results/run_records.h"

namespace game {

void ShowStars(engine::Image* const (&stars)[3], int filled) {
  for (int i = 0; i < 3; ++i) {
    if (!stars[i]) continue;
    // With filled at 2, indexes 0 and 1 are lit and 2 is dim; 0 leaves all three dim.
    bool lit = i < filled;
    stars[i]->sprite = lit ? engine::style::icon::kStar : engine::style::icon::kStarEmpty;
    stars[i]->color = lit ? engine::style::kAccent : engine::style::kTextDim;
  }
}

void LevelRecordsView::Refresh() {
  for (auto& t : tiles) {
    ShowStars(t.stars, RunRecords::BestStars(t.level));
    // A best time of 0 counts as none and clears the text.
    if (t.bestTime) t.bestTime->text = RunRecords::BestTime(t.level) > 0 ? "Best " + RunRecords::BestTimeText(t.level) : "";
  }
}

}  // namespace game
