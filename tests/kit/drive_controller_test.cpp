#include <cmath>

#include "engine/audio.h"
#include "engine/render.h"
#include "kit_fixture.h"

using namespace engine;
using kit::DriveController;

namespace {
// Runs until cond holds or the frame budget ends; returns the frames run.
template <class F>
int RunUntil(KitFixture& f, F cond, int maxFrames) {
  int n = 0;
  while (!cond() && n < maxFrames) {
    f.e.Frame(KitFixture::kDt);
    ++n;
  }
  return n;
}
}  // namespace

TEST_F(KitFixture, TruckReachesTopSpeedStaysStraightAndBrakesToAStop) {
  Spawn();
  StartAndWait();
  e.controls().throttle = 1;
  int frames = RunUntil(*this, [&] { return dc->speed() >= 89.5f; }, 60 * 90);
  // A loaded truck, not a sports car: well over ten seconds to its top speed.
  EXPECT_GT(frames, 60 * 12);
  EXPECT_LT(frames, 60 * 60);
  Run(300);
  EXPECT_NEAR(dc->speed(), 90, 2);  // held at the top speed
  EXPECT_NEAR(truck->position().x, 0, 0.1f);
  EXPECT_GT(truck->up().y, 0.999f);  // level on its springs
  e.controls().throttle = 0;
  e.controls().brake = 1;
  int braking = RunUntil(*this, [&] { return dc->speed() < 0.5f; }, 60 * 30);
  EXPECT_GT(braking, 60 * 2);
  EXPECT_LT(braking, 60 * 10);
}

TEST_F(KitFixture, LightAndHeavyTrucksReachTheirTopSpeedsAndStop) {
  struct Case {
    float mass, top;
  } cases[] = {{8000, 60}, {20000, 110}};
  float x = 0;
  for (auto& k : cases) {
    SCOPED_TRACE(k.mass);
    kit::TruckSpec spec;
    spec.mass = k.mass;
    spec.maxSpeed = k.top;
    Spawn(spec);
    truck->SetPosition(Vec3(x += 50, 0, 0));
    Run(30);
    kit::DriveController::SetActivePlayerVehicle(dc);
    StartAndWait();
    e.controls().throttle = 1;
    int frames = RunUntil(*this, [&] { return dc->speed() >= k.top - 0.5f; }, 60 * 120);
    EXPECT_LT(frames, 60 * 90);
    EXPECT_GT(truck->up().y, 0.999f);
    EXPECT_NEAR(truck->position().x, x, 0.2f);
    e.controls().throttle = 0;
    e.controls().brake = 1;
    EXPECT_LT(RunUntil(*this, [&] { return dc->speed() < 0.5f; }, 60 * 30), 60 * 15);
    e.controls().brake = 0;
    dc->StopEngine();
    truck->SetActive(false);
  }
}

TEST_F(KitFixture, TruckTurnsACircleOfPlausibleRadius) {
  kit::TruckSpec spec;
  spec.maxSpeed = 20;
  Spawn(spec);
  StartAndWait();
  e.controls().throttle = 1;
  RunUntil(*this, [&] { return dc->speed() > 19; }, 60 * 20);
  e.controls().steer = 1;
  Run(120);
  float yaw0 = truck->eulerAngles().y;
  Vec3 p0 = truck->position();
  Run(120);
  float turned = DeltaAngle(yaw0, truck->eulerAngles().y);
  EXPECT_GT(turned, 0);  // positive steering turns right
  float speed = dc->speed() / 3.6f;
  float radius = speed / glm::radians(turned / 2.0f);
  // Wheelbase 5.6 m at about 28 degrees of steer: about 10.5 m with no slip.
  EXPECT_GT(radius, 9);
  EXPECT_LT(radius, 25);
  EXPECT_GT(glm::distance(p0, truck->position()), 5);
  EXPECT_GT(truck->up().y, 0.95f);  // still on its wheels
}

TEST_F(KitFixture, ReverseGearDrivesBackwards) {
  Spawn();
  StartAndWait();
  dc->gearMode = kit::GearMode::SemiAutomatic;
  dc->ShiftToReverse();
  EXPECT_EQ(dc->direction, -1);
  e.controls().throttle = 1;
  Run(180);
  EXPECT_LT(dc->forwardSpeed(), -5);
  EXPECT_LT(truck->position().z, -3);
  dc->ShiftToFirstGear();
  EXPECT_EQ(dc->direction, 1);
  EXPECT_EQ(dc->currentGear, 0);
}

