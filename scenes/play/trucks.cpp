// The garage's 15 trucks as templates: drive controller, body, wheels, the trigger-zone dispatcher,
// the view manager with mirrors, exterior and cockpit models, the coupling point and camera anchors.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio.h"
#include "game/level/truck_collision_manager.h"
#include "game/road/player_manager.h"
#include "kit/camera_config.h"
#include "kit/drive_controller.h"
#include "kit/vehicle_lamps.h"
#include "kit/vehicle_wheel.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/ground_shadow.h"
#include "scenes/play/play_parts.h"

namespace scenes::play {
namespace {

using art::CabStyle;
using art::Stripes;
constexpr engine::Color kWhite{0.95f, 0.95f, 0.93f, 1}, kCream{0.93f, 0.87f, 0.7f, 1}, kBlack{0.08f, 0.08f, 0.09f, 1};
constexpr engine::Color kSilver{0.75f, 0.77f, 0.8f, 1}, kGold{0.9f, 0.72f, 0.25f, 1}, kNavy{0.1f, 0.15f, 0.35f, 1};

// Index 0 is the starter truck the player owns; index 1 is spawned when no truck was ever chosen.
// Five of each cab style, each with options and a livery of its own.
const TruckSpec kTrucks[kTruckCount] = {
    {"Rover", {0.85f, 0.20f, 0.15f, 1}, 72, 1900, 6500, {.cab = CabStyle::CabOver, .second = kWhite, .stripes = Stripes::Band}},
    {"Hauler", {0.15f, 0.35f, 0.80f, 1}, 85, 2200, 6800,
     {.cab = CabStyle::LongNose, .second = kSilver, .stripes = Stripes::Twin, .chrome = true}},
    {"Ranger", {0.95f, 0.75f, 0.10f, 1}, 88, 2300, 7000,
     {.cab = CabStyle::CabOver, .second = kBlack, .stripes = Stripes::Sweep, .roofFairing = true}},
    {"Titan", {0.20f, 0.60f, 0.25f, 1}, 90, 2450, 7400,
     {.cab = CabStyle::HeavyHaul, .second = kCream, .stripes = Stripes::Lower, .stacks = 2, .roofLamps = true}},
    {"Nomad", {0.90f, 0.90f, 0.90f, 1}, 92, 2500, 7200,
     {.cab = CabStyle::CabOver, .second = {0.8f, 0.1f, 0.1f, 1}, .stripes = Stripes::Twin, .sleeper = true, .visor = true}},
    {"Bison", {0.45f, 0.30f, 0.20f, 1}, 94, 2650, 7800,
     {.cab = CabStyle::LongNose, .second = kCream, .stripes = Stripes::Band, .sleeper = true, .chrome = true}},
    {"Falcon", {0.60f, 0.10f, 0.60f, 1}, 96, 2700, 7300,
     {.cab = CabStyle::CabOver, .second = kSilver, .stripes = Stripes::Sweep, .roofFairing = true, .visor = true,
      .chrome = true}},
    {"Atlas", {0.30f, 0.30f, 0.35f, 1}, 98, 2850, 8000,
     {.cab = CabStyle::HeavyHaul, .second = {0.95f, 0.55f, 0.1f, 1}, .stripes = Stripes::Band, .chrome = true,
      .roofLamps = true}},
    {"Mammoth", {0.75f, 0.45f, 0.10f, 1}, 100, 3000, 8400,
     {.cab = CabStyle::HeavyHaul, .second = kBlack, .stripes = Stripes::Lower, .visor = true, .stacks = 2,
      .roofLamps = true}},
    {"Comet", {0.10f, 0.70f, 0.75f, 1}, 102, 3000, 7600,
     {.cab = CabStyle::LongNose, .second = kWhite, .stripes = Stripes::Sweep, .sleeper = true, .roofFairing = true}},
    {"Goliath", {0.55f, 0.05f, 0.05f, 1}, 104, 3200, 8600,
     {.cab = CabStyle::HeavyHaul, .second = kGold, .stripes = Stripes::Twin, .chrome = true, .stacks = 2}},
    {"Stallion", {0.05f, 0.05f, 0.05f, 1}, 106, 3300, 8200,
     {.cab = CabStyle::LongNose, .second = {0.85f, 0.1f, 0.1f, 1}, .stripes = Stripes::Twin, .visor = true,
      .chrome = true, .stacks = 2}},
    {"Thunder", {0.95f, 0.45f, 0.60f, 1}, 108, 3400, 8500,
     {.cab = CabStyle::CabOver, .second = kWhite, .stripes = Stripes::Band, .sleeper = true, .roofFairing = true}},
    {"Vulcan", {0.85f, 0.35f, 0.00f, 1}, 110, 3550, 8800,
     {.cab = CabStyle::HeavyHaul, .second = {0.98f, 0.85f, 0.1f, 1}, .stripes = Stripes::Sweep, .chrome = true,
      .roofLamps = true}},
    {"Monarch", {0.80f, 0.70f, 0.35f, 1}, 112, 3700, 9000,
     {.cab = CabStyle::LongNose, .second = kNavy, .stripes = Stripes::Band, .sleeper = true, .visor = true,
      .chrome = true, .stacks = 2, .roofLamps = true}},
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

void AddWheel(GameObject* wheels, GameObject* model, const std::string& name, Vec3 pos, bool steer, bool power,
              bool handbrake, float load, float emptyLoad) {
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
  w->wheelModel = model;
}

// The meshes of each truck, built the first time a truck of that index is made.
const art::TruckMeshes& MeshesOf(int index) {
  static std::unique_ptr<art::TruckMeshes> cache[kTruckCount];
  auto& slot = cache[index];
  if (!slot) {
    art::TruckLook look = kTrucks[index].look;
    look.paint = kTrucks[index].paint;
    slot = std::make_unique<art::TruckMeshes>(art::BuildTruckModel(look));
  }
  return *slot;
}

GameObject* MeshPart(const std::string& name, GameObject* parent, Vec3 pos, engine::MeshPtr mesh,
                     engine::MaterialPtr mat) {
  auto* o = Obj(name, parent, pos);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = std::move(mat);
  return o;
}

GameObject* BuildTruck(engine::Engine& e, int index) {
  const TruckSpec& spec = kTrucks[index];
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
  // At cruising revs (about 1900) a full tank lasts some 330 s of driving, about 3 km: enough for the
  // longest stretch between two pumps, while the depot's two thirds of a tank runs dry on a long level
  // whose pumps are skipped (a dry tank stops the truck until it is filled where it stands).
  dc->fuelTank = 40;
  dc->fuelConsumptionRate = 1.0f;
  dc->crashClips = {"crash_1", "crash_2"};
  dc->minimumCollisionForce = 4;
  // Road, terrain, the truck's own trailer and its cargo never count as crashes.
  dc->damageFilter = engine::kAllLayers & ~((1u << kLayerRoad) | (1u << kLayerTerrain) | (1u << kLayerTrailer) |
                                             (1u << kLayerCargo) | (1u << kLayerTruck) | (1u << kLayerIgnoreRaycast));
  dc->canControl = true;
  // The mass sits over the middle of the six wheels, low, so every wheel carries its share, wherever
  // the body's colliders put their centre (a bonnet, a sleeper): the handling is the truck's, not its
  // look's.
  rb->SetCenterOfMass(Vec3(0, -0.26f, -0.8f));
  dc->centerOfMassOffset = Vec3(0);

  root->AddComponent<game::TruckCollisionManager>();
  auto* cfg = root->AddComponent<kit::CameraConfig>();
  cfg->automatic = true;

  // Exterior model.
  std::vector<GameObject*> wheelModels;
  auto* exterior = BuildTruckExterior(root, index, &wheelModels);
  const art::TruckMeshes& model = MeshesOf(index);
  GroundShadow::Add(root, 2.7f, 8.4f + model.noseSize.z, Vec3(0, 0, 0.1f + model.noseSize.z / 2), 1.25f, 3.2f);
  if (model.noseSize.z > 0) {  // the bonnet stops the truck too
    auto* nose = Obj("NoseCollider", root, model.noseCentre);
    nose->layer = kLayerTruck;
    nose->AddComponent<engine::BoxCollider>()->size = model.noseSize;
  }

  // Cockpit model, shown in the driver view.
  auto* cockpit = BuildCockpit(root, paint, model.noseCentre, model.noseSize);

  // Mirrors: the group is off until the mirror button; each side carries a camera (the body model
  // draws the mirrors themselves).
  auto* mirrors = Obj("Mirrors", root);
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -1.55f : 1.55f;
    // Each looks back along its side of the rig, turned a little outwards.
    auto* mo = Obj(side == 0 ? "LeftMirror" : "RightMirror", mirrors, Vec3(x, 2.2f, 3.2f),
                   Vec3(0, side == 0 ? 192.f : 168.f, 0));
    auto* cam = mo->AddComponent<engine::Camera>();
    cam->targetTexture = side == 0 ? "mirror_left" : "mirror_right";
    cam->fieldOfView = 35;
    cam->cullingMask = ~(1u << kLayerMinimap);
    cam->nearClip = 2.2f;  // past the cab's own side, so the mirror shows the trailer and the road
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
  AddWheel(wheels, wheelModels[0], "WheelFL", Vec3(-kTrack, kWheelY, kFrontAxle), true, false, false, load, empty);
  AddWheel(wheels, wheelModels[1], "WheelFR", Vec3(kTrack, kWheelY, kFrontAxle), true, false, false, load, empty);
  AddWheel(wheels, wheelModels[2], "WheelRL1", Vec3(-kTrack, kWheelY, kRearAxle1), false, true, true, load, empty);
  AddWheel(wheels, wheelModels[3], "WheelRR1", Vec3(kTrack, kWheelY, kRearAxle1), false, true, true, load, empty);
  AddWheel(wheels, wheelModels[4], "WheelRL2", Vec3(-kTrack, kWheelY, kRearAxle2), false, true, true, load, empty);
  AddWheel(wheels, wheelModels[5], "WheelRR2", Vec3(kTrack, kWheelY, kRearAxle2), false, true, true, load, empty);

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

GameObject* BuildTruckExterior(GameObject* parent, int index, std::vector<GameObject*>* wheels) {
  index = index < 0 || index >= kTruckCount ? 0 : index;
  const art::TruckMeshes& model = MeshesOf(index);
  const std::string n = kTrucks[index].name;
  auto* exterior = Obj("ExteriorModel", parent);
  // The paint and trim are in the body's vertex colours; the material stays white.
  MeshPart("Body", exterior, Vec3(0), model.body, engine::MakeMaterial("TruckBody_" + n, {1, 1, 1, 1}));
  // Each lamp group lights on its own, so each truck has its own lamp materials.
  auto lamp = [&](const char* name, const engine::MeshPtr& mesh) {
    auto* o = MeshPart(name, exterior, Vec3(0), mesh, engine::MakeMaterial(std::string(name) + "_" + n, {1, 1, 1, 1}));
    return o->GetComponent<engine::MeshRenderer>();
  };
  auto* lamps = exterior->AddComponent<kit::VehicleLamps>();
  lamps->head = lamp("HeadLamps", model.headLamps);
  lamps->tail = lamp("TailLamps", model.tailLamps);
  lamps->left = lamp("IndicatorsLeft", model.leftIndicators);
  lamps->right = lamp("IndicatorsRight", model.rightIndicators);
  auto* wheelGroup = Obj("WheelModels", exterior);
  auto tyre = engine::MakeMaterial("TruckWheel", {1, 1, 1, 1});
  tyre->mainTexture = art::kTreadTexture;
  const Vec3 at[6] = {{-kTrack, kWheelY, kFrontAxle}, {kTrack, kWheelY, kFrontAxle}, {-kTrack, kWheelY, kRearAxle1},
                      {kTrack, kWheelY, kRearAxle1},  {-kTrack, kWheelY, kRearAxle2}, {kTrack, kWheelY, kRearAxle2}};
  const char* names[6] = {"WheelFLModel", "WheelFRModel", "WheelRL1Model", "WheelRR1Model", "WheelRL2Model",
                          "WheelRR2Model"};
  for (int i = 0; i < 6; ++i) {
    auto* w = MeshPart(names[i], wheelGroup, at[i], at[i].x < 0 ? model.wheelLeft : model.wheelRight, tyre);
    auto* r = w->GetComponent<engine::MeshRenderer>();
    r->coarseMesh = at[i].x < 0 ? model.coarseWheelLeft : model.coarseWheelRight;
    r->coarseDistance = art::kRigWheelCoarseDistance;
    if (wheels) wheels->push_back(w);
  }
  return exterior;
}

int TruckHorsepower(const TruckSpec& spec) {
  // P = T * omega, in kW, then in metric horsepower.
  return int(std::lround(spec.engineTorque * 1500 * 2 * 3.14159265 / 60 / 1000 / 0.7355));
}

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
