#pragma once
// The desktop game: an SDL2 window with the OpenGL renderer, input and sound around the engine's frame.
#include <functional>
#include <string>
#include <vector>

namespace engine {
class Engine;
}

namespace frontend {

struct DesktopOptions {
  int width = 1280;
  int height = 720;
  bool fullScreen = false;
  double maxSeconds = 0;          // 0 = until the window closes
  std::string screenshotPath;     // with screenshotAt: save that frame and exit
  double screenshotAt = -1;       // game time in seconds; frames while the game's time stands still count their real length
  bool fpsReport = false;         // print frame rate and the share of logic, physics and rendering
  // Called at the start of every frame (step 1) after window input, for scripts and recording.
  std::function<void()> perFrame;

  // 0 = real frame time (clamped to 0.1 s); screenshots and the fps report use 1/60 s when this is
  // 0, so their game time is exact. Set it when recording, so the replay's fixed frames match.
  double fixedFrameTime = 0;
  bool vsync = true;              // off for screenshots and the fps report
  bool sound = true;
  // Desktop key bindings and steering sensitivity; "" = $XDG_CONFIG_HOME/truckgame/controls.json.
  std::string controlsPath;
  // The scene in which Escape pauses; elsewhere Escape is the back key.
  std::string playSceneName = "GamePlay";
  // Other scenes where a truck is driven on the keys (the demo): there, as in play, the arrows and
  // Space drive rather than move and press the interface's focus.
  std::vector<std::string> drivingScenes;
  // Losing the window's focus or minimising it is the app's pause (the game hears
  // OnApplicationPause; play shows the pause page), getting it back the resume. Off for runs that
  // must replay frame for frame (scripts, recordings, screenshots): the pause is not an input.
  bool pauseOnFocusLoss = true;
  // Called once the window and renderer are up (tests load their scene here).
  std::function<void()> onStart;
};

// True when a display can be opened (DISPLAY or WAYLAND_DISPLAY set and SDL video initialises).
bool DisplayAvailable();
// Runs the engine's frames in a window until quit; returns the process exit status.
int RunDesktop(engine::Engine& engine, const DesktopOptions& options);
// A player who started the game from a desktop menu never sees its standard error: a reason for not
// starting is shown in a small dialog that waits for OK. Does nothing when no display can be opened.
void ShowStartFailure(const std::string& title, const std::string& text);

}  // namespace frontend
