#pragma once
// The settings panel: music on or off, the music and effects volumes, the on-screen driving controls,
// full screen, the window's size and the desktop's keys page. The menu opens it from its settings
// button, the pause page over a level.
#include <functional>
#include <string>

namespace engine {
class GameObject;
}

namespace scenes {

struct SettingsPanelOptions {
  std::string backHandler;    // what the back button is bound to ("menuPage.Settings_BackbtnClicked")
  std::function<void()> back;
  bool inPlay = false;        // over a level: no slide-in (the paused game's time stands still), and
                              // music on plays the level's music
};

// The panel under canvas, inactive; its elements slide in each time it opens (outside play).
engine::GameObject* BuildSettingsPanel(engine::GameObject* canvas, const SettingsPanelOptions& options);

}  // namespace scenes