TEST_F(KitFixture, TopSpeedWithholdsTorque) {
  kit::TruckSpec spec;
  spec.maxSpeed = 0;
  Spawn(spec);
  StartAndWait();
  e.controls().throttle = 1;
  Run(180);
  EXPECT_LT(dc->speed(), 0.5f);
  for (auto* w : dc->wheels()) EXPECT_EQ(w->motorTorque, 0);
  dc->maxSpeed = 30;
  Run(60 * 15);
  EXPECT_GT(dc->speed(), 27);
  EXPECT_LT(dc->speed(), 31);
}

TEST_F(KitFixture, EngineHooksRunAtEveryStartAndStop) {
  Spawn();
  int starts = 0, stops = 0;
  bool runningInHook = true;
  dc->onEngineStart = [&] {
    ++starts;
    dc->StartEngineDelayed();  // the hook's own step 2
    runningInHook = dc->engineRunning;
  };
  dc->onEngineStop = [&] { ++stops; };
  dc->StartEngine();
  EXPECT_EQ(starts, 1);
  EXPECT_FALSE(runningInHook);
  EXPECT_TRUE(dc->engineStarting);
  Run(30);
  EXPECT_FALSE(dc->engineRunning);  // the short delayed start is still on
  Run(40);
  EXPECT_TRUE(dc->engineRunning);
  EXPECT_TRUE(dc->engineSound()->isPlaying());
  dc->StartEngine();  // again while running: the hook runs, the engine just keeps running
  EXPECT_EQ(starts, 2);
  dc->StopEngine();
  EXPECT_EQ(stops, 1);
  EXPECT_FALSE(dc->engineRunning);
  e.Frame(kDt);
  EXPECT_FALSE(dc->engineSound()->isPlaying());
  dc->StopEngine();
  EXPECT_EQ(stops, 2);
  // A stop during the delayed start cancels it.
  dc->StartEngine();
  Run(20);
  dc->StopEngine();
  Run(120);
  EXPECT_FALSE(dc->engineRunning);
  EXPECT_EQ(starts, 3);
  EXPECT_EQ(stops, 3);
  // Without a start hook the kit starts on its own.
  dc->onEngineStart = nullptr;
  StartAndWait();
  EXPECT_TRUE(dc->engineRunning);
}

TEST_F(KitFixture, FuelDrainsByTheFormulaAndAnEmptyTankStopsTheEngineOnce) {
  Spawn();
  int stops = 0;
  dc->onEngineStop = [&] { ++stops; };
  dc->fuelTankCapacity = 62;
  dc->fuelTank = 0.3f;
  dc->fuelConsumptionRate = 30;
  float before = dc->fuelTank;
  Run(60);
  EXPECT_FLOAT_EQ(dc->fuelTank, before);  // no drain with the engine off
  StartAndWait();
  double expected = dc->fuelTank;
  int frames = 0;
  while (dc->engineRunning && frames < 600) {
    e.Frame(kDt);
    ++frames;
    if (dc->engineRunning) {
      expected -= dc->engineRPM() / 10000.0 * 30 * kDt;
      EXPECT_NEAR(dc->fuelTank, expected, 1e-4);
    }
  }
  EXPECT_FALSE(dc->engineRunning);
  EXPECT_EQ(dc->fuelTank, 0);  // kept within 0..capacity
  EXPECT_EQ(stops, 1);
  Run(60);
  EXPECT_EQ(stops, 1);  // an empty tank with the engine off stops nothing
  dc->fuelTank = 80;
  Run(1);
  EXPECT_EQ(dc->fuelTank, 62);
}

TEST_F(KitFixture, ControlsDriveTheTruckAndGameWrittenInputsStand) {
  Spawn();
  auto& c = e.controls();
  c.startEngine = true;
  e.Frame(kDt);
  EXPECT_FALSE(c.startEngine);  // consumed
  EXPECT_TRUE(dc->engineStarting);
  Run(70);
  ASSERT_TRUE(dc->engineRunning);
  c.throttle = 0.8f;
  c.steer = -0.5f;
  e.Frame(kDt);
  EXPECT_FLOAT_EQ(dc->throttleInput, 0.8f);
  EXPECT_FLOAT_EQ(dc->steerInput, -0.5f);
  c.throttle = 0;
  c.steer = 0;
  e.Frame(kDt);
  EXPECT_EQ(dc->throttleInput, 0);  // a released pedal
  dc->throttleInput = 1;  // cruise control writes it every frame
  Run(10);
  EXPECT_EQ(dc->throttleInput, 1);
  // Without control the player's pedal is ignored and no torque reaches the wheels.
  dc->canControl = false;
  c.throttle = 1;
  dc->throttleInput = 1;
  Run(5);
  for (auto* w : dc->wheels()) EXPECT_EQ(w->motorTorque, 0);
  c.stopEngine = true;
  e.Frame(kDt);
  EXPECT_FALSE(dc->engineRunning);
}

