/*
 * Builds traffic vehicles from a table of specs, one row per model. Registration stores a factory
 * for each model number; running it creates a root with a physics body below it, hangs shell,
 * trim, wheels, lamps, ray origins and sounds on that body, and hands the pieces to the
 * MovingAICar controller. Meshes are cached per model and shared by its cars. Two components then
 * work in LateUpdate, turning the state of the brake lights and wheel colliders into lamp glow and
 * wheel poses.
 */
#include "scenes/traffic_vehicles.h"

#include <cmath>
#include <memory>
#include <string>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "game/road/moving_ai_car.h"
#include "scenes/art/traffic_model.h"
#include "scenes/play/ground_shadow.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

using art::TrafficShape;

// Rows are filled by position, so a field inserted in the middle shifts the later values of every
// row. The last two have defaults and may be left out.
struct ModelSpec {
  const char* kind;
  Vec3 size;        // body box: width, height, length (m)
  TrafficShape shape;
  Color paint;
  float mass;       // kg
  float speed;      // Speedofvehicle: motor torque per wheel is 5x this
  // In metres. It also sets the ground clearance, 0.9 of it: 0.35 gives 0.315.
  float wheelRadius;
  // Brings the light bar, the stripe band and the siren sound together.
  bool siren;
  bool varies;      // the paint varies from car to car (liveries do not)
  Color stripe{1, 1, 1, 1};
  Color cargo{0.85f, 0.85f, 0.82f, 1};
};

// Light bodies keep the small motor torques of the traffic controller brisk enough for town traffic.
const ModelSpec kModels[kTrafficModelCount] = {
    {"hatchback", {1.7f, 1.4f, 3.9f}, TrafficShape::Hatchback, {0.8f, 0.1f, 0.1f, 1}, 160, 34, 0.34f, false, true},
    {"saloon", {1.8f, 1.45f, 4.6f}, TrafficShape::Saloon, {0.15f, 0.3f, 0.75f, 1}, 180, 38, 0.35f, false, true},
    {"estate", {1.8f, 1.5f, 4.8f}, TrafficShape::Estate, {0.85f, 0.85f, 0.8f, 1}, 190, 38, 0.35f, false, true},
    {"taxi", {1.8f, 1.45f, 4.6f}, TrafficShape::Saloon, {0.98f, 0.78f, 0.1f, 1}, 170, 44, 0.35f, false, false},
    {"van", {2.0f, 2.3f, 5.2f}, TrafficShape::Van, {0.9f, 0.9f, 0.92f, 1}, 240, 40, 0.38f, false, true},
    {"pickup", {2.0f, 1.8f, 5.3f}, TrafficShape::Pickup, {0.2f, 0.45f, 0.25f, 1}, 230, 40, 0.4f, false, true},
    {"bus", {2.5f, 3.1f, 11.0f}, TrafficShape::Bus, {0.95f, 0.55f, 0.1f, 1}, 420, 62, 0.5f, false, false},
    {"box lorry", {2.5f, 3.4f, 8.5f}, TrafficShape::BoxLorry, {0.55f, 0.55f, 0.6f, 1}, 400, 60, 0.5f, false, true,
     {0.85f, 0.2f, 0.15f, 1}, {0.93f, 0.93f, 0.9f, 1}},
    {"tipper", {2.5f, 3.0f, 7.5f}, TrafficShape::Tipper, {0.75f, 0.35f, 0.1f, 1}, 380, 58, 0.5f, false, true,
     {1, 1, 1, 1}, {0.6f, 0.6f, 0.62f, 1}},
    {"police car", {1.85f, 1.5f, 4.8f}, TrafficShape::Saloon, {0.1f, 0.1f, 0.12f, 1}, 180, 42, 0.35f, true, false,
     {0.95f, 0.95f, 0.95f, 1}},
    {"ambulance", {2.1f, 2.6f, 5.8f}, TrafficShape::Van, {0.95f, 0.95f, 0.95f, 1}, 250, 44, 0.4f, true, false,
     {0.85f, 0.1f, 0.1f, 1}},
};

