#pragma once
// Network reachability of this machine, for the engine's Application backend.
#include "engine/application.h"

namespace platform {

// Local network when a configured interface other than loopback is up; with offline set, none.
engine::NetworkReachability DesktopReachability(bool offline = false);

}  // namespace platform