TEST_F(KitFixture, TrailerWheelsTakeThePlayerTrucksController) {
  Spawn();
  auto* trailer = e.CreateObject("Trailer");
  trailer->SetPosition(Vec3(0, 0, -12));
  auto* chassis = e.CreateObject("Bed", trailer);
  chassis->SetLocalPosition(Vec3(0, 1.5f, 0));
  chassis->AddComponent<BoxCollider>()->size = Vec3(2.5f, 1, 8);
  auto* trb = trailer->AddComponent<Rigidbody>();
  trb->mass = 6000;
  auto* holder = e.CreateObject("Wheels", trailer);
  std::vector<kit::VehicleWheel*> ws;
  for (float x : {-1.1f, 1.1f}) {
    auto* w = e.CreateObject("W", holder);
    w->SetLocalPosition(Vec3(x, 0.65f, -2.5f));
    ws.push_back(w->AddComponent<kit::VehicleWheel>());
  }
  Run(2);
  for (auto* w : ws) {
    EXPECT_EQ(w->carController(), dc);
    EXPECT_EQ(w->rigid(), truck->GetComponent<Rigidbody>());
    EXPECT_EQ(w->body(), trb);  // it still carries the trailer
  }
  EXPECT_EQ(dc->wheels().size(), 6u);
  e.controls().brake = 1;
  Run(2);
  for (auto* w : ws) EXPECT_GT(w->brakeTorque, 0);
  // Hidden wheels (a parked trailer) take no part.
  holder->SetActive(false);
  e.controls().brake = 0.5f;
  Run(2);
  for (auto* w : ws) EXPECT_FALSE(w->isGrounded());
}

// ---------------------------------------------------------------- crash damage

namespace {
struct CrashCase {
  const char* name;
  float speed;
  int otherLayer;
  bool damage;
  bool clips;
  bool onParent;  // the truck-side collider is the object the truck hangs under
  bool crash;
};
}  // namespace

TEST_F(KitFixture, CrashRulesDecideWhetherTheDamageHookRuns) {
  const CrashCase cases[] = {
      {"above the minimum force", 12, 0, true, true, false, true},
      {"exactly the minimum force", 5, 0, true, true, false, true},
      {"below the minimum force", 4.9f, 0, true, true, false, false},
      {"layer outside the mask", 12, 9, true, true, false, false},
      {"damage off", 12, 0, false, true, false, false},
      {"no crash sounds", 12, 0, true, false, false, false},
      {"truck-side collider is its parent", 12, 0, true, true, true, false},
  };
  Spawn();
  auto* holder = e.CreateObject("Carrier");
  auto* holderCol = holder->AddComponent<BoxCollider>();
  truck->SetParent(holder);
  auto* wall = e.CreateObject("Wall");
  auto* wallCol = wall->AddComponent<BoxCollider>();
  auto* mine = truck->Find("Chassis")->GetComponent<Collider>();
  for (const auto& k : cases) {
    SCOPED_TRACE(k.name);
    int hooks = 0;
    dc->onCrash = [&](float) { ++hooks; };
    dc->minimumCollisionForce = 5;
    dc->damageFilter = ~(1u << 9);
    dc->useDamage = k.damage;
    dc->crashClips = k.clips ? std::vector<std::string>{"crash1", "crash2"} : std::vector<std::string>{};
    wall->layer = k.otherLayer;
    Collision c;
    c.collider = wallCol;
    c.gameObject = wall;
    c.relativeVelocity = Vec3(0, 0, k.speed);
    c.contacts.push_back({truck->position() + Vec3(0, 1.5f, 4), Vec3(0, 0, -1), k.onParent ? holderCol : mine, wallCol, 0});
    EXPECT_EQ(dc->HandleCollision(c), k.crash);
    EXPECT_EQ(hooks, k.crash ? 1 : 0);
    Collision none = c;
    none.contacts.clear();
    EXPECT_FALSE(dc->HandleCollision(none));  // no contacts, no crash
  }
}

