// The 15 level trailers as templates: a flatbed with its cargo, parked (the coupling is TrailerTrigger's).
#include <cmath>
#include <string>

#include "game/level/trailer_trigger.h"
#include "kit/trailer_component.h"
#include "kit/vehicle_wheel.h"
#include "scenes/levels/level_data.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"

namespace scenes::play {
namespace {

enum class Cargo { Crates, Logs, Pipes, Container, Barrels };

// Trailer-local layout (origin under the kingpin's axle line, at road level when coupled; z forward).
constexpr float kDeckTop = 1.8f;
constexpr float kDeckFront = 3.5f;
constexpr float kDeckBack = -8.5f;
constexpr float kDeckLength = kDeckFront - kDeckBack;
constexpr float kDeckMid = (kDeckFront + kDeckBack) / 2;

Cargo CargoOf(int level) {
  static const Cargo kinds[] = {Cargo::Crates, Cargo::Logs, Cargo::Barrels, Cargo::Pipes, Cargo::Container};
  return kinds[(level - 1) % 5];
}

engine::GameObject* CargoItem(const std::string& name, GameObject* parent, Vec3 pos, Vec3 size, MaterialPtr mat,
                              float mass, bool cylinder) {
  GameObject* o = cylinder ? CylinderModel(name, parent, pos, size.y / 2, size.z, mat, false, Vec3(90, 0, 0))
                           : BoxModel(name, parent, pos, size, mat);
  o->layer = kLayerCargo;
  auto* rb = o->AddComponent<engine::Rigidbody>();
  rb->mass = mass;
  rb->isKinematic = true;  // rides still until the trailer is live
  auto* box = o->AddComponent<engine::BoxCollider>();
  // A cylinder lies along z after its 90 degree turn about x; its box hugs it.
  box->size = cylinder ? Vec3(size.y, size.z, size.y) : size;
  box->friction = 0.9f;
  return o;
}

// Returns the cargo's total mass.
float LoadCargo(game::TrailerTrigger* tt, GameObject* body, int level) {
  auto& m = Materials();
  auto* cargo = Obj("Cargo", body);
  int count = 3 + (level + 1) / 3;  // later levels carry more
  Cargo kind = CargoOf(level);
  for (int i = 0; i < count; ++i) {
    std::string n = "Goods" + std::to_string(i + 1);
    GameObject* g = nullptr;
    float slot = kDeckLength / count;
    float z = kDeckFront - slot * (i + 0.5f);
    switch (kind) {
      case Cargo::Crates:
        g = CargoItem(n, cargo, Vec3(0, kDeckTop + 0.6f, z), Vec3(2.0f, 1.2f, std::fmin(1.6f, slot - 0.2f)),
                      m.bark, 500, false);
        break;
      case Cargo::Logs:
        g = CargoItem(n, cargo, Vec3((i % 2 ? 0.5f : -0.5f), kDeckTop + 0.45f + 0.9f * (i / 2), kDeckMid),
                      Vec3(0.9f, 0.9f, kDeckLength - 1.0f), m.bark, 700, true);
        break;
      case Cargo::Barrels:
        g = CargoItem(n, cargo, Vec3((i % 2 ? 0.6f : -0.6f), kDeckTop + 0.6f, kDeckFront - 1.2f - 1.4f * (i / 2)),
                      Vec3(1.0f, 1.2f, 1.0f), m.red, 300, false);
        break;
      case Cargo::Pipes:
        g = CargoItem(n, cargo, Vec3(-0.8f + 0.53f * (i % 4), kDeckTop + 0.25f + 0.5f * (i / 4), kDeckMid),
                      Vec3(0.5f, 0.5f, kDeckLength - 0.6f), m.metal, 400, true);
        break;
      case Cargo::Container:
        g = CargoItem(n, cargo, Vec3(0, kDeckTop + 1.25f, kDeckFront - 0.1f - (i + 0.5f) * (kDeckLength / count)),
                      Vec3(2.2f, 2.5f, kDeckLength / count - 0.15f), i % 2 ? m.hotelBlue : m.restaurantOrange,
                      600, false);
        break;
    }
    tt->goodsToTransport.push_back(g);
  }
  float total = 0;
  for (auto* g : tt->goodsToTransport) total += g->GetComponent<engine::Rigidbody>()->mass;
  return total;
}

GameObject* BuildTrailer(engine::Engine& e, int level) {
  auto& m = Materials();
  auto* root = e.CreateObject("Trailer" + std::to_string(level));
  auto* tt = root->AddComponent<game::TrailerTrigger>();
  // The coupling volume, at the kingpin.
  auto* coupling = root->AddComponent<engine::BoxCollider>();
  coupling->isTrigger = true;
  coupling->size = Vec3(2.2f, 1.6f, 1.6f);
  coupling->center = Vec3(0, 1.0f, 3.0f);
  root->layer = kLayerTrailerCoupling;

  auto* arrow = Obj("ArrowMarker", root, Vec3(0, 6.5f, 3.0f));
  BoxModel("Shaft", arrow, Vec3(0, 0.6f, 0), Vec3(0.35f, 1.2f, 0.35f), m.yellow);
  BoxModel("Head", arrow, Vec3(0, -0.2f, 0), Vec3(0.9f, 0.5f, 0.9f), m.yellow, Vec3(0, 45, 0));
  tt->arrowObj = arrow;

  auto* body = Obj("TrailerBody", root);
  body->layer = kLayerTrailer;
  auto* rb = body->AddComponent<engine::Rigidbody>();
  rb->mass = 3500;
  rb->drag = 0.003f;
  rb->angularDrag = 0.02f;
  body->AddComponent<kit::TrailerComponent>();
  auto* joint = body->AddComponent<engine::ConfigurableJoint>();
  joint->anchor = Vec3(0, 1.5f, 3.0f);  // the kingpin, over the truck's fifth wheel when coupled
  SolidBox("Deck", body, Vec3(0, kDeckTop - 0.15f, kDeckMid), Vec3(2.5f, 0.3f, kDeckLength), m.metal, kLayerTrailer);
  SolidBox("FrontWall", body, Vec3(0, kDeckTop + 0.8f, kDeckFront - 0.1f), Vec3(2.5f, 1.6f, 0.2f), m.metal,
           kLayerTrailer);
  SolidBox("RailL", body, Vec3(-1.2f, kDeckTop + 0.35f, kDeckMid), Vec3(0.1f, 0.7f, kDeckLength), m.metal,
           kLayerTrailer);
  SolidBox("RailR", body, Vec3(1.2f, kDeckTop + 0.35f, kDeckMid), Vec3(0.1f, 0.7f, kDeckLength), m.metal,
           kLayerTrailer);
  SolidBox("RearGate", body, Vec3(0, kDeckTop + 0.35f, kDeckBack + 0.05f), Vec3(2.5f, 0.7f, 0.1f), m.metal,
           kLayerTrailer);
  BoxModel("Beams", body, Vec3(0, kDeckTop - 0.45f, kDeckMid), Vec3(1.0f, 0.3f, kDeckLength), m.black);
  BoxModel("LandingLegs", body, Vec3(0, 0.8f, 1.2f), Vec3(2.0f, 1.4f, 0.15f), m.metal);
  BoxModel("Kingpin", body, Vec3(0, 1.45f, 3.0f), Vec3(0.3f, 0.2f, 0.3f), m.metal);
  BoxModel("MudguardL", body, Vec3(-1.15f, 1.3f, -6.8f), Vec3(0.4f, 0.1f, 1.5f), m.black);
  BoxModel("MudguardR", body, Vec3(1.15f, 1.3f, -6.8f), Vec3(0.4f, 0.1f, 1.5f), m.black);

  const float cargoMass = LoadCargo(tt, body, level);
  // The axle carries the rear of the trailer and its cargo; the kingpin the rest.
  const float load = (rb->mass + cargoMass) * 0.6f / 2;
  auto* wheelModels = Obj("WheelModels", body);
  auto* wheels = Obj("TrailerWheels", body);
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -1.1f : 1.1f;
    auto* w = Obj(side == 0 ? "WheelL" : "WheelR", wheels, Vec3(x, 0.6f, -6.8f))->AddComponent<kit::VehicleWheel>();
    w->radius = 0.55f;
    w->suspensionDistance = 0.3f;
    w->suspensionSpring = load * 9.81f / (0.5f * w->suspensionDistance);
    w->suspensionDamper = 2 * 0.15f * std::sqrt(w->suspensionSpring * load);
    w->canBrake = true;
    // Tyres as the truck's rear ones, rated for the trailer's heavier load per wheel and gripping a
    // little better across: at the limit the truck's front runs wide before the trailer swings out.
    w->forwardGrip = 0.8f;
    w->sidewaysGrip = 0.8f;
    w->slidingGrip = 0.7f;
    // Softer across than the truck's: a loaded trailer swings back past straight after a swerve.
    w->peakSlipAngle = 14;
    w->gripLoad = 15000;
    w->loadSensitivity = 0.4f;
    w->forceHeight = 0.35f;
    w->rollingDrag = 0.004f;
    auto* model = CylinderModel(side == 0 ? "WheelLModel" : "WheelRModel", wheelModels, Vec3(x, 0.45f, -6.8f), 0.55f,
                                0.45f, m.black);
    w->wheelModel = model;
  }
  tt->wheelColliderObject = wheels;

