#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

// A world with a static ground box whose top is at y = 0.
struct PhysicsFixture : ::testing::Test {
  Engine e;
  GameObject* ground = nullptr;

  void SetUp() override {
    ground = e.CreateObject("Ground");
    ground->SetPosition(Vec3(0, -0.5f, 0));
    ground->AddComponent<BoxCollider>()->size = Vec3(200, 1, 200);
  }

  GameObject* Box(const std::string& name, Vec3 pos, float mass = 1, Vec3 size = Vec3(1)) {
    auto* o = e.CreateObject(name);
    o->SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    auto* rb = o->AddComponent<Rigidbody>();
    rb->mass = mass;
    return o;
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) e.Frame(kDt);
  }
};

struct TriggerCounter : Component {
  int enters = 0, exits = 0;
  Collider* last = nullptr;
  void OnTriggerEnter(Collider* other) override {
    ++enters;
    last = other;
  }
  void OnTriggerExit(Collider*) override { ++exits; }
};

struct ContactRecorder : Component {
  std::vector<Collision> hits;
  void OnCollisionEnter(const Collision& c) override { hits.push_back(c); }
};

}  // namespace

TEST_F(PhysicsFixture, DroppedBoxSettlesOnTheGroundWithoutTunnelling) {
  // Heavy and fast enough that a naive step would pass through a thin floor.
  auto* box = Box("Crate", Vec3(0, 20, 0), 500);
  box->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, -60, 0));
  Run(240);
  EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
  EXPECT_LT(glm::length(box->GetComponent<Rigidbody>()->velocity()), 0.05f);
  EXPECT_EQ(e.physics().stepsRun(), 240);
}

TEST_F(PhysicsFixture, KinematicBodyFreezesWhereItStandsAndFallsWhenReleased) {
  auto* box = Box("Crate", Vec3(0, 10, 0));
  auto* rb = box->GetComponent<Rigidbody>();
  Run(30);
  float y = box->position().y;
  ASSERT_LT(y, 9.5f);  // it was falling
  rb->isKinematic = true;
  Run(60);
  EXPECT_FLOAT_EQ(box->position().y, y);
  EXPECT_EQ(rb->velocity(), Vec3(0));
  rb->isKinematic = false;
  e.Frame(kDt);
  // Released at rest: one step of gravity, not the speed it had before it froze.
  EXPECT_NEAR(rb->velocity().y, -9.81f * kDt, 1e-3);
  Run(120);
  EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsFixture, KinematicChildMovesWithItsParent) {
  auto* truck = Box("Truck", Vec3(0, 0.5f, 0), 1000);
  auto* trailer = Box("Trailer", Vec3(0, 3, -6));
  trailer->GetComponent<Rigidbody>()->isKinematic = true;
  Run(2);
  trailer->SetParent(truck);
  trailer->SetLocalPosition(Vec3(0, 0.5f, -5));
  truck->GetComponent<Rigidbody>()->SetVelocity(Vec3(0, 0, 5));
  Run(60);
  EXPECT_GT(truck->position().z, 3.0f);
  EXPECT_NEAR(trailer->position().z, truck->position().z - 5, 0.05f);
  // A ray finds the trailer where it went, and names its body.
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(trailer->position() + Vec3(0, 5, 0), Vec3(0, -1, 0), hit, 10));
  EXPECT_EQ(hit.rigidbodyObject, trailer);
}

TEST_F(PhysicsFixture, GameCodeMoveTeleportsADynamicBody) {
  auto* box = Box("Crate", Vec3(0, 0.5f, 0));
  Run(10);
  box->SetPosition(Vec3(30, 0.5f, 0));
  Run(10);
  EXPECT_NEAR(box->position().x, 30, 0.01f);
  EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsFixture, DragSlowsABodyAsTheFormulaSays) {
  auto* o = e.CreateObject("Puck");
  o->SetPosition(Vec3(0, 50, 0));
  o->AddComponent<SphereCollider>();
  auto* rb = o->AddComponent<Rigidbody>();
  rb->useGravity = false;
  rb->drag = 2;
  rb->SetVelocity(Vec3(10, 0, 0));
  Run(30);
  double expected = 10 / std::pow(1 + 2 * kDt, 30);
  EXPECT_NEAR(rb->velocity().x, expected, 1e-3);
}

