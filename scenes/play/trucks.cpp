// The garage's 15 trucks as templates: drive controller, body, wheels, the trigger-zone dispatcher,
// the view manager with mirrors, exterior and cockpit models, the coupling point and camera anchors.
#include <cmath>
#include <string>

#include "engine/audio.h"
#include "game/level/truck_collision_manager.h"
#include "game/road/player_manager.h"
#include "kit/camera_config.h"
#include "kit/drive_controller.h"
#include "kit/vehicle_wheel.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"

namespace scenes::play {
namespace {

// Index 0 is the starter truck the player owns; index 1 is spawned when no truck was ever chosen.
const TruckSpec kTrucks[kTruckCount] = {
    {"Rover", {0.85f, 0.20f, 0.15f, 1}, 72, 1900, 6500},
    {"Hauler", {0.15f, 0.35f, 0.80f, 1}, 85, 2200, 6800},
    {"Ranger", {0.95f, 0.75f, 0.10f, 1}, 88, 2300, 7000},
    {"Titan", {0.20f, 0.60f, 0.25f, 1}, 90, 2450, 7400},
    {"Nomad", {0.90f, 0.90f, 0.90f, 1}, 92, 2500, 7200},
    {"Bison", {0.45f, 0.30f, 0.20f, 1}, 94, 2650, 7800},
    {"Falcon", {0.60f, 0.10f, 0.60f, 1}, 96, 2700, 7300},
    {"Atlas", {0.30f, 0.30f, 0.35f, 1}, 98, 2850, 8000},
    {"Mammoth", {0.75f, 0.45f, 0.10f, 1}, 100, 3000, 8400},
    {"Comet", {0.10f, 0.70f, 0.75f, 1}, 102, 3000, 7600},
    {"Goliath", {0.55f, 0.05f, 0.05f, 1}, 104, 3200, 8600},
    {"Stallion", {0.05f, 0.05f, 0.05f, 1}, 106, 3300, 8200},
    {"Thunder", {0.95f, 0.45f, 0.60f, 1}, 108, 3400, 8500},
    {"Vulcan", {0.85f, 0.35f, 0.00f, 1}, 110, 3550, 8800},
    {"Monarch", {0.80f, 0.70f, 0.35f, 1}, 112, 3700, 9000},
};

// Body layout, truck-local (origin at the chassis centre, z forward).
constexpr float kWheelRadius = 0.55f;
constexpr float kWheelY = -0.7f;
constexpr float kTrack = 1.1f;
constexpr float kFrontAxle = 2.6f;
constexpr float kRearAxle1 = -1.9f;
constexpr float kRearAxle2 = -3.1f;
// What a loaded trailer puts on the fifth wheel, kg.
constexpr float kKingpinLoad = 3000;

// Truck tyres: grippier along the road than across it, the steered front a little less across than
// the rear so the truck runs wide (understeers) past the limit, and a little less grip per newton the
// heavier they are loaded (the empty truck's load is where the figures hold).
constexpr float kForwardGrip = 0.8f;
constexpr float kSidewaysGrip = 0.7f;
constexpr float kFrontSidewaysGrip = 0.6f;

void AddWheel(GameObject* wheels, GameObject* models, const std::string& name, Vec3 pos, bool steer, bool power,
              bool handbrake, float load, float emptyLoad) {
  auto& m = Materials();
  auto* w = Obj(name, wheels, pos)->AddComponent<kit::VehicleWheel>();
  w->radius = kWheelRadius;
  w->suspensionDistance = 0.3f;
  // Springs sized for the truck plus the front of a loaded trailer on the fifth wheel, sitting at half
  // travel under that load (the automatic rate would see the truck alone and bottom out coupled).
  w->suspensionSpring = load * 9.81f / (0.5f * w->suspensionDistance);
  // Lightly damped: the ray suspension's damper works on per-step length changes, and a heavy one
  // kicks the wheels off the road.
  w->suspensionDamper = 2 * 0.15f * std::sqrt(w->suspensionSpring * load);
  w->forwardGrip = kForwardGrip;
  w->sidewaysGrip = steer ? kFrontSidewaysGrip : kSidewaysGrip;
  w->slidingGrip = 0.7f;
  w->peakSlipAngle = 7;
  w->gripLoad = emptyLoad * 9.81f;
  w->loadSensitivity = 0.4f;
  // The tyres push the body low down: it leans in bends and dips under the brakes.
  w->forceHeight = 0.35f;
  w->rollingDrag = 0.004f;
  w->canSteer = steer;
  w->canPower = power;
  w->canBrake = true;
  w->canHandbrake = handbrake;
  auto* model = CylinderModel(name + "Model", models, pos, kWheelRadius, 0.45f, m.black);
  CylinderModel("Hub", model, Vec3(pos.x < 0 ? -0.24f : 0.24f, 0, 0), 0.28f, 0.04f, m.metal);
  w->wheelModel = model;
}

GameObject* BuildTruck(engine::Engine& e, int index) {
  const TruckSpec& spec = kTrucks[index];
  auto& m = Materials();
  auto paint = engine::MakeMaterial(std::string("Paint_") + spec.name, spec.paint);

  auto* root = e.CreateObject("PlayerTruck" + std::to_string(index + 1));
  root->tag = "Player";
  root->layer = kLayerTruck;
  auto* rb = root->AddComponent<engine::Rigidbody>();
  rb->mass = spec.mass;
  rb->drag = 0.001f;  // the air is the drive controller's aeroDrag
  rb->angularDrag = 0.2f;
  auto* chassis = root->AddComponent<engine::BoxCollider>();
  chassis->size = Vec3(2.4f, 1.0f, 4.8f);
  chassis->center = Vec3(0, 0, 1.35f);
  auto* cabCollider = Obj("CabCollider", root, Vec3(0, 1.6f, 2.5f));
  cabCollider->layer = kLayerTruck;
  cabCollider->AddComponent<engine::BoxCollider>()->size = Vec3(2.4f, 2.2f, 2.4f);

  auto* dc = root->AddComponent<kit::DriveController>();
  dc->maxSpeed = spec.maxSpeed;
  dc->engineTorque = spec.engineTorque;
  // The engine's power, more than its torque, sets how a load pulls away.
  dc->enginePower = spec.engineTorque * 75;
  dc->aeroDrag = 3.6f;
  // Brakes that would stop the empty truck at about three quarters of a g: loaded, the same brakes
  // (the trailer's wheels brake too) meet much more mass.
  dc->brakeTorque = 1.3f * spec.mass * kWheelRadius;
  dc->brakeResponse = 0.5f;
  dc->maxReverseSpeed = 12;
  dc->fuelTankCapacity = 62;
  dc->fuelTank = 48;  // trucks leave the depot with about three quarters of a tank
  dc->fuelConsumptionRate = 0.12f;
  dc->crashClips = {"crash_1", "crash_2"};
  dc->minimumCollisionForce = 4;
  // Road, terrain, the truck's own trailer and its cargo never count as crashes.
  dc->damageFilter = engine::kAllLayers & ~((1u << kLayerRoad) | (1u << kLayerTerrain) | (1u << kLayerTrailer) |
                                             (1u << kLayerCargo) | (1u << kLayerTruck) | (1u << kLayerIgnoreRaycast));
  dc->canControl = true;
  // The colliders' centre sits high and forward in the cab; move the mass over the middle of the six
  // wheels, low, so every wheel carries its share.
  dc->centerOfMassOffset = Vec3(0, -1.1f, -2.75f);

  root->AddComponent<game::TruckCollisionManager>();
  auto* cfg = root->AddComponent<kit::CameraConfig>();
  cfg->automatic = true;

  // Exterior model.
  auto* exterior = Obj("ExteriorModel", root);
  BoxModel("Cab", exterior, Vec3(0, 1.6f, 2.5f), Vec3(2.4f, 2.2f, 2.4f), paint);
  BoxModel("Windscreen", exterior, Vec3(0, 2.1f, 3.71f), Vec3(2.1f, 0.9f, 0.04f), m.glass);
  BoxModel("SideWindowL", exterior, Vec3(-1.21f, 2.1f, 2.9f), Vec3(0.04f, 0.8f, 1.0f), m.glass);
  BoxModel("SideWindowR", exterior, Vec3(1.21f, 2.1f, 2.9f), Vec3(0.04f, 0.8f, 1.0f), m.glass);
  BoxModel("Chassis", exterior, Vec3(0, 0, 1.35f), Vec3(2.4f, 1.0f, 4.8f), paint);
  BoxModel("RearFrame", exterior, Vec3(0, -0.1f, -2.4f), Vec3(1.2f, 0.5f, 2.6f), m.black);
  CylinderModel("FifthWheel", exterior, Vec3(0, 0.2f, -2.0f), 0.7f, 0.12f, m.metal, false);
  BoxModel("Bumper", exterior, Vec3(0, -0.25f, 3.8f), Vec3(2.5f, 0.35f, 0.2f), m.metal);
  BoxModel("Grille", exterior, Vec3(0, 0.9f, 3.72f), Vec3(1.6f, 0.7f, 0.04f), m.metal);
  BoxModel("HeadlightL", exterior, Vec3(-0.95f, 0.3f, 3.78f), Vec3(0.35f, 0.22f, 0.06f), m.white);
  BoxModel("HeadlightR", exterior, Vec3(0.95f, 0.3f, 3.78f), Vec3(0.35f, 0.22f, 0.06f), m.white);
  BoxModel("TailLightL", exterior, Vec3(-0.55f, -0.1f, -3.72f), Vec3(0.25f, 0.15f, 0.05f), m.lightRed);
  BoxModel("TailLightR", exterior, Vec3(0.55f, -0.1f, -3.72f), Vec3(0.25f, 0.15f, 0.05f), m.lightRed);
  CylinderModel("Exhaust", exterior, Vec3(1.3f, 2.2f, 1.2f), 0.1f, 2.2f, m.metal, false);
  BoxModel("FuelTank", exterior, Vec3(-1.25f, -0.2f, 0.3f), Vec3(0.4f, 0.5f, 1.2f), m.metal);
  auto* wheelModels = Obj("WheelModels", exterior);

  // Cockpit model, shown in the driver view.
  auto* cockpit = BuildCockpit(root, paint);

  // Mirrors: the group is off until the mirror button; each side carries a camera.
  auto* mirrors = Obj("Mirrors", root);
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -1.55f : 1.55f;
    // Each looks back along its side of the rig, turned a little outwards.
    auto* mo = Obj(side == 0 ? "LeftMirror" : "RightMirror", mirrors, Vec3(x, 2.2f, 3.2f),
                   Vec3(0, side == 0 ? 192.f : 168.f, 0));
    BoxModel("Glass", mo, Vec3(0), Vec3(0.08f, 0.5f, 0.25f), m.glass);
    auto* cam = mo->AddComponent<engine::Camera>();
    cam->targetTexture = side == 0 ? "mirror_left" : "mirror_right";
    cam->fieldOfView = 35;
    cam->SetEnabled(false);
  }
  mirrors->SetActive(false);