// The meshes of each model, built the first time one is made and shared by every car of it.
const art::TrafficMeshes& MeshesOf(int n) {
  // Lives until the program ends, so a second engine reuses the same meshes. Model numbers start
  // at 1, hence n - 1; n must stay within 1 to kTrafficModelCount.
  static std::unique_ptr<art::TrafficMeshes> cache[kTrafficModelCount];
  auto& slot = cache[n - 1];
  if (!slot) {
    const ModelSpec& m = kModels[n - 1];
    art::TrafficLook look;
    look.shape = m.shape;
    look.size = m.size;
    // Must equal the clearance BuildModel uses for the collider, or the drawn body and its box
    // part in height.
    look.clearance = m.wheelRadius * 0.9f;
    look.wheelRadius = m.wheelRadius;
    look.stripe = m.stripe;
    look.stripeBand = m.siren;
    look.lightBar = m.siren;
    // Compared as a std::string because == on two char pointers compares addresses. Renaming the
    // row's kind would drop the sign.
    look.taxiSign = std::string(m.kind) == "taxi";
    look.cargo = m.cargo;
    slot = std::make_unique<art::TrafficMeshes>(art::BuildTrafficModel(look));
  }
  return *slot;
}

// Lights the brake lamps while the controller has the brake lights on, and flashes a light bar.
class TrafficLamps : public engine::Component {
 public:
  // The same lights as in the controller's Brakelights; here they are only read.
  std::vector<engine::Light*> brakeLights;
  engine::MeshRenderer* brake = nullptr;
  // Null on models without a siren, where LateUpdate stops before the flashing.
  engine::MeshRenderer* barLeft = nullptr;
  engine::MeshRenderer* barRight = nullptr;
  Color leftGlow{0.2f, 0.35f, 1, 1}, rightGlow{1, 0.15f, 0.1f, 1};
  void LateUpdate() override {
    // Only looks are set here and no state is carried between frames, so skipped frames leave
    // nothing to catch up on.
    if (!engine().watched()) return;
    bool on = false;
    // One lit light is enough, as a single mesh shows them all. An empty list leaves it dark.
    for (auto* l : brakeLights) on = on || l->enabled();
    Glow(brake, on ? 1.f : 0.f, {1, 0.08f, 0.05f, 1});
    if (!barLeft) return;
    // A half-second cycle on the game clock: at 10.3 s the remainder is 0.3, so the left lamp is
    // dim and the right one bright.
    bool phase = std::fmod(gameObject()->engine().time().time, 0.5) < 0.25;
    Glow(barLeft, phase ? 1.f : 0.15f, leftGlow);
    Glow(barRight, phase ? 0.15f : 1.f, rightGlow);
  }

 private:
  // Changes the renderer's material in place, so each lamp needs a material that no other lamp
  // shares.
  static void Glow(engine::MeshRenderer* r, float level, Color c) {
    if (!r) return;
    Color e{c.r * level, c.g * level, c.b * level, 1};
    // Only level 0 returns to the standard shader; the dim 0.15 of the bar still glows.
    const char* shader = level > 0 ? "emissive" : "standard";
    if (r->material->emission == e && r->material->shader == shader) return;
    r->material->emission = e;
    r->material->shader = shader;
  }
};

// Poses the visible wheels from their wheel colliders.
class TrafficWheelModels : public engine::Component {
 public:
  std::vector<std::pair<engine::WheelCollider*, GameObject*>> wheels;
  void LateUpdate() override {
    if (!engine().watched()) return;
    for (auto& [w, model] : wheels) {
      // A skipped wheel keeps its last pose, at first the one BuildModel gave it.
      if (!w->enabled() || w->radius <= 0) continue;
      Vec3 p;
      engine::Quat q;
      // The pose relative to the body is preferred; the world pose is asked for only when this
      // returns false.
      if (w->GetLocalPose(model->parent(), p, q)) {
        model->SetLocalPosition(p);
        model->SetLocalRotation(q);
        continue;
      }
      w->GetWorldPose(p, q);
      model->SetPositionAndRotation(p, q);
    }
  }
};

// The position is local to the parent. Only the wheels pass an offset; the other meshes are placed
// at the body's origin.
GameObject* Part(engine::Engine& e, GameObject* parent, const char* name, const engine::MeshPtr& mesh,
                 const engine::MaterialPtr& mat, Vec3 pos) {
  auto* o = e.CreateObject(name, parent);
  o->SetLocalPosition(pos);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = mesh;
  r->material = mat;
  return o;
}