TEST_F(PhysicsFixture, TriggerFiresOncePerEntryOnBothObjects) {
  auto* zone = e.CreateObject("Zone");
  zone->tag = "PetrolPumptrigger";
  zone->SetPosition(Vec3(0, 1, 10));
  auto* zc = zone->AddComponent<BoxCollider>();
  zc->isTrigger = true;
  zc->size = Vec3(4, 2, 4);
  auto* zoneCount = zone->AddComponent<TriggerCounter>();

  // The truck's trigger message arrives on its body's object from a child collider.
  auto* truck = e.CreateObject("Truck");
  truck->SetPosition(Vec3(0, 0.6f, 0));
  auto* body = e.CreateObject("Body", truck);
  body->AddComponent<BoxCollider>()->size = Vec3(1, 1, 1);
  auto* rb = truck->AddComponent<Rigidbody>();
  rb->useGravity = false;
  auto* truckCount = truck->AddComponent<TriggerCounter>();

  auto driveTo = [&](float z) {
    rb->SetVelocity(Vec3(0, 0, z > truck->position().z ? 10.0f : -10.0f));
    for (int i = 0; i < 300 && std::abs(truck->position().z - z) > 0.3f; ++i) e.Frame(kDt);
    rb->SetVelocity(Vec3(0));
    Run(5);
  };
  driveTo(10);  // inside
  EXPECT_EQ(zoneCount->enters, 1);
  EXPECT_EQ(truckCount->enters, 1);
  EXPECT_EQ(truckCount->last, zc);
  EXPECT_EQ(zoneCount->last->gameObject(), body);
  Run(30);  // staying inside is no new entry
  EXPECT_EQ(zoneCount->enters, 1);
  driveTo(25);  // out
  EXPECT_EQ(zoneCount->exits, 1);
  driveTo(10);  // and in again
  EXPECT_EQ(zoneCount->enters, 2);
  EXPECT_EQ(truckCount->enters, 2);
}

// A hundred pairs begin and end in the same steps: each is reported once, however many pairs the
// step's bookkeeping has to hold at a time.
TEST_F(PhysicsFixture, ManyPairsAtOnceEachEnterAndLeaveOnce) {
  auto* zone = e.CreateObject("Zone");
  zone->SetPosition(Vec3(0, 3, 0));
  auto* zc = zone->AddComponent<BoxCollider>();
  zc->isTrigger = true;
  zc->size = Vec3(60, 1.5f, 60);
  auto* zoneCount = zone->AddComponent<TriggerCounter>();
  std::vector<ContactRecorder*> boxes;
  for (int i = 0; i < 100; ++i)
    boxes.push_back(Box("B" + std::to_string(i), Vec3(float(i % 10) * 3 - 15, 3, float(i / 10) * 3 - 15))
                        ->AddComponent<ContactRecorder>());
  Run(120);  // out of the zone, down on the ground, at rest
  EXPECT_EQ(zoneCount->enters, 100);
  EXPECT_EQ(zoneCount->exits, 100);
  for (auto* b : boxes) {
    ASSERT_EQ(b->hits.size(), 1u) << b->gameObject()->name;
    EXPECT_EQ(b->hits[0].gameObject, ground);
  }
}

TEST_F(PhysicsFixture, RaycastReportsHitAndRespectsLayers) {
  auto* truck = e.CreateObject("Truck");
  truck->layer = 8;
  truck->SetPosition(Vec3(0, 1, 10));
  auto* body = e.CreateObject("Cab", truck);
  body->layer = 8;
  body->AddComponent<BoxCollider>()->size = Vec3(2, 2, 2);
  truck->AddComponent<Rigidbody>()->isKinematic = true;
  auto* wall = e.CreateObject("Wall");
  wall->layer = 13;
  wall->SetPosition(Vec3(0, 1, 20));
  wall->AddComponent<BoxCollider>()->size = Vec3(4, 4, 1);

  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 50));
  EXPECT_EQ(hit.collider->gameObject(), body);
  EXPECT_EQ(hit.gameObject, body);
  EXPECT_EQ(hit.rigidbodyObject, truck);
  EXPECT_EQ(hit.object(), truck);
  EXPECT_NEAR(hit.distance, 9, 1e-3);
  EXPECT_NEAR(hit.point.z, 9, 1e-3);
  EXPECT_NEAR(hit.normal.z, -1, 1e-3);

  // Masking layer 8 out reaches the static wall, which has no body.
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 50, ~(1u << 8)));
  EXPECT_EQ(hit.gameObject, wall);
  EXPECT_EQ(hit.rigidbodyObject, nullptr);
  EXPECT_EQ(hit.object(), wall);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), 5));  // too short

  // A ray that follows the matrix from layer 14 passes layer 8 once they ignore each other.
  Physics::IgnoreLayerCollision(14, 8, true);
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 50, e.physics().LayerCollisionMask(14)));
  EXPECT_EQ(hit.gameObject, wall);
  Physics::IgnoreLayerCollision(8, 14, false);
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 50, e.physics().LayerCollisionMask(14)));
  EXPECT_EQ(hit.gameObject, body);
}

