#pragma once
namespace game {
// Pages that report themselves to the orchestrator.
enum class PageType { Menu = 0, LvlSelection = 1, Upgrade = 2, InGame = 3, LC = 4, LF = 5, PreLF = 6 };
}  // namespace game