// Returns the root, but the Rigidbody sits on its child Body, so code that follows the moving car
// must look there.
GameObject* BuildModel(engine::Engine& e, int n) {
  const ModelSpec& m = kModels[n - 1];
  auto* root = e.CreateObject("AI_Moving_Vehicle" + std::to_string(n));
  auto* body = e.CreateObject("Body", root);
  body->tag = "AI";
  body->layer = kTrafficBodyLayer;
  auto* rb = body->AddComponent<engine::Rigidbody>();
  rb->mass = m.mass;
  float clearance = m.wheelRadius * 0.9f;
  auto* col = body->AddComponent<engine::BoxCollider>();
  col->size = m.size;
  // The body's origin is at ground level, so the box is lifted. Saloon: 0.315 + 0.725 = 1.04, and
  // the box spans 0.315 to 1.765 m.
  col->center = Vec3(0, clearance + m.size.y * 0.5f, 0);
  col->friction = 0.3f;

  const art::TrafficMeshes& meshes = MeshesOf(n);
  auto* shell = Part(e, body, "CarBody", meshes.paint, engine::MakeMaterial(std::string("traffic_") + m.kind, m.paint),
                     Vec3(0));
  auto* trim = Part(e, body, "Trim", meshes.trim, engine::MakeMaterial("traffic_trim", {1, 1, 1, 1}), Vec3(0));
  for (auto [part, coarse] : {std::pair{shell, meshes.coarsePaint}, std::pair{trim, meshes.coarseTrim}}) {
    auto* r = part->GetComponent<engine::MeshRenderer>();
    r->coarseMesh = coarse;
    r->coarseDistance = art::kCoarseBodyDistance;
  }
  play::GroundShadow::Add(body, m.size.x + 0.3f, m.size.z + 0.3f, Vec3(0), 0, m.size.y);
  auto* lamps = body->AddComponent<TrafficLamps>();
  if (m.siren) {
    // A light bar of its own per car, so each one flashes with its own material.
    auto bar = [&](const char* name, const engine::MeshPtr& mesh) {
      return Part(e, body, name, mesh, engine::MakeMaterial(name, {1, 1, 1, 1}), Vec3(0))->GetComponent<engine::MeshRenderer>();
    };
    lamps->barLeft = bar("SirenLampLeft", meshes.barLeft);
    lamps->barRight = bar("SirenLampRight", meshes.barRight);
    // The stripe's green channel tells the siren models apart: the police car's 0.95 passes, the
    // ambulance's 0.1 does not. A new siren model's stripe would therefore also choose its bar
    // colours.
    if (m.stripe.g >= 0.5f) lamps->rightGlow = lamps->leftGlow;  // the police's bar is blue, the ambulance's blue and red
  }

  auto* car = body->AddComponent<game::MovingAICar>();
  car->CarBody = shell;
  car->vehicleCenterOfMass = clearance + 0.2f;
  // Over 7 m are the bus, the box lorry and the tipper; the same test picks the heavy engine sound
  // below.
  car->steeringSharpness = m.size.z > 7 ? 18 : 14;
  car->Speedofvehicle = m.speed;
  car->Istwoway = false;
  for (Color c : {m.paint, Color{0.6f, 0.05f, 0.05f, 1}, Color{0.1f, 0.12f, 0.4f, 1}, Color{0.85f, 0.85f, 0.85f, 1},
                  Color{0.2f, 0.2f, 0.22f, 1}, Color{0.45f, 0.6f, 0.75f, 1}})
    car->CarBodyMaterial.push_back(engine::MakeMaterial(std::string("paint_") + m.kind, c));
  if (!m.varies) car->CarBodyMaterial.clear();  // liveries (emergency, taxi, the bus company's) do not vary

  // Wheels: front and rear axles near the ends.
  auto tyre = engine::MakeMaterial("tyre", {1, 1, 1, 1});
  tyre->mainTexture = art::kTreadTexture;
  auto* models = body->AddComponent<TrafficWheelModels>();
  // Saloon: 2.3 - 0.35 - 0.35 = 1.6, which leaves 0.35 m between the wheel's edge and the end of
  // the body.
  float axle = m.size.z * 0.5f - m.wheelRadius - 0.35f;
  float track = m.size.x * 0.5f - 0.15f;
  // The order matters: below, i < 2 means a front wheel, an odd i a right one, and the controller
  // takes wc[0] to wc[3] in this sequence.
  const char* names[4] = {"WheelFL", "WheelFR", "WheelRL", "WheelRR"};
  Vec3 at[4] = {{-track, m.wheelRadius + 0.25f, axle}, {track, m.wheelRadius + 0.25f, axle},
                {-track, m.wheelRadius + 0.25f, -axle}, {track, m.wheelRadius + 0.25f, -axle}};
  engine::WheelCollider* wc[4];
  for (int i = 0; i < 4; ++i) {
    auto* w = e.CreateObject(names[i], body);
    w->SetLocalPosition(at[i]);
    wc[i] = w->AddComponent<engine::WheelCollider>();
    // Rear wheels run 0.15 smaller once released; their mounts sit as high, so give them that much
    // more travel to keep the body level.
    wc[i]->radius = m.wheelRadius;
    wc[i]->suspensionDistance = i < 2 ? 0.3f : 0.45f;
    wc[i]->sidewaysGrip = 1.4f;
    // Drawn on the ground under its mount until the wheel collider poses it.
    auto* model = Part(e, body, (std::string(names[i]) + "Model").c_str(), i % 2 ? meshes.wheelRight : meshes.wheelLeft,
                       tyre, Vec3(at[i].x, m.wheelRadius, at[i].z));
    auto* r = model->GetComponent<engine::MeshRenderer>();
    r->coarseMesh = i % 2 ? meshes.coarseWheelRight : meshes.coarseWheelLeft;
    r->coarseDistance = art::kCoarseWheelDistance;
    models->wheels.emplace_back(wc[i], model);
  }
  car->FrontLeftWheel = wc[0];
  car->FrontRightWheel = wc[1];
  car->RearLeftWheel = wc[2];
  car->RearRightWheel = wc[3];

  // Ray origins: just ahead of the bumper, at bonnet height; left and right at the corners.
  float front = m.size.z * 0.5f + 0.6f;
  float rayY = clearance + 0.6f;
  auto ray = [&](const char* name, float x) {
    auto* o = e.CreateObject(name, body);
    o->SetLocalPosition({x, rayY, front});
    return o;
  };
  car->Raycastobj = ray("Raycastobj", 0);
  car->RaycastobjLeft = ray("RaycastobjLeft", -m.size.x * 0.45f);
  car->RaycastobjRight = ray("RaycastobjRight", m.size.x * 0.45f);

  lamps->brake = Part(e, body, "BrakeLamps", meshes.brake, engine::MakeMaterial("brake_light", {1, 1, 1, 1}), Vec3(0))
                     ->GetComponent<engine::MeshRenderer>();
  for (float x : {-m.size.x * 0.4f, m.size.x * 0.4f}) {
    auto* l = e.CreateObject(x < 0 ? "BrakeLightL" : "BrakeLightR", body);
    l->SetLocalPosition({x, clearance + 0.5f, -m.size.z * 0.5f - 0.03f});
    auto* light = l->AddComponent<engine::Light>();
    light->color = {1, 0.1f, 0.05f, 1};
    light->intensity = 0.3f;
    // Both lists get the same pointer, so a light the controller switches also shows on the lamp
    // mesh.
    car->Brakelights.push_back(light);
    lamps->brakeLights.push_back(light);
  }

  car->Vehiclesound = m.size.z > 7 ? "traffic_engine_heavy" : "traffic_engine";
  car->Thisaudio = body->AddComponent<engine::AudioSource>();
  car->Thisaudio->spatialBlend = 1;
  if (m.siren) {
    // An object of its own keeps the siren's source apart from the engine's, which sits on the
    // body.
    auto* s = e.CreateObject("Siren", body);
    car->Siresound = s->AddComponent<engine::AudioSource>();
    car->Siresound->spatialBlend = 1;
    car->Sirensoundclip = "siren";
  }
  return root;
}

}  // namespace

void RegisterTrafficTemplates(engine::Engine& engine) {
  for (int n = 1; n <= kTrafficModelCount; ++n) {
    std::string name = "Prefabs/AI_Moving_Vehicle" + std::to_string(n);
    // Nothing is built yet, only the factory is stored. It captures n by value because the loop
    // variable is gone by the time it runs.
    engine.resources().Register({name, [n](engine::Engine& e) { return BuildModel(e, n); }});
  }
}

}  // namespace scenes