TEST_F(PhysicsFixture, LayerMatrixLetsBodiesPassAndIsChangeableAtRunTime) {
  ground->layer = 15;
  auto* a = Box("A", Vec3(0, 3, 0));
  a->layer = 9;
  Physics::IgnoreLayerCollision(9, 15);
  Run(60);
  EXPECT_LT(a->position().y, -1.0f);  // fell through the road
  auto* b = Box("B", Vec3(5, 3, 0));
  b->layer = 9;
  Run(10);
  Physics::IgnoreLayerCollision(9, 15, false);
  Run(120);
  EXPECT_NEAR(b->position().y, 0.5f, 0.05f);  // caught once the pair collides again

  LogCapture log;
  Physics::IgnoreLayerCollision(3, 40);
  EXPECT_TRUE(log.Contains("outside 0..31"));
}

TEST_F(PhysicsFixture, ContactReportsPointsCollidersAndRelativeSpeed) {
  auto* wall = e.CreateObject("Wall");
  wall->SetPosition(Vec3(0, 1, 10));
  auto* wc = wall->AddComponent<BoxCollider>();
  wc->size = Vec3(6, 2, 1);
  auto* wallLog = wall->AddComponent<ContactRecorder>();
  auto* truck = Box("Truck", Vec3(0, 0.6f, 0), 10000, Vec3(2, 1, 3));
  auto* rb = truck->GetComponent<Rigidbody>();
  auto* truckLog = truck->AddComponent<ContactRecorder>();
  rb->useGravity = false;
  rb->SetVelocity(Vec3(0, 0, 12));
  Run(60);
  // The ground is only touched before launch or not at all (no gravity, 0.1 above it).
  ASSERT_EQ(truckLog->hits.size(), 1u);
  const Collision& c = truckLog->hits[0];
  EXPECT_EQ(c.collider, wc);
  EXPECT_EQ(c.gameObject, wall);
  EXPECT_EQ(c.rigidbody, nullptr);
  EXPECT_NEAR(c.relativeSpeed(), 12, 0.5f);
  ASSERT_GT(c.contactCount(), 0);
  EXPECT_EQ(c.contacts[0].thisCollider, truck->GetComponent<Collider>());
  EXPECT_EQ(c.contacts[0].otherCollider, wc);
  EXPECT_NEAR(c.contacts[0].point.z, 9.5f, 0.1f);
  EXPECT_LT(c.contacts[0].normal.z, -0.9f);  // towards the truck
  ASSERT_EQ(wallLog->hits.size(), 1u);
  EXPECT_EQ(wallLog->hits[0].rigidbody, rb);
  EXPECT_EQ(wallLog->hits[0].object(), truck);
  EXPECT_GT(wallLog->hits[0].contacts[0].normal.z, 0.9f);
}

TEST_F(PhysicsFixture, NoStepsWhileTheTimeScaleIsZero) {
  auto* box = Box("Crate", Vec3(0, 10, 0));
  e.time().timeScale = 0;
  Run(30);
  EXPECT_EQ(e.physics().stepsRun(), 0);
  EXPECT_FLOAT_EQ(box->position().y, 10);
}

TEST_F(PhysicsFixture, DisabledColliderLeavesTheWorld) {
  auto* wall = e.CreateObject("Wall");
  wall->SetPosition(Vec3(0, 1, 10));
  auto* wc = wall->AddComponent<BoxCollider>();
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), 50));
  wc->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), 50));
  wall->SetActive(true);
  wc->SetEnabled(true);
  e.Destroy(wall);
  e.Frame(kDt);
  EXPECT_FALSE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), 50));
}

