// "0_LevelSelection": 15 level icons in a scrolling strip, each covered by its lock until opened.
#include <cstdio>
#include <string>

#include "engine/engine.h"
#include "game/menus/level_records_view.h"
#include "game/menus/level_selection.h"
#include "scenes/front_end_scenes.h"
#include "scenes/levels/level_data.h"
#include "scenes/page_ui.h"

namespace scenes {

using namespace page;
using engine::Vec2;

namespace {
constexpr int kLevels = 15;
constexpr float kIconSpacing = 330;
constexpr float kViewWidth = 1650;

// The world a level is driven through, by name and by a colour of its land.
struct ThemeLook {
  const char* name;
  engine::Color colour;
};
ThemeLook LookOf(Scenery s) {
  switch (s) {
    case Scenery::Forest: return {"Forest", {0.2f, 0.5f, 0.25f, 1}};
    case Scenery::Snow: return {"Snow", {0.55f, 0.68f, 0.82f, 1}};
    case Scenery::Desert: return {"Desert", {0.8f, 0.6f, 0.3f, 1}};
    case Scenery::City: return {"City", {0.45f, 0.48f, 0.58f, 1}};
    case Scenery::Farm: return {"Farm", {0.55f, 0.55f, 0.2f, 1}};
    case Scenery::Coast: return {"Coast", {0.15f, 0.45f, 0.7f, 1}};
    case Scenery::Mountain: return {"Mountain", {0.45f, 0.42f, 0.4f, 1}};
    case Scenery::Industrial: return {"Industry", {0.55f, 0.4f, 0.3f, 1}};
  }
  return {"", {0.3f, 0.3f, 0.3f, 1}};
}

// A band across the tile's top with the level's world and its length (both maps' roads).
void AddThemeBand(engine::GameObject* slot, int level) {
  const LevelSpec& spec = Level(level);
  float metres = BuildRoute(spec.map1, MapOrigin(1)).length();
  if (!spec.map2.corners.empty()) metres += BuildRoute(spec.map2, MapOrigin(2)).length();
  ThemeLook look = LookOf(spec.ownScenery);
  auto* band = MakeImage(slot, "Theme", {0, 104}, {272, 60}, look.colour, "");
  band->raycastTarget = false;
  char text[64];
  std::snprintf(text, sizeof text, "%s  %.1f km", look.name, double(metres) / 1000);
  MakeText(band->gameObject(), "ThemeText", text, {0, 0}, engine::style::kFontSmall, {264, 52}, kWhite);
}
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
    AddThemeBand(slot, k);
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
    // A locked tile is dimmed whole under its padlock, and the dim plate takes the tap.
    auto* lock = MakeImage(slot, "Lock" + std::to_string(k), {0, 0}, {284, 284}, {0.03f, 0.04f, 0.06f, 0.82f}, "panel");
    MakeImage(lock->gameObject(), "Padlock", {0, 18}, {150, 150}, {0.9f, 0.9f, 0.94f, 1}, "lock")->raycastTarget = false;
    MakeText(lock->gameObject(), "LockText", "Locked", {0, -95}, 36, {260, 60}, engine::style::kTextDim);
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
