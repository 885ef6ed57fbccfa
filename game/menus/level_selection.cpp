#include "game/menus/level_selection.h"

namespace game {

int LevelSelection::levelToLoad = 0;

}  // namespace game