TEST_F(PhysicsFixture, JointHoldsTheConnectedBodyUntilCleared) {
  // Off the ground and weightless: only the joint ties the two.
  auto* truck = Box("Truck", Vec3(0, 5, 0), 8000, Vec3(2, 1, 4));
  auto* trailer = Box("Trailer", Vec3(0, 5, -5), 4000, Vec3(2, 1, 5));
  truck->GetComponent<Rigidbody>()->useGravity = false;
  trailer->GetComponent<Rigidbody>()->useGravity = false;
  auto* joint = trailer->AddComponent<ConfigurableJoint>();
  joint->anchor = Vec3(0, 0, 2.5f);
  Run(5);
  joint->SetConnectedBody(truck->GetComponent<Rigidbody>());
  auto* trb = truck->GetComponent<Rigidbody>();
  for (int i = 0; i < 120; ++i) {
    trb->AddForce(Vec3(0, 0, 60000));
    e.Frame(kDt);
  }
  EXPECT_GT(truck->position().z, 5);
  EXPECT_NEAR(trailer->position().z, truck->position().z - 5, 0.2f);
  // A disabled joint holds nothing; enabled again it holds at the pose it finds.
  joint->SetEnabled(false);
  for (int i = 0; i < 30; ++i) {
    trb->AddForce(Vec3(0, 0, 60000));
    e.Frame(kDt);
  }
  float gap = truck->position().z - trailer->position().z;
  EXPECT_GT(gap, 5.2f);
  joint->SetEnabled(true);
  for (int i = 0; i < 60; ++i) {
    trb->AddForce(Vec3(0, 0, 60000));
    e.Frame(kDt);
  }
  EXPECT_NEAR(truck->position().z - trailer->position().z, gap, 0.2f);
  joint->SetConnectedBody(nullptr);
  for (int i = 0; i < 60; ++i) {
    trb->AddForce(Vec3(0, 0, 60000));
    e.Frame(kDt);
  }
  EXPECT_GT(truck->position().z - trailer->position().z, gap + 0.5f);
}

TEST_F(PhysicsFixture, TriggerMeetsTriggerAsTheCouplingVolumesDo) {
  // The truck's coupling volume (a trigger child of a dynamic body) reaches the parked trailer's
  // coupling volume (a trigger on a kinematic body).
  auto* trailer = Box("Trailer", Vec3(0, 1, 10), 4000, Vec3(2, 1, 6));
  trailer->GetComponent<Rigidbody>()->isKinematic = true;
  auto* hitch = e.CreateObject("Hitch", trailer);
  hitch->SetLocalPosition(Vec3(0, 0.5f, -3.5f));
  auto* hc = hitch->AddComponent<SphereCollider>();
  hc->isTrigger = true;
  auto* trailerLog = trailer->AddComponent<TriggerCounter>();

  auto* truck = Box("Truck", Vec3(0, 1, 0), 8000, Vec3(2, 1, 4));
  auto* rb = truck->GetComponent<Rigidbody>();
  rb->useGravity = false;
  auto* coupling = e.CreateObject("Coupling", truck);
  coupling->tag = "TrailerTrigger";
  coupling->SetLocalPosition(Vec3(0, 0.5f, 2.5f));
  auto* cc = coupling->AddComponent<BoxCollider>();
  cc->isTrigger = true;
  cc->size = Vec3(0.5f);
  auto* couplingLog = coupling->AddComponent<TriggerCounter>();
  rb->SetVelocity(Vec3(0, 0, 3));
  for (int i = 0; i < 180 && trailerLog->enters == 0; ++i) e.Frame(kDt);
  ASSERT_EQ(trailerLog->enters, 1);
  EXPECT_EQ(trailerLog->last, cc);
  EXPECT_EQ(trailerLog->last->gameObject()->tag, "TrailerTrigger");
  EXPECT_EQ(couplingLog->enters, 1);
  EXPECT_EQ(couplingLog->last, hc);
  // Snapped onto the truck as a kinematic child, the trailer rides along without shoving it.
  rb->SetVelocity(Vec3(0));
  trailer->SetParent(truck);
  trailer->SetLocalPosition(Vec3(0, 0.2f, -4.5f));  // overlapping the truck's box a little
  Run(30);
  EXPECT_LT(glm::length(rb->velocity()), 0.01f);
}