  auto* lights = Obj("TrailerLights", body);
  BoxModel("TailL", lights, Vec3(-1.0f, kDeckTop - 0.3f, kDeckBack - 0.05f), Vec3(0.3f, 0.15f, 0.05f), m.lightRed);
  BoxModel("TailR", lights, Vec3(1.0f, kDeckTop - 0.3f, kDeckBack - 0.05f), Vec3(0.3f, 0.15f, 0.05f), m.lightRed);
  BoxModel("MarkerL", lights, Vec3(-1.26f, kDeckTop - 0.2f, kDeckMid), Vec3(0.04f, 0.1f, 0.2f), m.lightAmber);
  BoxModel("MarkerR", lights, Vec3(1.26f, kDeckTop - 0.2f, kDeckMid), Vec3(0.04f, 0.1f, 0.2f), m.lightAmber);
  tt->trailerLightsObj = lights;
  tt->truckTrailer = body;
  return root;
}

}  // namespace

std::vector<const engine::Prefab*> RegisterTrailerTemplates(engine::Engine& e) {
  std::vector<const engine::Prefab*> out;
  for (int level = 1; level <= kLevelCount; ++level)
    out.push_back(e.resources().Register({"Prefabs/Trailer" + std::to_string(level),
                                          [level](engine::Engine& en) { return BuildTrailer(en, level); }}));
  return out;
}

}  // namespace scenes::play