  auto* pm = root->AddComponent<game::PlayerManager>();
  pm->mirror = mirrors;
  pm->truckBody = exterior;
  pm->truckDriverViewObj = cockpit;
  pm->trailerAttachPosition = Vec3(0, -1.4f, -5);

  // Wheels: front steer; both rear axles drive.
  auto* wheels = Obj("Wheels", root);
  const float load = (spec.mass + kKingpinLoad) / 6;
  const float empty = spec.mass / 6;
  AddWheel(wheels, wheelModels, "WheelFL", Vec3(-kTrack, kWheelY, kFrontAxle), true, false, false, load, empty);
  AddWheel(wheels, wheelModels, "WheelFR", Vec3(kTrack, kWheelY, kFrontAxle), true, false, false, load, empty);
  AddWheel(wheels, wheelModels, "WheelRL1", Vec3(-kTrack, kWheelY, kRearAxle1), false, true, true, load, empty);
  AddWheel(wheels, wheelModels, "WheelRR1", Vec3(kTrack, kWheelY, kRearAxle1), false, true, true, load, empty);
  AddWheel(wheels, wheelModels, "WheelRL2", Vec3(-kTrack, kWheelY, kRearAxle2), false, true, true, load, empty);
  AddWheel(wheels, wheelModels, "WheelRR2", Vec3(kTrack, kWheelY, kRearAxle2), false, true, true, load, empty);