TEST_F(PhysicsFixture, StaticColliderMovedByGameCodeIsFoundWhereItWent) {
  auto* marker = e.CreateObject("Redsignal");
  marker->SetPosition(Vec3(0, 1, 10));
  marker->AddComponent<BoxCollider>();
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 50));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
  marker->SetPosition(Vec3(0, 1, 30));
  e.Frame(kDt);
  ASSERT_TRUE(Physics::Raycast(Vec3(0, 1, 0), Vec3(0, 0, 1), hit, 50));
  EXPECT_NEAR(hit.distance, 29.5f, 1e-3);
}

// The step looks at static colliders only after one of their objects moved: every way of moving one
// (through an ancestor, a second move of an ancestor read in between, a turn, a new parent) counts.
TEST_F(PhysicsFixture, StaticColliderMovedThroughItsHierarchyIsFoundWhereItWent) {
  struct Case {
    const char* name;
    std::function<void(GameObject* root, GameObject* mid, GameObject* marker)> move;
    Vec3 look;  // where a ray from the root's start finds the marker afterwards, 9.5 or 29.5 m away
    float distance;
  } cases[] = {
      {"grandparent moved", [](GameObject* root, GameObject*, GameObject*) { root->SetPosition(root->position() + Vec3(0, 0, 20)); },
       Vec3(0, 0, 1), 29.5f},
      {"parent moved twice, read between",
       [](GameObject*, GameObject* mid, GameObject*) {
         mid->SetLocalPosition(Vec3(0, 0, 5));
         (void)mid->position();
         mid->SetLocalPosition(Vec3(0, 0, 20));
       },
       Vec3(0, 0, 1), 29.5f},
      {"parent turned a quarter", [](GameObject*, GameObject* mid, GameObject*) { mid->SetLocalRotation(EulerDegrees(Vec3(0, 90, 0))); },
       Vec3(1, 0, 0), 9.5f},
      {"new parent",
       [](GameObject* root, GameObject*, GameObject* marker) {
         auto* far = root->engine().CreateObject("Far");
         far->SetPosition(root->position() + Vec3(0, 0, 20));
         marker->SetParent(far, false);
       },
       Vec3(0, 0, 1), 29.5f},
  };
  float x = 0;
  for (auto& k : cases) {
    SCOPED_TRACE(k.name);
    x += 40;
    auto* root = e.CreateObject("Root");
    root->SetPosition(Vec3(x, 1, 0));
    auto* mid = e.CreateObject("Mid", root);
    auto* marker = e.CreateObject("Marker", mid);
    marker->SetLocalPosition(Vec3(0, 0, 10));
    marker->AddComponent<BoxCollider>();
    Run(10);  // steps with nothing moving
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(x, 1, 0), Vec3(0, 0, 1), hit, 60));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3);
    k.move(root, mid, marker);
    Run(2);
    ASSERT_TRUE(Physics::Raycast(Vec3(x, 1, 0), k.look, hit, 60));
    EXPECT_EQ(hit.gameObject, marker);
    EXPECT_NEAR(hit.distance, k.distance, 1e-3);
  }
}

TEST_F(PhysicsFixture, EveryShapeIsHitWhereItsSurfaceIs) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> add;
    Vec3 scale;
    float expected;  // distance from a ray 10 m in front of the object's centre
  } cases[] = {
      {"box", [](GameObject* o) { o->AddComponent<BoxCollider>()->size = Vec3(2); }, Vec3(1), 9},
      {"scaled box", [](GameObject* o) { o->AddComponent<BoxCollider>()->size = Vec3(2); }, Vec3(1, 1, 3), 7},
      {"box with centre", [](GameObject* o) {
         auto* b = o->AddComponent<BoxCollider>();
         b->center = Vec3(0, 0, 1);  // a 1 m box pushed 1 m back
       }, Vec3(1), 10.5f},
      {"sphere", [](GameObject* o) { o->AddComponent<SphereCollider>()->radius = 1.5f; }, Vec3(1), 8.5f},
      {"capsule along z", [](GameObject* o) {
         auto* c = o->AddComponent<CapsuleCollider>();
         c->radius = 0.5f;
         c->height = 4;
         c->direction = 2;
       }, Vec3(1), 8},
      {"mesh", [](GameObject* o) { o->AddComponent<MeshCollider>()->mesh = Mesh::Box(Vec3(4)); }, Vec3(1), 8},
  };
  float z = 20;
  for (auto& k : cases) {
    SCOPED_TRACE(k.name);
    auto* o = e.CreateObject(k.name);
    o->SetPosition(Vec3(50, 3, z));
    o->SetLocalScale(k.scale);
    k.add(o);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Vec3(50, 3, z - 10), Vec3(0, 0, 1), hit, 20));
    EXPECT_NEAR(hit.distance, k.expected, 0.01f);
    EXPECT_EQ(hit.gameObject, o);
    z += 40;
  }
  // A mesh on a body is simulated as its hull: it lands and rests on its face.
  auto* rock = e.CreateObject("Rock");
  rock->SetPosition(Vec3(-20, 4, 0));
  rock->AddComponent<MeshCollider>()->mesh = Mesh::Box(Vec3(1));
  rock->AddComponent<Rigidbody>();
  Run(180);
  EXPECT_NEAR(rock->position().y, 0.5f, 0.06f);
}

