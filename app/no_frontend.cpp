// Builds without the desktop frontend (-DTRUCK_FRONTEND=OFF) have no window: every run is headless.
#ifndef TRUCK_HAS_FRONTEND
#include "frontend/desktop.h"

namespace frontend {
bool DisplayAvailable() { return false; }
int RunDesktop(engine::Engine&, const DesktopOptions&) { return 1; }
void ShowStartFailure(const std::string&, const std::string&) {}
}  // namespace frontend
#endif
