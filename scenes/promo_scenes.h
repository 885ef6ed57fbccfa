#pragma once
// The promotion framework's scene content: the first scene with the persistent framework objects, the
// framework's sample scenes, and the promotional elements the game's own scenes carry.
#include "engine/math.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace game {
class LCMoreGames;
class SocialBtnsController;
}  // namespace game

namespace scenes {

inline constexpr const char* kFirstSceneName = "0_FirstScene";
inline constexpr const char* kMenuSample = "MenuSample";
inline constexpr const char* kLevelSelectionSample = "LevelSelectionSample";
inline constexpr const char* kUpgradeSample = "UpgradeSample";
inline constexpr const char* kInGameSample = "InGameSample";
// Build positions of the sample scenes, after the game's own.
inline constexpr int kMenuSampleIndex = 7;
inline constexpr int kLevelSelectionSampleIndex = 8;
inline constexpr int kUpgradeSampleIndex = 9;
inline constexpr int kInGameSampleIndex = 10;

// The first scene: sound manager, orchestrator, network layer, reward callbacks, native bridge and the
// framework's pop-ups, all persistent.
void BuildFirstScene(engine::Engine& e);
void RegisterSampleScenes(engine::Engine& e);

// --- promotional elements for the game's scenes (each returns its root) ---
// A rate button (RateBtnHandler): opens the rate pop-up until the player has rated.
engine::GameObject* AddRateButton(engine::GameObject* parent, engine::Vec2 pos);
// The social panel: one follow offer at a time, with its coins.
engine::GameObject* AddSocialPanel(engine::GameObject* parent, engine::Vec2 pos);
// The level-complete more-games strip (one button per possible promoted game); it opens itself when
// its scene starts, showing the next promoted game.
engine::GameObject* AddLCMoreGamesStrip(engine::GameObject* parent, engine::Vec2 pos);
// A button for a rewarded video that pays the publisher's coins through the reward callbacks.
engine::GameObject* AddFreeCoinsButton(engine::GameObject* parent, engine::Vec2 pos);
// A button that opens the publisher's more-games web page.
engine::GameObject* AddMoreGamesButton(engine::GameObject* parent, engine::Vec2 pos);
// A row of links to the studio's pages (like, share, subscribe, follow): they pay nothing, as the
// social panel's one-time offers do the paying.
engine::GameObject* AddSocialLinks(engine::GameObject* parent, engine::Vec2 pos);
// The achievements and leaderboard buttons (ShowAchHandler, ShowLBHandler), side by side.
engine::GameObject* AddGameServicesButtons(engine::GameObject* parent, engine::Vec2 pos, float apart);

}  // namespace scenes
