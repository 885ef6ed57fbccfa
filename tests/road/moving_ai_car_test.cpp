/*
 * Tests traffic cars that look ahead with rays and react to what they hit: signal markers, other
 * vehicles, the player's truck and waypoints. The fixture registers the vehicle templates and lays
 * a road; each test then spawns cars, puts tagged boxes in their path and steps frames. A signal
 * or a queue freezes the car's body, a near obstacle raises its drag, and contact with an obstacle
 * disables it. Most boxes are triggers, so rays find them but cars do not bump into them.
 */
#include "game/road/moving_ai_car.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics.h"
#include "game/road/create_a_iplayers.h"
#include "scenes/traffic_vehicles.h"

using namespace engine;
using game::MovingAICar;

namespace {

// The templates are registered before any Spawn, which loads them by name. The road box is 1 thick
// and centred at -0.5, so its surface is at height 0.
struct Traffic : ::testing::Test {
  Engine e;
  Traffic() {
    scenes::RegisterTrafficTemplates(e);
    auto* ground = e.CreateObject("Road");
    ground->layer = scenes::kRoadLayer;
    ground->SetPosition({0, -0.5f, 0});
    ground->AddComponent<BoxCollider>()->size = {400, 1, 400};
  }
  // The car component is on the first child of the instantiated prefab, which is why the tests
  // destroy the parent to remove a whole vehicle. The model must be a registered number, as the
  // loaded template is dereferenced at once.
  MovingAICar* Spawn(Vec3 pos, float yaw, int model = 2) {
    auto* p = e.resources().Load("Prefabs/AI_Moving_Vehicle" + std::to_string(model));
    auto* v = e.Instantiate(*p, pos, EulerDegrees(0, yaw, 0));
    return v->GetChild(0)->GetComponent<MovingAICar>();
  }
  // The position is the box's centre. With the default depth of 3 and no yaw the near face is 1.5
  // closer, so callers add 1.5 along z when the distance to the face matters.
  GameObject* Box(const char* name, const char* tag, Vec3 pos, float yaw = 0, Vec3 size = {3, 4, 3}) {
    auto* o = e.CreateObject(name);
    o->tag = tag;
    o->SetPositionAndRotation(pos, EulerDegrees(0, yaw, 0));
    auto* c = o->AddComponent<BoxCollider>();
    c->size = size;
    c->isTrigger = true;
    return o;
  }
  // Ahead of the car's centre ray along its heading.
  Vec3 Ahead(MovingAICar* c, float d) { return c->Raycastobj->position() + c->Raycastobj->forward() * d; }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
  bool BrakeLightsOn(MovingAICar* c) { return c->Brakelights[0]->enabled() && c->Brakelights[1]->enabled(); }
};

TEST_F(Traffic, SpawnerPlacesAModelAtEverySpawnPointWithContainerZero) {
  auto* spawner = e.CreateObject("Spawner")->AddComponent<game::CreateAIplayers>();
  auto* c0 = e.CreateObject("Waypoints_A");
  auto* c1 = e.CreateObject("Waypoints_B");
  spawner->Waypointscontainers = {c0, c1};
  for (int i = 0; i < 5; ++i) {
    auto* sp = e.CreateObject("Spawn" + std::to_string(i));
    sp->SetPosition({float(i) * 20, 1, 0});
    spawner->Allvehicles.push_back(sp);
  }
  Frames(1);
  ASSERT_EQ(spawner->Allmovingvehilces.size(), 5u);
  EXPECT_EQ(game::CreateAIplayers::Obj, spawner);
  for (auto* car : spawner->Allmovingvehilces) {
    // Two containers are offered, yet each car gets the first one.
    EXPECT_EQ(car->waypointContainer, c0);
    EXPECT_EQ(car->gameObject()->tag, "AI");
  }
  // The fourth spawn point is at x = 3 * 20.
  EXPECT_NEAR(spawner->Allmovingvehilces[3]->gameObject()->position().x, 60, 0.5);
}

// Every case starts with a car at yaw 0 facing a red marker at yaw 190, a difference large enough
// to stop it. One change to the marker must then release it in a single frame.
TEST_F(Traffic, RedMarkerFreezesAtOnceAndEachReleaseCaseReleases) {
  struct Case {
    const char* name;
    std::function<void(GameObject*)> change;
  };
  const Case cases[] = {
      {"green", [](GameObject* m) { m->tag = "Greensignal"; }},
      {"orange", [](GameObject* m) { m->tag = "Orangesignal"; }},
      {"other tag", [](GameObject* m) { m->tag = "Untagged"; }},
      {"yaw below 170", [](GameObject* m) { m->SetEulerAngles({0, 100, 0}); }},
      {"nothing seen", [](GameObject* m) { m->SetActive(false); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* car = Spawn({0, 0.5f, 0}, 10);
    Frames(1);
    auto* marker = Box("Red", "Redsignal", Ahead(car, 45), 190);
    Frames(1);
    EXPECT_TRUE(car->IsRedSignal);
    EXPECT_TRUE(car->Myrigidbody->isKinematic);
    EXPECT_TRUE(BrakeLightsOn(car));
    Frames(150);  // stays frozen past its release time
    EXPECT_TRUE(car->IsRedSignal);
    c.change(marker);
    // Pushes the marker's new pose or state into the physics scene, so the next frame's ray does
    // not meet the old one.
    Physics::SyncTransforms();
    Frames(1);
    EXPECT_FALSE(car->IsRedSignal);
    EXPECT_FALSE(car->Myrigidbody->isKinematic);
    EXPECT_FALSE(BrakeLightsOn(car));
    // Both go before the next case, with a frame for the removal to take effect; a leftover car or
    // marker would stand in the next car's path.
    e.Destroy(car->gameObject()->parent());
    e.Destroy(marker);
    Frames(1);
  }
}

// The marker's yaw minus the car's is used as it is. 185 - 10 = 175 stops the car and 110 - 10 =
// 100 does not. 355 - 5 = 350 stops it too, although wrapped it would be just 10 degrees.
TEST_F(Traffic, YawDifferenceIsPlainNotWrapped) {
  struct Case {
    float carYaw, markerYaw;
    bool stops;
  };
  for (const Case& c : {Case{10, 185, true}, Case{5, 355, true}, Case{10, 110, false}}) {
    SCOPED_TRACE(c.markerYaw);
    auto* car = Spawn({0, 0.5f, 0}, c.carYaw);
    Frames(1);
    auto* marker = Box("Red", "Redsignal", Ahead(car, 45), c.markerYaw);
    Frames(1);
    EXPECT_EQ(car->IsRedSignal, c.stops);
    e.Destroy(car->gameObject()->parent());
    e.Destroy(marker);
    Frames(1);
  }
}

TEST_F(Traffic, QueuesBehindAStoppedVehicleAndMovesOnWhenItGoes) {
  auto* front = Spawn({0, 0.5f, 0}, 0);
  auto* back = Spawn({0, 0.5f, -30}, 0);
  Frames(1);
  auto* marker = Box("Red", "Redsignal", Ahead(front, 45), 180);
  // One frame for the front car to see the marker, another for the back car to see it stopped.
  Frames(2);
  ASSERT_TRUE(front->IsRedSignal);
  EXPECT_TRUE(back->IsRedSignal) << "30 units behind a stopped vehicle";
  marker->SetActive(false);
  Frames(1);
  EXPECT_FALSE(front->IsRedSignal);
  // The release travels back the same way: the back car gets a further frame to notice that the
  // front one is free.
  Frames(1);
  EXPECT_FALSE(back->IsRedSignal);
}

TEST_F(Traffic, PlayerAheadRaisesDragEveryFrameWithBrakeLights) {
  auto* car = Spawn({0, 0.5f, 0}, 0);
  Frames(1);
  // The near face is 4 units from the ray's origin, within the obstacle reach.
  auto* player = Box("Truck", "Player", Ahead(car, 4) + Vec3(0, 0, 1.5f));
  Frames(1);
  float d0 = car->Myrigidbody->drag;
  Frames(3);
  // Three frames add 45, so the drag grows by 15 in each frame the truck stays ahead.
  EXPECT_NEAR(car->Myrigidbody->drag - d0, 45, 1e-3);
  EXPECT_TRUE(car->Isslowdown);
  EXPECT_TRUE(BrakeLightsOn(car));
  // Something else in front clears the slow-down but leaves the lights on.
  player->tag = "Untagged";
  Frames(1);
  EXPECT_FALSE(car->Isslowdown);
  EXPECT_TRUE(BrakeLightsOn(car));
}

// The centre obstacle ray is read off the longer signal ray along the same line: only what lies
// within the obstacle test's 5 m counts.
TEST_F(Traffic, TheCentreObstacleRayReachesFiveMetres) {
  const struct {
    float distance;
    bool slows;
  } cases[] = {{4.8f, true}, {5.3f, false}, {30, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.distance);
    auto* car = Spawn({0, 0.5f, 0}, 0);
    Frames(1);
    // The near face lies exactly at the case's distance. The box is 1 wide instead of 3, keeping
    // it close to the centre line.
    auto* player = Box("Truck", "Player", Ahead(car, c.distance) + Vec3(0, 0, 1.5f), 0, {1, 4, 3});
    Frames(1);
    EXPECT_EQ(car->Isslowdown, c.slows);
    EXPECT_EQ(BrakeLightsOn(car), c.slows);
    e.Destroy(car->gameObject()->parent());
    e.Destroy(player);
    Frames(1);
  }
}

// The centre ray's hit decides first: as it meets something that is no vehicle, the hit on the
// left changes nothing, even though that car is nearer.
TEST_F(Traffic, ABuildingInFrontOfTheCentreRayHidesAVehicleOnTheLeft) {
  auto* car = Spawn({0, 0.5f, 0}, 0);
  Frames(1);
  Box("Building", "Untagged", Ahead(car, 4) + Vec3(0, 0, 1.5f), 0, {1, 4, 3});
  // Its near face is 1.5 units ahead of the left ray's origin, against 4 for the building on the
  // centre ray.
  Box("OtherCar", "AI", car->RaycastobjLeft->position() + Vec3(-0.2f, 0, 3), 0, {0.6f, 4, 3});
  Frames(1);
  EXPECT_FALSE(car->Isslowdown);
}

TEST_F(Traffic, WaypointOrderForwardAndTwoWay) {
  auto* car = Spawn({0, 0.5f, 0}, 0);
  auto* container = e.CreateObject("Waypoints");
  std::vector<GameObject*> c;
  for (int i = 0; i < 5; ++i) {
    auto* w = e.CreateObject("waypoint" + std::to_string(i + 1), container);
    w->tag = "Waypoint";
    // Far off to the side, so the start ray of a car at the origin looking along z meets none of
    // them.
    w->SetPosition({200.f + float(i) * 30, 0, 100});
    c.push_back(w);
  }
  car->waypointContainer = container;
  // Records the target's index, moves the car beside that target and takes one navigation step, so
  // the order is tested without driving.
  auto visit = [&](int n) {
    std::vector<int> order;
    for (int i = 0; i < n; ++i) {
      order.push_back(car->currentWaypoint);
      // Stand next to the current target so the step moves on.
      car->gameObject()->SetPosition(car->waypoints[size_t(car->currentWaypoint)]->position() + Vec3(0, 0.5f, -2));
      car->NavigateTowardsWaypoint();
    }
    return order;
  };
  Frames(1);
  car->GetWaypointsAI();
  // With five waypoints the index wraps after 3, so the last one is left out of the loop.
  EXPECT_EQ(visit(6), (std::vector<int>{0, 1, 2, 3, 0, 1}));

  car->Istwoway = true;
  car->currentWaypoint = 0;
  // Two-way reverses the list while the index still counts upwards, so the point left out is now
  // the container's first.
  car->GetWaypointsAI();
  ASSERT_EQ(car->waypoints.front(), c[4]);
  ASSERT_EQ(car->waypoints.back(), c[0]);
  EXPECT_EQ(visit(5), (std::vector<int>{0, 1, 2, 3, 0})) << "c4, c3, c2, c1, c4: c0 is skipped";

  // The start ray picks the waypoint it sees by name: the last one becomes a target once.
  car->Istwoway = false;
  // Back to the origin facing along z, so the start ray points at the box below.
  car->gameObject()->SetPositionAndRotation({0, 0.5f, 0}, kIdentity);
  // A separate object that merely shares its name with the container's fifth waypoint; the match
  // by name gives index 4.
  auto* seen = Box("waypoint5", "Waypoint", Ahead(car, 20));
  Physics::SyncTransforms();
  car->GetWaypointsAI();
  EXPECT_EQ(car->currentWaypoint, 4);
  // From 4 the step wraps to 0, after which the usual loop would leave 4 out again.
  EXPECT_EQ(visit(2), (std::vector<int>{4, 0}));
  (void)seen;
}

TEST_F(Traffic, NoTorqueOrSteeringBelowFullTimeScaleButSignalsStillWork) {
  auto* car = Spawn({0, 0.5f, 0}, 0);
  e.time().timeScale = 0.5;
  // Five seconds of frames are 2.5 s of scaled time, enough for the car to count as started, so
  // the zero torque is not just a car still waiting.
  Frames(300);
  ASSERT_TRUE(car->Started);
  EXPECT_EQ(car->FrontLeftWheel->motorTorque, 0);
  EXPECT_EQ(car->FrontLeftWheel->steerAngle, 0);
  Box("Red", "Redsignal", Ahead(car, 30), 180);
  Frames(1);
  EXPECT_TRUE(car->IsRedSignal);
}

// Unlike a red signal, this stop has no release: the component and its wheel are disabled and stay
// so.
TEST_F(Traffic, ObstacleContactStopsTheVehicleForGood) {
  auto* car = Spawn({0, 0.5f, 0}, 0);
  auto* wall = e.CreateObject("Barrier");
  wall->tag = "Obstacle";
  wall->SetPosition(car->gameObject()->position() + Vec3(0, 1.5f, 12));
  // Left solid, not a trigger, because the car has to touch it.
  wall->AddComponent<BoxCollider>()->size = {6, 3, 1};
  auto* container = e.CreateObject("Waypoints");
  // The waypoints lie straight behind the wall, so the way to the first one leads into it.
  for (int i = 0; i < 3; ++i) e.CreateObject("wp" + std::to_string(i), container)->SetPosition({0, 0, 100.f + float(i) * 50});
  car->waypointContainer = container;
  Frames(60 * 8);
  EXPECT_TRUE(car->disabled()) << "at " << car->gameObject()->position().z << " speed " << glm::length(car->Myrigidbody->velocity()) << " moving " << car->Ismoving << " torque " << car->FrontLeftWheel->motorTorque << " grounded " << car->FrontLeftWheel->isGrounded();
  EXPECT_FALSE(car->FrontLeftWheel->enabled());
  float z = car->gameObject()->position().z;
  // Even back on the open road nothing switches the wheels on again.
  wall->SetActive(false);
  // Two more seconds with the way clear; a car that still drove would leave the half-unit
  // tolerance.
  Frames(120);
  EXPECT_FALSE(car->FrontLeftWheel->enabled());
  EXPECT_NEAR(car->gameObject()->position().z, z, 0.5);
}

}  // namespace