  // The coupling point: meets the trailer's coupling volume when the truck backs onto it.
  TriggerBox("CouplingPoint", "TrailerTrigger", root, Vec3(0, 0.3f, -2.0f), Vec3(1.0f, 0.6f, 1.0f))->layer =
      kLayerCouplingPoint;

  // Where the view starts its glide into the framing of the coupled rig.
  Obj("CamPosAfterTrailerAttached", root, Vec3(0, 8, -25));
  Obj("CamThirdPos", root, Vec3(0, 5, -14));

  auto* engineSound = root->AddComponent<engine::AudioSource>();
  engineSound->clip = "truck_engine";
  engineSound->loop = true;
  engineSound->spatialBlend = 1;
  return root;
}

}  // namespace

const TruckSpec& Truck(int index) { return kTrucks[index < 0 || index >= kTruckCount ? 0 : index]; }

int SlowestTruck() {
  int slow = 0;
  for (int i = 1; i < kTruckCount; ++i)
    if (kTrucks[i].maxSpeed < kTrucks[slow].maxSpeed) slow = i;
  return slow;
}

std::vector<const engine::Prefab*> RegisterTruckTemplates(engine::Engine& e) {
  std::vector<const engine::Prefab*> out;
  for (int i = 0; i < kTruckCount; ++i)
    out.push_back(e.resources().Register(
        {"Prefabs/PlayerTruck" + std::to_string(i + 1), [i](engine::Engine& en) { return BuildTruck(en, i); }}));
  return out;
}

}  // namespace scenes::play
