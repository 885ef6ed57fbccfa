#pragma once
// The outside-service clients of one engine. The game installs the real ones at start-up, tests
// install fakes; each installed client is pumped once per frame (frame step 2), so its callbacks run
// on the main loop. Asking for one that was never installed makes the default: the libcurl web
// client, the desktop push delivery and the desktop game services.
#include <memory>

#include "platform/game_services.h"
#include "platform/push_client.h"
#include "platform/web_client.h"

namespace engine {
class Engine;
}

namespace platform {

void InstallWebClient(engine::Engine& engine, std::shared_ptr<WebClient> client);
void InstallPushClient(engine::Engine& engine, std::shared_ptr<PushClient> client);
void InstallGameServices(engine::Engine& engine, std::shared_ptr<GameServicesClient> client);

bool HasPushClient(engine::Engine& engine);

WebClient& Web(engine::Engine& engine);
std::shared_ptr<WebClient> WebShared(engine::Engine& engine);
PushClient& Push(engine::Engine& engine);
GameServicesClient& GameServices(engine::Engine& engine);

}  // namespace platform
