// "0_LevelSelection": 15 level icons in a scrolling strip, each covered by its lock until opened.
#include <string>

#include "engine/engine.h"
#include "game/menus/level_records_view.h"
#include "game/menus/level_selection.h"
#include "scenes/front_end_scenes.h"
#include "scenes/page_ui.h"

namespace scenes {

using namespace page;
using engine::Vec2;

namespace {
constexpr int kLevels = 15;
constexpr float kIconSpacing = 330;
constexpr float kViewWidth = 1650;
}  // namespace

void BuildLevelSelectionScene(engine::Engine& e) {
  auto* canvas = MakeCanvas(e);
  MakeImage(canvas, "Background", {0, 0}, {engine::kCanvasWidth, engine::kCanvasHeight}, {0.12f, 0.18f, 0.22f, 1},
            "level_background")
      ->raycastTarget = false;
  auto* ls = e.CreateObject("LevelSelectionController")->AddComponent<game::LevelSelection>();
  auto* records = e.CreateObject("LevelRecords")->AddComponent<game::LevelRecordsView>();

  auto* title = MakeText(canvas, "Title", "Select Level", {0, 420}, 80, {1000, 120}, kAccent);
  auto* coins = MakeCoinLabel(canvas, {760, 420});

  // The strip: icons and their locks side by side in one slot each, so a lock scrolls with its icon and,
  // drawn after it, takes the tap.
  auto* view = MakeGroup(canvas, "LevelView", {0, 20});
  float stripWidth = kLevels * kIconSpacing;
  float startX = -kViewWidth / 2 + kIconSpacing / 2;
  auto* content = MakeGroup(view, "Content", {0, 0});
  for (int k = 1; k <= kLevels; ++k) {
    auto* slot = MakeGroup(content, "Slot" + std::to_string(k), {startX + (k - 1) * kIconSpacing, 0});
    auto* icon = MakeButton(slot, "Level" + std::to_string(k), std::to_string(k), {0, 0}, {280, 280}, kBlue,
                            "LevelSelection.LevelIconClicked", [ls, k] { ls->LevelIconClicked(k); },
                            std::to_string(k));
    icon->gameObject()->GetComponent<engine::Image>()->sprite = "level_icon";
    // The level's best run: its stars on the tile and its time under it.
    game::LevelRecordsView::Tile tile;
    tile.level = k;
    for (int s = 0; s < 3; ++s)
      tile.stars[s] = MakeImage(slot, "Star" + std::to_string(s + 1), {-70.f + 70.f * float(s), -95}, {56, 56},
                                engine::style::kTextDim, engine::style::icon::kStarEmpty);
    for (auto* s : tile.stars) s->raycastTarget = false;  // a tap on a star is a tap on the tile
    tile.bestTime = MakeText(slot, "BestTime", "", {0, -175}, engine::style::kFontSmall, {300, 50},
                             engine::style::kTextDim);
    records->tiles.push_back(tile);
    auto* lock = MakeImage(slot, "Lock" + std::to_string(k), {0, 0}, {280, 280}, {0.05f, 0.05f, 0.07f, 0.85f}, "lock");
    MakeText(lock->gameObject(), "LockText", "Locked", {0, -90}, 36, {260, 60}, kGrey);
    ls->levelLockImages.push_back(lock->gameObject());
  }

  auto* bar = MakeImage(canvas, "ScrollBar", {0, -300}, {1400, 40}, kGrey, "scrollbar")->gameObject();
  auto* scroll = bar->AddComponent<engine::Scrollbar>();
  scroll->size = {1400, 40};
  scroll->barSize = kViewWidth / stripWidth;
  float travel = stripWidth - kViewWidth;
  scroll->onValueChanged = [content, travel](float v) { content->SetLocalPosition({-v * travel, 0, 0}); };

  auto* back = MakeButton(canvas, "BackBtn", "Back", {-760, -440}, {300, 110}, kRed, "LevelSelection.LS_BackBtnClicked",
                          [ls] { ls->LS_BackBtnClicked(); });

  ls->TotalLevelNo = kLevels;
  ls->myScrollBar = scroll;
  ls->totalCoinsText = coins;
  ls->loadingPage = MakeLoadingPanel(canvas);
  ls->ObjToTween = {title->gameObject(), view, back->gameObject()};
}

}  // namespace scenes
