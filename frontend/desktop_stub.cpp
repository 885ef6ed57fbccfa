// Stand-in until the SDL2 window lands: reports no display.
#include "frontend/desktop.h"

namespace frontend {
bool DisplayAvailable() { return false; }
int RunDesktop(engine::Engine&, const DesktopOptions&) { return 1; }
}  // namespace frontend