TEST_F(PhysicsFixture, DisabledWheelCarriesNothing) {
  auto* cart = Box("Cart", Vec3(0, 1, 0), 200, Vec3(1, 0.2f, 1));
  std::vector<WheelCollider*> wheels;
  for (Vec3 p : {Vec3(-0.5f, 0, 0.5f), Vec3(0.5f, 0, 0.5f), Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 0, -0.5f)}) {
    auto* w = e.CreateObject("W", cart);
    w->SetLocalPosition(p);
    auto* wc = w->AddComponent<WheelCollider>();
    wc->radius = 0.4f;
    wc->suspensionDistance = 0.4f;
    wheels.push_back(wc);
  }
  Run(120);
  // Half travel at rest: the mount rides radius + 0.2 above the road.
  EXPECT_NEAR(cart->position().y, 0.6f, 0.05f);
  for (auto* w : wheels) EXPECT_TRUE(w->isGrounded());
  for (auto* w : wheels) w->SetEnabled(false);
  Run(120);
  EXPECT_NEAR(cart->position().y, 0.1f, 0.05f);  // down on its own box
  for (auto* w : wheels) EXPECT_FALSE(w->isGrounded());
}

TEST_F(PhysicsFixture, NonFiniteInputIsRefusedWithALogLine) {
  auto* box = Box("Crate", Vec3(0, 0.5f, 0));
  auto* rb = box->GetComponent<Rigidbody>();
  Run(10);
  LogCapture log;
  const float nan = std::nanf("");
  rb->SetVelocity(Vec3(nan, 0, 0));
  rb->AddForce(Vec3(0, INFINITY, 0));
  rb->AddTorque(Vec3(nan));
  rb->SetCenterOfMass(Vec3(nan));
  box->SetPosition(Vec3(nan, 0, 0));
  Run(10);
  EXPECT_GE(log.Count("not a finite vector"), 4);
  EXPECT_TRUE(log.Contains("non-finite pose"));
  box->SetPosition(Vec3(1, 0.5f, 0));
  Run(30);
  EXPECT_NEAR(box->position().x, 1, 1e-3);
  EXPECT_NEAR(box->position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsFixture, InterpolatedBodyMovesSmoothlyBetweenSteps) {
  auto make = [&](const char* name, RigidbodyInterpolation mode) {
    auto* o = e.CreateObject(name);
    o->SetPosition(Vec3(0, 20, mode == RigidbodyInterpolation::None ? 0.0f : 10.0f));
    o->AddComponent<SphereCollider>();
    auto* rb = o->AddComponent<Rigidbody>();
    rb->useGravity = false;
    rb->angularDrag = 0;
    rb->interpolation = mode;
    rb->SetVelocity(Vec3(6, 0, 0));
    return o;
  };
  auto* smooth = make("Smooth", RigidbodyInterpolation::Interpolate);
  auto* stepped = make("Stepped", RigidbodyInterpolation::None);
  e.Frame(kDt);
  float worstSmooth = 0, worstStepped = 0;
  double t0 = e.time().time;
  float x0s = smooth->position().x, x0p = stepped->position().x;
  for (int i = 1; i <= 45; ++i) {  // 90 frames a second against 60 steps
    e.Frame(1.0 / 90);
    float expected = 6 * float(e.time().time - t0);
    worstSmooth = std::max(worstSmooth, std::abs(smooth->position().x - x0s - expected));
    worstStepped = std::max(worstStepped, std::abs(stepped->position().x - x0p - expected));
  }
  EXPECT_LT(worstSmooth, 1e-3f);
  EXPECT_GT(worstStepped, 0.05f);  // up to a step behind
  // The shown pose is not mistaken for a move: the body keeps its true path.
  EXPECT_NEAR(smooth->GetComponent<Rigidbody>()->velocity().x, 6, 1e-4);
  // A body added in a slowed frame that ran no step yet is left alone.
  e.Frame(0.004);
  make("Late", RigidbodyInterpolation::Interpolate);
  e.Frame(0.004);
}

// Ray casts must find exactly what a test of every box would find, wherever the boxes stand: static
// boxes spread far and wide (some huge, some outside the rest), bodies moved between frames, and rays
// of every length and direction, vertical and along the axes included.
TEST_F(PhysicsFixture, RaycastFindsTheClosestOfAllBoxesWhereverTheyStand) {
  std::mt19937 rng(7);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  struct Placed {
    GameObject* o;
    Vec3 size;
  };
  std::vector<Placed> boxes{{ground, Vec3(200, 1, 200)}};
  auto add = [&](GameObject* o, Vec3 size) {
    o->GetComponent<BoxCollider>()->size = size;
    boxes.push_back({o, size});
  };
  for (int i = 0; i < 300; ++i) {
    auto* o = e.CreateObject("Static" + std::to_string(i));
    o->SetPosition(Vec3(uni(-700, 700), uni(0, 4), uni(-700, 700)));
    o->AddComponent<BoxCollider>();
    add(o, Vec3(uni(0.3f, 25), uni(0.3f, 4), uni(0.3f, 25)));
  }
  auto* huge = e.CreateObject("Huge");  // spans many cells
  huge->SetPosition(Vec3(0, -30, 0));
  huge->AddComponent<BoxCollider>();
  add(huge, Vec3(3000, 2, 3000));
  auto* far = e.CreateObject("Far");  // well outside the others
  far->SetPosition(Vec3(5000, 1, -4000));
  far->AddComponent<BoxCollider>();
  add(far, Vec3(4, 4, 4));
  std::vector<GameObject*> movers;
  for (int i = 0; i < 40; ++i) {
    auto* o = Box("Mover" + std::to_string(i), Vec3(0, 2, 0), 1, Vec3(2, 1.5f, 4));
    o->GetComponent<Rigidbody>()->isKinematic = true;
    boxes.push_back({o, Vec3(2, 1.5f, 4)});
    movers.push_back(o);
  }

  // The entry distance of the segment into an unturned box; -1 when it misses or starts inside.
  auto entry = [](Vec3 from, Vec3 dir, float len, const Placed& b) {
    Vec3 lo = b.o->position() - b.size * 0.5f, hi = b.o->position() + b.size * 0.5f;
    double t0 = -1e30, t1 = 1e30;
    for (int k = 0; k < 3; ++k) {
      if (std::abs(dir[k]) < 1e-9f) {
        if (from[k] < lo[k] || from[k] > hi[k]) return -1.0;
        continue;
      }
      double u = (lo[k] - from[k]) / double(dir[k]), v = (hi[k] - from[k]) / double(dir[k]);
      if (u > v) std::swap(u, v);
      t0 = std::max(t0, u);
      t1 = std::min(t1, v);
    }
    if (t0 > t1 || t0 < 0 || t0 > len) return -1.0;
    return t0;
  };
  const Vec3 kAxes[] = {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}, {-1, 0, 0}};
  int hits = 0, checked = 0;
  for (int frame = 0; frame < 6; ++frame) {
    for (auto* m : movers) m->SetPosition(Vec3(uni(-300, 300), 1, uni(-300, 300)));
    e.Frame(kDt);
    for (int r = 0; r < 400; ++r) {
      Vec3 from(uni(-800, 800), uni(0.5f, 6), uni(-800, 800));
      if (r % 4 == 0) from = movers[size_t(r / 4) % movers.size()]->position() + Vec3(0, 0.3f, 2.6f);
      Vec3 dir = r % 5 == 0 ? kAxes[r % 4] : glm::normalize(Vec3(uni(-1, 1), uni(-0.3f, 0.1f), uni(-1, 1)));
      float len = r % 3 == 0 ? 2.f : uni(5, 400);
      double best = 1e30, second = 1e30;
      const Placed* want = nullptr;
      bool inside = false;
      for (auto& b : boxes) {
        Vec3 lo = b.o->position() - b.size * 0.5f, hi = b.o->position() + b.size * 0.5f;
        if (glm::all(glm::greaterThan(from, lo - 0.05f)) && glm::all(glm::lessThan(from, hi + 0.05f))) inside = true;
        double t = entry(from, dir, len, b);
        if (t < 0) continue;
        if (t < best) {
          second = best;
          best = t;
          want = &b;
        } else {
          second = std::min(second, t);
        }
      }
      if (inside || (want && (second - best < 0.01 || std::abs(best - len) < 0.01))) continue;  // no clear answer
      ++checked;
      RaycastHit hit;
      bool got = Physics::Raycast(from, dir, hit, len);
      ASSERT_EQ(got, want != nullptr) << "frame " << frame << " ray " << r;
      if (!want) continue;
      ++hits;
      EXPECT_EQ(hit.gameObject, want->o) << "frame " << frame << " ray " << r;
      EXPECT_NEAR(hit.distance, best, 0.02) << "frame " << frame << " ray " << r;
    }
  }
  EXPECT_GT(checked, 2000);
  EXPECT_GT(hits, 600);
}

