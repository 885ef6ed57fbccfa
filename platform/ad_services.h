#pragma once
// The advertisement networks and the native bridge one engine talks to. The game takes whatever is
// installed; a test installs fakes before it builds the first scene. Installing adds one pump per
// client, run in frame step 2, so their events reach the game only on the main loop.
#include <memory>

#include "platform/ad_network1.h"
#include "platform/ad_network2.h"
#include "platform/ad_network3.h"
#include "platform/native_bridge.h"
#include "platform/sim_ad_settings.h"

namespace engine {
class Engine;
}

namespace platform {

struct AdServices {
  std::shared_ptr<AdNetwork1> net1;
  std::shared_ptr<AdNetwork2> net2;
  std::shared_ptr<AdNetwork3> net3;
  std::shared_ptr<NativeBridge> bridge;
};

// Our own clients: simulated networks with the given fill, latency and timing, and the overlay host.
AdServices MakeOwnAdClients(engine::Engine& engine, const SimAdSettings& ads = {});
// Replaces the engine's ad services (missing members stay missing: that network is absent).
void InstallAdServices(engine::Engine& engine, AdServices services);
// The installed services; our own clients with default settings when none were installed.
const AdServices& GetAdServices(engine::Engine& engine);

}  // namespace platform
