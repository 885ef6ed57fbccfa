#pragma once
// A flat test road (a static box whose top is y = 0) with one truck on it.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics.h"
#include "kit/drive_controller.h"
#include "kit/truck_builder.h"
#include "kit/vehicle_wheel.h"

struct KitFixture : ::testing::Test {
  static constexpr double kDt = 1.0 / 60;
  engine::Engine e;
  engine::GameObject* road = nullptr;
  engine::GameObject* truck = nullptr;
  kit::DriveController* dc = nullptr;

  void SetUp() override {
    road = e.CreateObject("Road");
    road->layer = 15;
    road->SetPosition(engine::Vec3(0, -1, 0));
    road->AddComponent<engine::BoxCollider>()->size = engine::Vec3(4000, 2, 4000);
  }

  kit::DriveController* Spawn(kit::TruckSpec spec = {}) {
    truck = kit::BuildTruck(e, spec);
    dc = truck->GetComponent<kit::DriveController>();
    Run(30);  // settle on the springs
    return dc;
  }

  void Run(int frames) {
    for (int i = 0; i < frames; ++i) e.Frame(kDt);
  }
  // Runs until the engine runs (its short delayed start).
  void StartAndWait() {
    dc->StartEngine();
    for (int i = 0; i < 300 && !dc->engineRunning; ++i) e.Frame(kDt);
  }
};
