#include "scenes/traffic_vehicles.h"

#include <string>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "game/road/moving_ai_car.h"

namespace scenes {

using engine::Color;
using engine::GameObject;
using engine::Vec3;

namespace {

struct ModelSpec {
  const char* kind;
  Vec3 size;        // body box: width, height, length (m)
  float cabinLength;  // 0: no separate cab (car roof shape)
  Color paint;
  float mass;       // kg
  float speed;      // Speedofvehicle: motor torque per wheel is 5x this
  float wheelRadius;
  bool siren;
};

// Light bodies keep the small motor torques of the traffic controller brisk enough for town traffic.
const ModelSpec kModels[kTrafficModelCount] = {
    {"hatchback", {1.7f, 1.4f, 3.9f}, 0, {0.8f, 0.1f, 0.1f, 1}, 160, 34, 0.34f, false},
    {"saloon", {1.8f, 1.45f, 4.6f}, 0, {0.15f, 0.3f, 0.75f, 1}, 180, 38, 0.35f, false},
    {"estate", {1.8f, 1.5f, 4.8f}, 0, {0.85f, 0.85f, 0.8f, 1}, 190, 38, 0.35f, false},
    {"sports", {1.9f, 1.2f, 4.4f}, 0, {0.95f, 0.75f, 0.05f, 1}, 170, 44, 0.35f, false},
    {"van", {2.0f, 2.3f, 5.2f}, 1.4f, {0.9f, 0.9f, 0.92f, 1}, 240, 40, 0.38f, false},
    {"pickup", {2.0f, 1.8f, 5.3f}, 2.2f, {0.2f, 0.45f, 0.25f, 1}, 230, 40, 0.4f, false},
    {"bus", {2.5f, 3.1f, 11.0f}, 0, {0.95f, 0.55f, 0.1f, 1}, 420, 62, 0.5f, false},
    {"box lorry", {2.5f, 3.4f, 8.5f}, 2.2f, {0.55f, 0.55f, 0.6f, 1}, 400, 60, 0.5f, false},
    {"tipper", {2.5f, 3.0f, 7.5f}, 2.2f, {0.75f, 0.35f, 0.1f, 1}, 380, 58, 0.5f, false},
    {"police car", {1.85f, 1.5f, 4.8f}, 0, {0.1f, 0.1f, 0.12f, 1}, 180, 42, 0.35f, true},
    {"ambulance", {2.1f, 2.6f, 5.8f}, 1.5f, {0.95f, 0.95f, 0.95f, 1}, 250, 44, 0.4f, true},
};

// Poses the visible wheels from their wheel colliders.
class TrafficWheelModels : public engine::Component {
 public:
  std::vector<std::pair<engine::WheelCollider*, GameObject*>> wheels;
  void LateUpdate() override {
    for (auto& [w, model] : wheels) {
      if (!w->enabled() || w->radius <= 0) continue;
      Vec3 p;
      engine::Quat q;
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

GameObject* Part(engine::Engine& e, GameObject* parent, const char* name, const engine::MeshPtr& mesh,
                 const engine::MaterialPtr& mat, Vec3 pos) {
  auto* o = e.CreateObject(name, parent);
  o->SetLocalPosition(pos);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = mesh;
  r->material = mat;
  return o;
}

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
  col->center = Vec3(0, clearance + m.size.y * 0.5f, 0);
  col->friction = 0.3f;

  auto paint = engine::MakeMaterial(std::string("traffic_") + m.kind, m.paint);
  auto glass = engine::MakeMaterial("traffic_glass", {0.15f, 0.2f, 0.28f, 1});
  auto tyre = engine::MakeMaterial("tyre", {0.08f, 0.08f, 0.08f, 1});
  float bodyH = m.cabinLength > 0 ? m.size.y : m.size.y * 0.55f;
  auto* shell = Part(e, body, "CarBody", engine::Mesh::Box({m.size.x, bodyH, m.size.z}), paint,
                     {0, clearance + bodyH * 0.5f, 0});
  if (m.cabinLength > 0) {
    // A cab in front of the box: glass band across its upper half.
    Part(e, body, "Windscreen", engine::Mesh::Box({m.size.x * 0.96f, m.size.y * 0.3f, 0.05f}), glass,
         {0, clearance + m.size.y * 0.72f, m.size.z * 0.5f + 0.03f});
  } else {
    float roofH = m.size.y - bodyH;
    Part(e, body, "Cabin", engine::Mesh::Box({m.size.x * 0.9f, roofH, m.size.z * 0.55f}), glass,
         {0, clearance + bodyH + roofH * 0.5f, -m.size.z * 0.05f});
  }
  if (m.siren) {
    auto blue = engine::MakeMaterial("siren_lamp", {0.1f, 0.3f, 1, 1}, "emissive");
    blue->emission = {0.2f, 0.4f, 1, 1};
    Part(e, body, "SirenLamp", engine::Mesh::Box({0.9f, 0.15f, 0.25f}), blue, {0, clearance + m.size.y + 0.08f, 0});
  }

  auto* car = body->AddComponent<game::MovingAICar>();
  car->CarBody = shell;
  car->vehicleCenterOfMass = clearance + 0.2f;
  car->steeringSharpness = m.size.z > 7 ? 18 : 14;
  car->Speedofvehicle = m.speed;
  car->Istwoway = false;
  for (Color c : {m.paint, Color{0.6f, 0.05f, 0.05f, 1}, Color{0.1f, 0.12f, 0.4f, 1}, Color{0.85f, 0.85f, 0.85f, 1}})
    car->CarBodyMaterial.push_back(engine::MakeMaterial(std::string("paint_") + m.kind, c));
  if (m.siren) car->CarBodyMaterial.clear();  // emergency liveries do not vary

  // Wheels: front and rear axles near the ends.
  auto wheelMesh = engine::Mesh::Cylinder(m.wheelRadius, 0.3f, 14, true);
  auto* models = body->AddComponent<TrafficWheelModels>();
  float axle = m.size.z * 0.5f - m.wheelRadius - 0.35f;
  float track = m.size.x * 0.5f - 0.15f;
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
    auto* model = Part(e, body, (std::string(names[i]) + "Model").c_str(), wheelMesh, tyre, at[i]);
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

  auto brakeMat = engine::MakeMaterial("brake_light", {1, 0.05f, 0.05f, 1}, "emissive");
  brakeMat->emission = {1, 0.1f, 0.05f, 1};
  for (float x : {-m.size.x * 0.4f, m.size.x * 0.4f}) {
    auto* l = Part(e, body, x < 0 ? "BrakeLightL" : "BrakeLightR", engine::Mesh::Box({0.3f, 0.15f, 0.05f}),
                   brakeMat, {x, clearance + 0.5f, -m.size.z * 0.5f - 0.03f});
    auto* light = l->AddComponent<engine::Light>();
    light->color = {1, 0.1f, 0.05f, 1};
    light->intensity = 0.3f;
    car->Brakelights.push_back(light);
  }

  car->Vehiclesound = m.size.z > 7 ? "traffic_engine_heavy" : "traffic_engine";
  car->Thisaudio = body->AddComponent<engine::AudioSource>();
  car->Thisaudio->spatialBlend = 1;
  if (m.siren) {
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
    engine.resources().Register({name, [n](engine::Engine& e) { return BuildModel(e, n); }});
  }
}

}  // namespace scenes
