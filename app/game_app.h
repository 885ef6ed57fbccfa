#pragma once
// The truckgame program: options, start-up, and the headless or windowed run.
#include <functional>
#include <ostream>

namespace engine {
class Engine;
}

namespace app {

class FrameDriver;

struct HeadlessRun {
  double frameTime = 1.0 / 60.0;
  bool realTime = false;          // each frame waits for its frame time of the wall clock to pass
  double maxSeconds = 0;          // game seconds; 0 = no limit
  FrameDriver* driver = nullptr;  // stepped in step 1 of every frame
  std::function<void()> afterStep;  // also in step 1, after the driver (the recorder)
  bool fpsReport = false;           // log frames per second and the physics share at the end
};

// Runs frames as fast as they go (or paced to the wall clock with realTime) until the driver is done,
// the game quits or the game time reaches maxSeconds; prints the driver's summary to out and returns
// the exit status.
int RunHeadless(engine::Engine& engine, const HeadlessRun& run, std::ostream& out);

// The program: argv as main receives it; returns the exit status.
int Main(int argc, const char* const* argv);

}  // namespace app
