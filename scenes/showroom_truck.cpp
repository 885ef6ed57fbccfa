#include "scenes/showroom_truck.h"

#include <string>

#include "engine/engine.h"
#include "engine/render.h"

namespace scenes {

using engine::Vec3;

namespace {
const engine::Color kPaint[15] = {
    {0.85f, 0.15f, 0.12f, 1}, {0.1f, 0.35f, 0.8f, 1},  {0.95f, 0.75f, 0.1f, 1}, {0.15f, 0.6f, 0.25f, 1},
    {0.95f, 0.95f, 0.95f, 1}, {0.1f, 0.1f, 0.12f, 1},  {0.95f, 0.45f, 0.05f, 1}, {0.5f, 0.2f, 0.65f, 1},
    {0.3f, 0.75f, 0.8f, 1},   {0.6f, 0.6f, 0.62f, 1},  {0.55f, 0.08f, 0.1f, 1},  {0.05f, 0.2f, 0.35f, 1},
    {0.75f, 0.65f, 0.45f, 1}, {0.9f, 0.3f, 0.55f, 1},  {0.85f, 0.7f, 0.2f, 1}};

void Part(engine::GameObject* parent, const std::string& name, engine::MeshPtr mesh, engine::MaterialPtr mat,
          Vec3 pos) {
  auto* o = parent->engine().CreateObject(name, parent);
  o->SetLocalPosition(pos);
  auto* r = o->AddComponent<engine::MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = std::move(mat);
}
}  // namespace

engine::GameObject* MakeShowroomTruck(engine::GameObject* parent, int index, Vec3 localPos) {
  auto& e = parent->engine();
  auto* root = e.CreateObject("Truck" + std::to_string(index), parent);
  root->SetLocalPosition(localPos);
  int i = ((index % 15) + 15) % 15;
  auto paint = engine::MakeMaterial("TruckPaint" + std::to_string(i), kPaint[i]);
  auto dark = engine::MakeMaterial("TruckChassis", {0.12f, 0.12f, 0.13f, 1});
  auto glass = engine::MakeMaterial("TruckGlass", {0.3f, 0.45f, 0.6f, 1});
  auto tyre = engine::MakeMaterial("TruckTyre", {0.05f, 0.05f, 0.05f, 1});
  // Bigger trucks further up the list: a longer cargo box and a taller cab.
  float cargoLen = 4.0f + 0.12f * i, cabH = 1.6f + 0.03f * i;
  Part(root, "Chassis", engine::Mesh::Box({2.2f, 0.35f, cargoLen + 2.6f}), dark, {0, 0.1f, 0});
  Part(root, "Cab", engine::Mesh::Box({2.3f, cabH, 1.9f}), paint, {0, 0.3f + cabH / 2, cargoLen / 2 + 0.35f});
  Part(root, "Windscreen", engine::Mesh::Box({2.0f, 0.6f, 0.05f}), glass, {0, 0.4f + cabH * 0.7f, cargoLen / 2 + 1.31f});
  Part(root, "Cargo", engine::Mesh::Box({2.4f, 2.2f, cargoLen}), paint, {0, 1.4f, -0.9f});
  float axles[3] = {cargoLen / 2 + 0.4f, -cargoLen / 2 + 0.2f, -cargoLen / 2 - 0.9f};
  int w = 0;
  for (float z : axles)
    for (float x : {-1.15f, 1.15f})
      Part(root, "Wheel" + std::to_string(w++), engine::Mesh::Cylinder(0.5f, 0.4f, 16, true), tyre, {x, -0.5f, z});
  root->SetActive(false);
  return root;
}

}  // namespace scenes
