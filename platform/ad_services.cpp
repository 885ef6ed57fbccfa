/*
 * Keeps one set of advertisement and bridge clients per engine, stored as an engine service
 * together with the pumps that deliver their events. Installing a set takes down the pumps of the
 * one before it. Asking for the services when none are installed installs the simulated ones
 * first.
 */
#include "platform/ad_services.h"

#include <vector>

#include "engine/engine.h"
#include "platform/native_bridge_host.h"
#include "platform/sim_ad_network1.h"
#include "platform/sim_ad_network2.h"
#include "platform/sim_ad_network3.h"

namespace platform {
namespace {
// What the engine holds: the clients, and the pump ids needed to remove their pumps later.
struct AdSlot {
  AdServices services;
  std::vector<int> pumps;
};
}  // namespace

AdServices MakeOwnAdClients(engine::Engine& engine, const SimAdSettings& ads) {
  AdServices s;
  s.net1 = std::make_shared<SimAdNetwork1>(engine, ads);
  s.net2 = std::make_shared<SimAdNetwork2>(engine, ads);
  s.net3 = std::make_shared<SimAdNetwork3>(engine, ads);
  s.bridge = std::make_shared<NativeBridgeHost>(engine);
  return s;
}

void InstallAdServices(engine::Engine& engine, AdServices services) {
  // Old pumps go first; otherwise a replaced client that someone still holds would go on
  // delivering events.
  if (auto* old = engine.service<AdSlot>())
    for (int p : old->pumps) engine.RemovePump(p);
  auto slot = std::make_shared<AdSlot>();
  slot->services = std::move(services);
  auto& s = slot->services;
  // Weak: the slot owns the clients; a pump never keeps one alive past the engine's teardown.
  if (s.net1) slot->pumps.push_back(engine.AddPump([w = std::weak_ptr(s.net1)] { if (auto p = w.lock()) p->Pump(); }));
  // A null client gets no pump.
  if (s.net2) slot->pumps.push_back(engine.AddPump([w = std::weak_ptr(s.net2)] { if (auto p = w.lock()) p->Pump(); }));
  if (s.net3) slot->pumps.push_back(engine.AddPump([w = std::weak_ptr(s.net3)] { if (auto p = w.lock()) p->Pump(); }));
  if (s.bridge) slot->pumps.push_back(engine.AddPump([w = std::weak_ptr(s.bridge)] { if (auto p = w.lock()) p->Pump(); }));
  engine.SetService<AdSlot>(slot);
}

const AdServices& GetAdServices(engine::Engine& engine) {
  // A set installed with null members still counts as installed, so no defaults fill its gaps. The
  // returned reference points into the slot, so take it again after another install.
  if (!engine.service<AdSlot>()) InstallAdServices(engine, MakeOwnAdClients(engine));
  return engine.service<AdSlot>()->services;
}

}  // namespace platform
