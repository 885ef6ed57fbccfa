/*
 * Compares the stored total with the last one shown each frame and rewrites the text only on a
 * change.
 */
#include "game/menus/coins_label.h"

#include <string>

#include "engine/ui.h"
#include "game/core/game_enums.h"

namespace game {

void CoinsLabel::Update() {
  const int coins = GameEnums::TotalCoins();
  if (!first_ && coins == shown_) return;
  first_ = false;
  shown_ = coins;
  if (auto* t = GetComponent<engine::Text>()) t->text = std::to_string(coins);
}

}  // namespace game
