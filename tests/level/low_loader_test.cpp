// The low-loader's machine is cargo like any other: it rides the well of its trailer as the rig pulls
// away from the level's start, and falls off when the rig rolls over, as level 1's crates do.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "game/level/trailer_trigger.h"
#include "scenes/art/machine_model.h"
#include "play_fixture.h"

using leveltest::PlayScene;

namespace {

constexpr int kLowLoaderLevel = 9;

// Where a cargo item was loaded, in its trailer's space.
struct Loaded {
  engine::Vec3 position;
  engine::Quat rotation;
};

// On the deck: over the deck's length and width, no higher than it was loaded, and still standing
// as it was loaded (a crate or a machine tipped over the rail is lost, wherever it lands).
bool OnDeck(const engine::GameObject* body, const engine::GameObject* g, const Loaded& at) {
  engine::Vec3 p = body->InverseTransformPoint(g->position());
  engine::Quat turn = glm::inverse(body->rotation()) * g->rotation() * glm::inverse(at.rotation);
  float tilt = glm::degrees(std::acos(std::clamp((turn * engine::Vec3(0, 1, 0)).y, -1.f, 1.f)));
  return std::abs(p.x) < 1.25f && p.z > -8.5f && p.z < 3.5f && std::abs(p.y - at.position.y) < 0.5f && tilt < 30;
}

int CargoOnDeck(const game::TrailerTrigger* tt, const std::vector<Loaded>& loaded) {
  int n = 0;
  for (size_t i = 0; i < tt->goodsToTransport.size(); ++i) n += OnDeck(tt->truckTrailer, tt->goodsToTransport[i], loaded[i]);
  return n;
}

TEST(LowLoader, LevelNineCarriesOneMachineThatRidesTheWellAndFallsOffWhenTheRigRolls) {
  struct Case {
    int level;
    size_t items;
  };
  // The crates of level 1 beside the machine: the same rule loses both.
  for (Case c : {Case{kLowLoaderLevel, 1}, Case{1, 3}}) {
    SCOPED_TRACE(c.level);
    PlayScene s(c.level);
    auto* tt = game::TrailerTrigger::_instance;
    ASSERT_EQ(tt->goodsToTransport.size(), c.items);
    if (c.level == kLowLoaderLevel) {
      auto* box = tt->goodsToTransport[0]->GetComponent<engine::BoxCollider>();
      EXPECT_EQ(box->size, scenes::art::kExcavatorBox);
      EXPECT_NE(tt->truckTrailer->Find("RearDeck"), nullptr) << "the low-loader's bogie deck";
    }
    std::vector<Loaded> loaded;
    for (auto* g : tt->goodsToTransport)
      loaded.push_back({tt->truckTrailer->InverseTransformPoint(g->position()),
                        glm::inverse(tt->truckTrailer->rotation()) * g->rotation()});

    // Coupled, released to the physics, pulled away down the start's straight and braked to a stop.
    auto* truck = s.gm()->myTruck;
    tt->Couple(truck->Find("CouplingPoint"));
    s.Seconds(1.5);
    ASSERT_TRUE(tt->trailerAttached);
    s.dc()->StartEngine();
    s.Seconds(1.5);
    s.e.controls().throttle = 1;
    s.Seconds(6);
    s.e.controls().throttle = 0;
    s.e.controls().brake = 1;
    s.Seconds(4);
    EXPECT_GT(glm::length(truck->position() - s.lm()->truckSpawnPos->position()), 20) << "the rig drove off";
    EXPECT_EQ(CargoOnDeck(tt, loaded), int(c.items));

    // The rig rolls: caught past its side, 120 degrees over and clear of the road, held there while
    // only the trailer's deck, walls and rails may keep the load on it.
    for (auto* rb : truck->GetComponentsInChildren<engine::Rigidbody>()) {
      rb->SetVelocity(engine::Vec3(0));
      rb->SetAngularVelocity(engine::Vec3(0));
    }
    truck->GetComponent<engine::Rigidbody>()->isKinematic = true;
    tt->truckTrailer->GetComponent<engine::Rigidbody>()->isKinematic = true;
    engine::Quat roll = glm::angleAxis(glm::radians(120.f), truck->forward());
    truck->SetPositionAndRotation(truck->position() + engine::Vec3(0, 5, 0), roll * truck->rotation());
    s.Seconds(3);
    EXPECT_EQ(CargoOnDeck(tt, loaded), 0);
  }
}

}  // namespace