TEST_F(KitFixture, DrivingIntoAWallDentsTheTruckPlaysASoundAndCallsTheHookOnce) {
  Spawn();
  int hooks = 0;
  dc->onCrash = [&](float) { ++hooks; };
  dc->crashClips = {"crash1"};
  e.audioClips().Register("crash1", 10);
  dc->minimumCollisionForce = 3;
  auto* wall = e.CreateObject("Wall");
  wall->SetPosition(Vec3(0, 2, 12));
  wall->AddComponent<BoxCollider>()->size = Vec3(10, 4, 1);
  auto* mesh = truck->Find("Chassis")->GetComponent<MeshRenderer>();
  auto shared = mesh->mesh;  // the template's mesh
  std::vector<Vec3> original = shared->vertices;
  // A slow touch first: no crash.
  auto* rb = truck->GetComponent<Rigidbody>();
  rb->SetVelocity(Vec3(0, 0, 2));
  Run(60 * 5);
  ASSERT_GT(truck->position().z, 6);  // it reached the wall
  EXPECT_EQ(hooks, 0);
  truck->SetPosition(Vec3(0, 0, 0));
  Run(5);
  rb->SetVelocity(Vec3(0, 0, 15));
  Run(150);
  EXPECT_EQ(hooks, 1);
  EXPECT_EQ(dc->crashCount(), 1);
  EXPECT_TRUE(dc->crashSound()->isPlaying());
  EXPECT_EQ(dc->crashSound()->clip, "crash1");
  ASSERT_NE(mesh->mesh, shared);  // dented a copy, not the template
  EXPECT_EQ(shared->vertices, original);
  EXPECT_GT(mesh->mesh->version, 0u);
  float moved = 0;
  for (size_t i = 0; i < original.size(); ++i) moved = std::max(moved, glm::distance(original[i], mesh->mesh->vertices[i]));
  EXPECT_GT(moved, 0.05f);
  EXPECT_LE(moved, dc->maximumDamage + 1e-4f);
}

TEST_F(KitFixture, OffTheThrottleTheEngineHoldsTheTruckBack) {
  Spawn();
  StartAndWait();
  e.controls().throttle = 1;
  RunUntil(*this, [&] { return dc->speed() > 60; }, 60 * 60);
  e.controls().throttle = 0;
  Run(60 * 5);
  float engineOn = dc->speed();
  // The same coast with the engine off slows far less.
  e.controls().throttle = 1;
  RunUntil(*this, [&] { return dc->speed() > 60; }, 60 * 60);
  e.controls().throttle = 0;
  float start = dc->speed();
  dc->StopEngine();
  Run(60 * 5);
  float engineOff = dc->speed();
  ASSERT_GT(start, 59);
  EXPECT_LT(engineOn, engineOff - 3);
  EXPECT_GT(engineOn, 20);  // holding back, not braking
  // Steering moves at its rate.
  StartAndWait();
  e.controls().steer = 1;
  Run(2);  // read in this frame's update, applied from the next step
  EXPECT_NEAR(dc->steerAngle(), dc->steeringSpeed * kDt, 1e-3);
  e.Frame(kDt);
  EXPECT_NEAR(dc->steerAngle(), 2 * dc->steeringSpeed * kDt, 1e-3);
}

TEST_F(KitFixture, TruckRidesOverAStepInTheRoad) {
  Spawn();
  auto* plate = e.CreateObject("Plate");
  plate->layer = 15;
  plate->SetPosition(Vec3(0, 0.1f, 90));
  plate->AddComponent<BoxCollider>()->size = Vec3(10, 0.2f, 30);
  StartAndWait();
  e.controls().throttle = 1;
  float lowestUp = 1, peakRise = 0;
  int airborne = 0;
  while (truck->position().z < 140 && e.time().frameCount < 60 * 60) {
    e.Frame(kDt);
    lowestUp = std::min(lowestUp, truck->up().y);
    peakRise = std::max(peakRise, truck->GetComponent<Rigidbody>()->velocity().y);
    int grounded = 0;
    for (auto* w : dc->wheels()) grounded += w->isGrounded();
    if (grounded < 2) ++airborne;
  }
  EXPECT_GT(truck->position().z, 140);
  EXPECT_GT(lowestUp, 0.995f);  // a nod, no toss
  EXPECT_LT(airborne, 3);
  // The springs lift it onto the 20 cm step; the dampers do not kick it upwards.
  EXPECT_LT(peakRise, 0.75f);
  EXPECT_NEAR(truck->position().x, 0, 0.2f);
}
