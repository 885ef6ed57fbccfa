/*
 * Keeps one client per service type in the engine, found by the type of its slot. Installing
 * stores the client and adds a pump that polls it; the accessors go through Get, which installs a
 * default when the slot is empty.
 */
#include "platform/service_slots.h"

#include "engine/engine.h"

namespace platform {
namespace {

template <class T>
struct Slot {
  std::shared_ptr<T> client;
  int pump = 0;
};

// An earlier client's pump is removed first, or it would stay registered beside the new one. The
// pump holds its client weakly, leaving ownership to the slot, and locks it for the length of
// Poll.
template <class T>
void Install(engine::Engine& engine, std::shared_ptr<T> client) {
  if (auto* old = engine.service<Slot<T>>()) engine.RemovePump(old->pump);
  auto slot = std::make_shared<Slot<T>>();
  slot->client = client;
  std::weak_ptr<T> weak = client;
  slot->pump = engine.AddPump([weak] {
    if (auto c = weak.lock()) c->Poll();
  });
  engine.SetService<Slot<T>>(slot);
}

template <class T, class Make>
std::shared_ptr<T> Get(engine::Engine& engine, Make make) {
  if (auto* s = engine.service<Slot<T>>()) return s->client;
  Install<T>(engine, make());
  return engine.service<Slot<T>>()->client;
}

}  // namespace

void InstallWebClient(engine::Engine& e, std::shared_ptr<WebClient> c) { Install<WebClient>(e, std::move(c)); }
void InstallPushClient(engine::Engine& e, std::shared_ptr<PushClient> c) { Install<PushClient>(e, std::move(c)); }
void InstallGameServices(engine::Engine& e, std::shared_ptr<GameServicesClient> c) {
  Install<GameServicesClient>(e, std::move(c));
}

// Asks without installing the default, as Push would.
bool HasPushClient(engine::Engine& e) { return e.service<Slot<PushClient>>() != nullptr; }

std::shared_ptr<WebClient> WebShared(engine::Engine& e) {
  return Get<WebClient>(e, [] { return MakeCurlWebClient(); });
}
// The reference is good only while something owns the client; a holder that must outlast a later
// InstallWebClient takes WebShared.
WebClient& Web(engine::Engine& e) { return *WebShared(e); }
PushClient& Push(engine::Engine& e) {
  return *Get<PushClient>(e, [&] { return std::shared_ptr<PushClient>(MakeLocalPushClient(e)); });
}
GameServicesClient& GameServices(engine::Engine& e) {
  return *Get<GameServicesClient>(e, [&] { return MakeLocalGameServices(e); });
}

}  // namespace platform
