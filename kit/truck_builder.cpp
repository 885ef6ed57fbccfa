/*
 * Assembles a truck from a spec: a root with the rigidbody and drive controller, a chassis box
 * used for both collision and display, and four wheels. The VehicleWheel mounts sit under one
 * holder object, while the visible wheel models hang from the root and are linked through
 * wheelModel. Size, mass, top speed and layer come from the spec; the other tuning values are set
 * here.
 */
#include "kit/truck_builder.h"

#include "engine/physics.h"
#include "engine/render.h"
#include "kit/camera_config.h"
#include "kit/hood_camera.h"
#include "kit/vehicle_wheel.h"

namespace kit {

engine::GameObject* BuildTruck(engine::Engine& e, const TruckSpec& s) {
  using engine::Vec3;
  auto* root = e.CreateObject(s.name);
  root->layer = s.layer;
  auto* chassis = e.CreateObject("Chassis", root);
  chassis->layer = s.layer;
  // The chassis clears the road by about half a metre with the springs at rest.
  chassis->SetLocalPosition(Vec3(0, 0.55f + s.chassisSize.y * 0.5f, 0));
  chassis->AddComponent<engine::BoxCollider>()->size = s.chassisSize;
  auto* mr = chassis->AddComponent<engine::MeshRenderer>();
  mr->mesh = engine::Mesh::Box(s.chassisSize);
  mr->material = engine::MakeMaterial("TruckPaint", {0.8f, 0.1f, 0.1f, 1});
  auto* rb = root->AddComponent<engine::Rigidbody>();
  rb->mass = s.mass;
  rb->drag = 0.01f;
  rb->angularDrag = 0.3f;
  rb->interpolation = engine::RigidbodyInterpolation::Interpolate;
  auto* dc = root->AddComponent<DriveController>();
  dc->maxSpeed = s.maxSpeed;
  dc->engineTorque = 0.12f * s.mass;  // a heavier truck carries a bigger engine: 1200 N m for 10 t
  root->AddComponent<CameraConfig>();
  auto* wheels = e.CreateObject("Wheels", root);
  // Full spring travel. With a wheel radius of 0.5 the mount sits at 0.5 + 0.15 = 0.65, so a drop
  // of 0.15 leaves the wheel centre one radius above the road.
  const float suspension = 0.3f;
  // Mounts sit so the wheel touches y = 0 at half travel.
  float mountY = s.wheelRadius + suspension * 0.5f;
  struct W {
    const char* name;
    float x, z;
    bool front;
  } list[] = {{"FL", -s.track / 2, s.wheelBase / 2, true},
              {"FR", s.track / 2, s.wheelBase / 2, true},
              {"RL", -s.track / 2, -s.wheelBase / 2, false},
              {"RR", s.track / 2, -s.wheelBase / 2, false}};
  for (auto& w : list) {
    auto* o = e.CreateObject(w.name, wheels);
    o->layer = s.layer;
    o->SetLocalPosition(Vec3(w.x, mountY, w.z));
    auto* vw = o->AddComponent<VehicleWheel>();
    vw->radius = s.wheelRadius;
    vw->suspensionDistance = suspension;
    // The front pair steers; the rear pair takes the drive and the handbrake.
    vw->canSteer = w.front;
    vw->canPower = !w.front;
    vw->canHandbrake = !w.front;
    auto* model = e.CreateObject(std::string(w.name) + "Model", root);
    auto* wm = model->AddComponent<engine::MeshRenderer>();
    wm->mesh = engine::Mesh::Cylinder(s.wheelRadius, 0.4f);
    vw->wheelModel = model;
  }
  if (s.hoodCamera) {
    auto* hood = e.CreateObject("HoodCamera", root);
    // Left of centre and 0.8 behind the chassis front: a chassis 6 long gives z = 3 - 0.8 = 2.2.
    hood->SetLocalPosition(Vec3(-0.5f, 2.6f, s.chassisSize.z * 0.5f - 0.8f));
    hood->AddComponent<HoodCamera>();
  }
  return root;
}

}  // namespace kit
