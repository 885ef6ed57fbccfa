// The 15 level trailers as templates, each built for its load (curtain-side, log carrier, tanker,
// flatbed, container chassis, low-loader) with its cargo, parked (the coupling is TrailerTrigger's).
#include <cmath>
#include <string>
#include <vector>

#include "game/level/trailer_trigger.h"
#include "kit/trailer_component.h"
#include "kit/vehicle_lamps.h"
#include "kit/vehicle_wheel.h"
#include "scenes/art/machine_model.h"
#include "scenes/art/trailer_model.h"
#include "scenes/levels/level_data.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/ground_shadow.h"
#include "scenes/play/play_parts.h"

namespace scenes::play {
namespace {

enum class Cargo { Crates, Logs, Pipes, Container, Barrels, Machine };

// Trailer-local layout (origin under the kingpin's axle line, at road level when coupled; z forward).
constexpr float kDeckTop = 1.8f;
constexpr float kDeckFront = 3.5f;
constexpr float kDeckBack = -8.5f;
constexpr float kDeckLength = kDeckFront - kDeckBack;
constexpr float kDeckMid = (kDeckFront + kDeckBack) / 2;
// The machine's middle in the low-loader's well: clear of the gooseneck, its bucket over the bogie.
constexpr float kMachineZ = -2.0f;

// Five kinds in turn; a machine on a low-loader in place of the pipes of level 9 and the logs of
// level 12 (every other kind still comes round at least twice).
Cargo CargoOf(int level) {
  if (level == 9 || level == 12) return Cargo::Machine;
  static const Cargo kinds[] = {Cargo::Crates, Cargo::Logs, Cargo::Barrels, Cargo::Pipes, Cargo::Container};
  return kinds[(level - 1) % 5];
}

art::TrailerKind KindOf(Cargo c) {
  switch (c) {
    case Cargo::Crates: return art::TrailerKind::CurtainSide;
    case Cargo::Logs: return art::TrailerKind::LogCarrier;
    case Cargo::Barrels: return art::TrailerKind::Tanker;
    case Cargo::Pipes: return art::TrailerKind::Flatbed;
    case Cargo::Container: return art::TrailerKind::Container;
    case Cargo::Machine: return art::TrailerKind::LowLoader;
  }
  return art::TrailerKind::Flatbed;
}

// A cargo item's look for its kind and size (a cylinder's mesh runs along its own y, turned to lie
// along the trailer).
engine::MeshPtr CargoMesh(Cargo kind, Vec3 size, int i) {
  switch (kind) {
    case Cargo::Crates: return art::CrateMesh(size);
    case Cargo::Logs: return art::LogMesh(size.y / 2, size.z);
    case Cargo::Barrels: return art::DrumMesh(size.x / 2, size.y, {0.75f, 0.15f, 0.1f, 1});
    case Cargo::Pipes: return art::PipeMesh(size.y / 2, size.z);
    case Cargo::Container: {
      const engine::Color colours[] = {{0.15f, 0.35f, 0.7f, 1}, {0.85f, 0.45f, 0.12f, 1}, {0.2f, 0.55f, 0.3f, 1},
                                       {0.7f, 0.15f, 0.15f, 1}};
      return art::ContainerMesh(size, colours[i % 4]);
    }
    case Cargo::Machine: return art::ExcavatorMesh();
  }
  return engine::Mesh::Box(size);
}

// Each level's trailer: the body for its load, in one of a few fleet colours.
art::TrailerLook LookOf(int level) {
  const engine::Color paints[] = {{0.2f, 0.3f, 0.6f, 1}, {0.75f, 0.18f, 0.15f, 1}, {0.9f, 0.9f, 0.88f, 1},
                                  {0.2f, 0.5f, 0.3f, 1},  {0.92f, 0.7f, 0.15f, 1}};
  const engine::Color seconds[] = {{0.95f, 0.95f, 0.95f, 1}, {0.95f, 0.85f, 0.3f, 1}, {0.2f, 0.3f, 0.6f, 1},
                                   {0.9f, 0.9f, 0.85f, 1},    {0.15f, 0.15f, 0.17f, 1}};
  art::TrailerLook look;
  look.kind = KindOf(CargoOf(level));
  look.paint = paints[((level - 1) / 5 + (level - 1)) % 5];
  look.second = seconds[((level - 1) / 5 + (level - 1)) % 5];
  // A machine in construction yellow stands out on a red or blue low-loader, never a yellow one.
  if (look.kind == art::TrailerKind::LowLoader) {
    look.paint = paints[level % 2];
    look.second = seconds[0];
  }
  return look;
}

// Wheels drawn on an axle without a wheel collider turn as the collider's wheel beside them does,
// kept at their offset from it (so they ride its suspension too).
class WheelFollower : public engine::Component {
 public:
  struct Pair {
    GameObject* source;
    GameObject* follower;
    Vec3 offset;
  };
  std::vector<Pair> pairs;
  void LateUpdate() override {
    for (auto& p : pairs) {
      p.follower->SetLocalPosition(p.source->localPosition() + p.offset);
      p.follower->SetLocalRotation(p.source->localRotation());
    }
  }
};

engine::GameObject* CargoItem(const std::string& name, GameObject* parent, Vec3 pos, Vec3 size, engine::MeshPtr mesh,
                              float mass, bool cylinder) {
  GameObject* o = Obj(name, parent, pos, cylinder ? Vec3(90, 0, 0) : Vec3(0));
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = engine::MakeMaterial("Cargo", {1, 1, 1, 1});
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
  auto* cargo = Obj("Cargo", body);
  Cargo kind = CargoOf(level);
  int count = kind == Cargo::Machine ? 1 : 3 + (level + 1) / 3;  // later levels carry more
  for (int i = 0; i < count; ++i) {
    std::string n = "Goods" + std::to_string(i + 1);
    GameObject* g = nullptr;
    float slot = kDeckLength / count;
    float z = kDeckFront - slot * (i + 0.5f);
    switch (kind) {
      case Cargo::Crates:
        g = CargoItem(n, cargo, Vec3(0, kDeckTop + 0.6f, z), Vec3(2.0f, 1.2f, std::fmin(1.6f, slot - 0.2f)),
                      CargoMesh(kind, Vec3(2.0f, 1.2f, std::fmin(1.6f, slot - 0.2f)), i), 500, false);
        break;
      case Cargo::Logs:
        g = CargoItem(n, cargo, Vec3((i % 2 ? 0.5f : -0.5f), kDeckTop + 0.45f + 0.9f * (i / 2), kDeckMid),
                      Vec3(0.9f, 0.9f, kDeckLength - 1.0f), CargoMesh(kind, Vec3(0.9f, 0.9f, kDeckLength - 1.0f), i),
                      700, true);
        break;
      case Cargo::Barrels:
        g = CargoItem(n, cargo, Vec3((i % 2 ? 0.6f : -0.6f), kDeckTop + 0.6f, kDeckFront - 1.2f - 1.4f * (i / 2)),
                      Vec3(1.0f, 1.2f, 1.0f), CargoMesh(kind, Vec3(1.0f, 1.2f, 1.0f), i), 300, false);
        break;
      case Cargo::Pipes:
        g = CargoItem(n, cargo, Vec3(-0.8f + 0.53f * (i % 4), kDeckTop + 0.25f + 0.5f * (i / 4), kDeckMid),
                      Vec3(0.5f, 0.5f, kDeckLength - 0.6f), CargoMesh(kind, Vec3(0.5f, 0.5f, kDeckLength - 0.6f), i),
                      400, true);
        break;
      case Cargo::Container: {
        // End to end from behind the headboard to short of the deck's end, each on its twist-locks.
        const float front = kDeckFront - 0.2f, back = kDeckBack + 0.1f, pitch = (front - back) / count;
        const Vec3 size(2.2f, 2.5f, pitch - 0.1f);
        g = CargoItem(n, cargo, Vec3(0, kDeckTop + 1.25f, front - (i + 0.5f) * pitch), size, CargoMesh(kind, size, i),
                      600, false);
        break;
      }
      case Cargo::Machine:
        // Standing in the well on its tracks. Its box is the undercarriage and the house; the boom and
        // the bucket lowered onto the bogie's deck are drawn only, so the box alone holds its mass.
        g = CargoItem(n, cargo, Vec3(0, art::lowloader::kWellTop + art::kExcavatorBox.y / 2, kMachineZ),
                      art::kExcavatorBox, CargoMesh(kind, art::kExcavatorBox, i), 4500, false);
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
  // The deck, walls and rails keep their colliders; the trailer's model draws them.
  auto solid = [&](const char* name, Vec3 pos, Vec3 size) {
    auto* o = Obj(name, body, pos);
    o->layer = kLayerTrailer;
    o->AddComponent<engine::BoxCollider>()->size = size;
  };
  const art::TrailerLook look = LookOf(level);
  if (look.kind == art::TrailerKind::LowLoader) {
    // The well between the gooseneck and the bogie's deck holds the machine; low rails along it.
    using namespace art::lowloader;
    const float wellLen = kWellFront - kWellBack, wellMid = (kWellFront + kWellBack) / 2;
    solid("Deck", Vec3(0, kWellTop - 0.15f, wellMid), Vec3(2.5f, 0.3f, wellLen));
    solid("FrontWall", Vec3(0, (kWellTop + kNeckTop) / 2, (kWellFront + kDeckFront) / 2),
          Vec3(2.5f, kNeckTop - kWellTop, kDeckFront - kWellFront));
    solid("RearDeck", Vec3(0, (kWellTop + kBogieTop) / 2, (kWellBack + kDeckBack) / 2),
          Vec3(2.5f, kBogieTop - kWellTop, kWellBack - kDeckBack));
    solid("RailL", Vec3(-1.2f, kWellTop + 0.15f, wellMid), Vec3(0.1f, 0.3f, wellLen));
    solid("RailR", Vec3(1.2f, kWellTop + 0.15f, wellMid), Vec3(0.1f, 0.3f, wellLen));
    solid("RearGate", Vec3(0, kBogieTop + 0.75f, kDeckBack + 0.2f), Vec3(2.5f, 1.5f, 0.3f));
  } else {
    solid("Deck", Vec3(0, kDeckTop - 0.15f, kDeckMid), Vec3(2.5f, 0.3f, kDeckLength));
    solid("FrontWall", Vec3(0, kDeckTop + 0.8f, kDeckFront - 0.1f), Vec3(2.5f, 1.6f, 0.2f));
    solid("RailL", Vec3(-1.2f, kDeckTop + 0.35f, kDeckMid), Vec3(0.1f, 0.7f, kDeckLength));
    solid("RailR", Vec3(1.2f, kDeckTop + 0.35f, kDeckMid), Vec3(0.1f, 0.7f, kDeckLength));
    solid("RearGate", Vec3(0, kDeckTop + 0.35f, kDeckBack + 0.05f), Vec3(2.5f, 0.7f, 0.1f));
  }

  const float cargoMass = LoadCargo(tt, body, level);
  // The axle carries the rear of the trailer and its cargo; the kingpin the rest.
  const float load = (rb->mass + cargoMass) * 0.6f / 2;
  std::vector<art::LoadBox> loadBoxes;
  for (auto* g : tt->goodsToTransport) {
    Vec3 size = g->GetComponent<engine::BoxCollider>()->size;
    if (g->localEulerAngles().x > 45) size = Vec3(size.x, size.z, size.y);  // a turned cylinder
    loadBoxes.push_back({g->localPosition(), size});
  }
  const art::TrailerMeshes model = art::BuildTrailerModel(look, loadBoxes);
  auto part = [&](const char* name, GameObject* parent, Vec3 pos, const engine::MeshPtr& mesh) {
    auto* o = Obj(name, parent, pos);
    auto* r = o->AddComponent<engine::MeshRenderer>();
    r->mesh = mesh;
    r->material = engine::MakeMaterial(std::string("Trailer") + name, {1, 1, 1, 1});
    if (mesh == model.wheelLeft || mesh == model.wheelRight) {
      r->material->mainTexture = art::kTreadTexture;
      r->coarseMesh = mesh == model.wheelLeft ? model.coarseWheelLeft : model.coarseWheelRight;
      r->coarseDistance = art::kRigWheelCoarseDistance;
    }
    return o;
  };
  part("Model", body, Vec3(0), model.body);
  GroundShadow::Add(body, 2.8f, kDeckLength + 0.6f, Vec3(0, 0, kDeckMid), 0, 3.5f);
  auto* wheelModels = Obj("WheelModels", body);
  auto* wheels = Obj("TrailerWheels", body);
  auto* follow = body->AddComponent<WheelFollower>();
  const auto axles = art::TrailerAxles(look.kind);
  for (int side = 0; side < 2; ++side) {
    float x = side == 0 ? -1.1f : 1.1f;
    auto* w = Obj(side == 0 ? "WheelL" : "WheelR", wheels, Vec3(x, 0.6f, axles[0]))->AddComponent<kit::VehicleWheel>();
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
    const engine::MeshPtr& mesh = side == 0 ? model.wheelLeft : model.wheelRight;
    auto* wm = part(side == 0 ? "WheelLModel" : "WheelRModel", wheelModels, Vec3(x, 0.45f, axles[0]), mesh);
    w->wheelModel = wm;
    // The other axles, drawn turning with the first.
    for (size_t a = 1; a < axles.size(); ++a) {
      std::string name = std::string(side == 0 ? "WheelL" : "WheelR") + std::to_string(a + 1) + "Model";
      follow->pairs.push_back({wm, part(name.c_str(), wheelModels, Vec3(x, 0.45f, axles[a]), mesh),
                               Vec3(0, 0, axles[a] - axles[0])});
    }
  }
  tt->wheelColliderObject = wheels;

  auto* lights = Obj("TrailerLights", body);
  auto* lamps = lights->AddComponent<kit::VehicleLamps>();
  lamps->tail = part("TailLamps", lights, Vec3(0), model.tailLamps)->GetComponent<engine::MeshRenderer>();
  lamps->left = part("IndicatorsLeft", lights, Vec3(0), model.leftIndicators)->GetComponent<engine::MeshRenderer>();
  lamps->right = part("IndicatorsRight", lights, Vec3(0), model.rightIndicators)->GetComponent<engine::MeshRenderer>();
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
