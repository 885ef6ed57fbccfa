#include "kit/trailer_component.h"
#include "kit_fixture.h"

using namespace engine;

namespace {
// A 6 t trailer: bed, two rear wheels, a joint anchored at its front (the kingpin).
GameObject* BuildTrailer(Engine& e, Vec3 at) {
  auto* t = e.CreateObject("Trailer");
  t->SetPosition(at);
  auto* bed = e.CreateObject("Bed", t);
  bed->SetLocalPosition(Vec3(0, 1.6f, 0));
  bed->AddComponent<BoxCollider>()->size = Vec3(2.5f, 1.2f, 9);
  auto* rb = t->AddComponent<Rigidbody>();
  rb->mass = 6000;
  rb->isKinematic = true;  // parked
  auto* j = t->AddComponent<ConfigurableJoint>();
  j->anchor = Vec3(0, 1.0f, 4.5f);
  t->AddComponent<kit::TrailerComponent>();
  auto* wheels = e.CreateObject("WheelColliders", t);
  for (float x : {-1.1f, 1.1f}) {
    auto* w = e.CreateObject("W", wheels);
    w->SetLocalPosition(Vec3(x, 0.65f, -3));
    w->AddComponent<kit::VehicleWheel>();
  }
  return t;
}
}  // namespace

TEST_F(KitFixture, CoupledTrailerFollowsTheTruck) {
  Spawn();
  auto* trailer = BuildTrailer(e, Vec3(0, 0, -12));
  auto* comp = trailer->GetComponent<kit::TrailerComponent>();
  auto* trb = trailer->GetComponent<Rigidbody>();
  Run(30);
  EXPECT_FALSE(comp->attached());
  EXPECT_NEAR(trailer->position().z, -12, 1e-4f);  // parked trailers stay put
  // Coupling: snapped under the truck, kinematic for a second, then live on the joint.
  trailer->SetParent(truck);
  trailer->SetLocalPosition(Vec3(0, 0, -8.5f));
  trailer->SetLocalRotation(kIdentity);
  Run(60);
  comp->Connect(truck->GetComponent<Rigidbody>());
  trb->isKinematic = false;
  EXPECT_TRUE(comp->attached());
  StartAndWait();
  e.controls().throttle = 1;
  Run(60 * 15);
  EXPECT_GT(dc->speed(), 40);
  Vec3 rel = truck->InverseTransformPoint(trailer->position());
  EXPECT_NEAR(rel.z, -8.5f, 0.3f);
  EXPECT_NEAR(rel.x, 0, 0.3f);
  EXPECT_GT(trailer->up().y, 0.98f);
  // A gentle turn: the trailer swings behind, still held at the kingpin.
  e.controls().steer = 0.3f;
  e.controls().throttle = 0.3f;
  Run(60 * 4);
  Vec3 king = trailer->TransformPoint(Vec3(0, 1, 4.5f));
  Vec3 kingOnTruck = truck->InverseTransformPoint(king);
  EXPECT_NEAR(kingOnTruck.z, -4, 0.3f);
  EXPECT_GT(trailer->up().y, 0.95f);
  // Detached: disconnected, kinematic, on its own where it stands.
  comp->Disconnect();
  trb->isKinematic = true;
  trailer->SetParent(nullptr);
  Vec3 parked = trailer->position();
  Run(60);
  EXPECT_FALSE(comp->attached());
  EXPECT_LT(glm::distance(trailer->position(), parked), 1e-3f);
}
