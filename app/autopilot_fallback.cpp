// Stands in for the autopilot until app/autopilot.cpp defines the real one; the app library is an
// object library, so a strong definition there always wins over this weak one.
#include "app/frame_driver.h"
#include "engine/log.h"

namespace app {

__attribute__((weak)) std::unique_ptr<FrameDriver> RunAutopilot(engine::Engine&, const AppOptions&) {
  engine::Log("autopilot not available");
  return nullptr;
}

}  // namespace app
