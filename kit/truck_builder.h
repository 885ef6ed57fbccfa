#pragma once
// A plain truck built from boxes: the reference layout the kit expects of a truck template (root with
// Rigidbody, DriveController and CameraConfig; a chassis collider; VehicleWheel children; a hood
// camera). Scene templates dress it with their own meshes; tests and benchmarks drive it as it is.
#include <string>

#include "engine/engine.h"
#include "kit/drive_controller.h"

namespace kit {

struct TruckSpec {
  std::string name = "Truck";
  float mass = 10000;               // kg
  engine::Vec3 chassisSize{2.5f, 1.6f, 8.0f};
  float wheelBase = 5.6f;           // m between front and rear axles
  float track = 2.2f;               // m between left and right wheels
  float wheelRadius = 0.5f;
  float maxSpeed = 90;              // km/h
  bool hoodCamera = true;
  int layer = 0;
};

// Builds the truck at the origin (wheels on the ground at y = 0) in the scene being built or the
// active scene; returns its root.
engine::GameObject* BuildTruck(engine::Engine& e, const TruckSpec& spec = {});

}  // namespace kit