// A look-ahead ray cast every frame through a kept neighbourhood of static colliders finds what a
// plain cast finds while it creeps and turns, and while static colliders come, move and go right in
// front of it, between two frames in which it stays inside the region it kept.
TEST_F(PhysicsFixture, RaycastThroughAKeptNeighbourhoodFindsWhatAPlainCastFinds) {
  std::mt19937 rng(11);
  auto uni = [&](float a, float b) { return std::uniform_real_distribution<float>(a, b)(rng); };
  auto place = [&](const std::string& name, Vec3 at, Vec3 size) {
    auto* o = e.CreateObject(name);
    o->SetPosition(at);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  };
  std::vector<GameObject*> statics;
  for (int i = 0; i < 150; ++i)
    statics.push_back(place("Static" + std::to_string(i), Vec3(uni(-90, 90), uni(0, 3), uni(-90, 90)),
                            Vec3(uni(0.5f, 6), uni(0.5f, 3), uni(0.5f, 6))));
  RayNeighbourhood ahead, below;
  int hits = 0, changes = 0;
  Vec3 at(-60, 1, -60);
  float heading = 0.6f;
  for (int frame = 0; frame < 600; ++frame) {
    Vec3 dir(std::sin(heading), 0, std::cos(heading));
    RaycastHit front;
    bool blocked = Physics::Raycast(at, dir, front, 50);
    switch (frame % 40) {
      case 10: statics.push_back(place("Comer" + std::to_string(frame), at + dir * 12.0f, Vec3(2))); break;
      case 20: statics[size_t(frame) % statics.size()]->SetPosition(at + dir * 8.0f); break;
      case 30:
        if (blocked && front.gameObject != ground) {
          e.Destroy(front.gameObject);
          std::erase(statics, front.gameObject);
        }
        break;
      default: break;
    }
    changes += frame % 40 == 10 || frame % 40 == 20 || (frame % 40 == 30 && blocked);
    e.Frame(kDt);
    // Creeps a tenth of a metre a frame: the kept region holds for many frames.
    heading += 0.002f;
    at += dir * 0.1f;
    for (auto [from, d, len, near] : {std::tuple{at, dir, 50.0f, &ahead}, std::tuple{at, Vec3(0, -1, 0), 2.0f, &below}}) {
      RaycastHit plain, kept;
      bool p = Physics::Raycast(from, d, plain, len);
      ASSERT_EQ(Physics::Raycast(from, d, kept, len, *near), p) << "frame " << frame;
      if (!p) continue;
      ++hits;
      EXPECT_EQ(kept.gameObject, plain.gameObject) << "frame " << frame;
      EXPECT_FLOAT_EQ(kept.distance, plain.distance) << "frame " << frame;
    }
  }
  EXPECT_GT(hits, 900);
  EXPECT_GT(changes, 40);
}
