#pragma once
// Something that feeds the game once per frame in step 1 of the frame order, before anything else
// runs: the scripted runner, the autopilot. The headless loop and the desktop window both call Step
// from the frame's input step and end the run once Done() says so.
#include <memory>
#include <string>

namespace engine {
class Engine;
}

namespace app {

struct AppOptions;

class FrameDriver {
 public:
  virtual ~FrameDriver() = default;
  // Step 1 of a frame: write controls, press buttons, check the game.
  virtual void Step() = 0;
  // After the frame, in the headless loop: checks that are due may run here, so a script that ends
  // in checks ends with its last acting frame instead of one frame later.
  virtual void AfterFrame() {}
  // True once the driver has nothing more to do (finished or failed); checked after every frame.
  virtual bool Done() const = 0;
  // The process exit status once Done: 0 passed, 1 failed.
  virtual int ExitStatus() const = 0;
  // The run ends before Done (the game quit, the time limit): a driver with work left fails.
  virtual void Stop(const std::string& reason) {}
  // A one-line account printed at the end of the run ("" for none).
  virtual std::string Summary() const { return {}; }
};

// The autopilot, written in app/autopilot.cpp: drives options.levels levels from options.level with
// the levels' route data. The built-in fallback logs "autopilot not available" and returns nullptr.
std::unique_ptr<FrameDriver> RunAutopilot(engine::Engine& engine, const AppOptions& options);

}  // namespace app
