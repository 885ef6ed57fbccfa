// A truck's lamps follow its dashboard: headlamps with the lights, tail lamps dim with the lights and
// bright under braking, indicators blinking on their side only, and a trailer's lamps following the
// truck that pulls it.
#include "kit/vehicle_lamps.h"

#include <gtest/gtest.h>

#include "engine/engine.h"
#include "kit/drive_controller.h"

namespace {

using engine::MeshRenderer;
using I = kit::DriveController::Indicator;

MeshRenderer* Lamp(engine::Engine& e, engine::GameObject* parent, const char* name) {
  auto* r = e.CreateObject(name, parent)->AddComponent<MeshRenderer>();
  r->mesh = engine::Mesh::Box(engine::Vec3(0.3f));
  r->material = engine::MakeMaterial(name, {1, 1, 1, 1});
  return r;
}

// Emission counts only under the emissive shader, so a lamp on another shader reads as 0 whatever
// emission its material holds. Red alone serves as the measure.
float Glow(const MeshRenderer* r) { return r->material->shader == "emissive" ? r->material->emission.r : 0; }

struct Rig {
  engine::Engine e;
  kit::DriveController* dc = nullptr;
  kit::VehicleLamps* lamps = nullptr;
  kit::VehicleLamps* trailer = nullptr;
  Rig() {
    auto* truck = e.CreateObject("Truck");
    dc = truck->AddComponent<kit::DriveController>();
    lamps = truck->AddComponent<kit::VehicleLamps>();
    // The trailer pointer is assigned inside the list itself, so both sets of lamps are created
    // and wired by the same loop.
    for (auto* l : {lamps, trailer = e.CreateObject("Trailer")->AddComponent<kit::VehicleLamps>()}) {
      l->head = Lamp(e, l->gameObject(), "Head");
      l->tail = Lamp(e, l->gameObject(), "Tail");
      l->left = Lamp(e, l->gameObject(), "Left");
      l->right = Lamp(e, l->gameObject(), "Right");
    }
    // The trailer has no controller of its own here; its lamps follow the active player vehicle,
    // which has to be this truck.
    kit::DriveController::SetActivePlayerVehicle(dc);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
  }
};

TEST(VehicleLamps, HeadAndTailLampsFollowTheLightsAndTheBrake) {
  Rig r;
  r.Frames(2);
  for (auto* l : {r.lamps, r.trailer}) {
    EXPECT_EQ(Glow(l->head), 0);
    EXPECT_EQ(Glow(l->tail), 0);
    EXPECT_EQ(l->head->material->shader, "standard");
  }
  r.dc->headLightsOn = true;
  r.Frames(1);
  // Saved as the lights-only level; braking must more than double it.
  float dim = Glow(r.lamps->tail);
  EXPECT_GT(Glow(r.lamps->head), 0.9f);
  EXPECT_GT(dim, 0);
  r.dc->brakeInput = 1;
  r.Frames(1);
  EXPECT_GT(Glow(r.lamps->tail), dim * 2);
  EXPECT_EQ(Glow(r.trailer->tail), Glow(r.lamps->tail)) << "the trailer brakes with its truck";
  r.dc->headLightsOn = false;
  r.dc->brakeInput = 0;
  r.Frames(1);
  EXPECT_EQ(Glow(r.lamps->head), 0);
  EXPECT_EQ(Glow(r.lamps->tail), 0);
}

TEST(VehicleLamps, IndicatorsBlinkOnTheirSideAndTheHazardsOnBoth) {
  struct Case {
    I on;
    bool left, right;
  } cases[] = {{I::Off, false, false}, {I::Left, true, false}, {I::Right, false, true}, {I::All, true, true}};
  for (auto& k : cases) {
    SCOPED_TRACE(int(k.on));
    // A new rig for each case, so no blink phase or indicator state carries over from the one
    // before.
    Rig r;
    r.dc->indicatorsOn = k.on;
    // Over 1.4 s (two blink periods) a blinking lamp is lit about half the frames and dark the rest.
    int lit[2] = {0, 0}, changes = 0;
    float last = 0;
    // 84 frames at 60 per second make 1.4 s. Lit half the time gives 42 frames, and the checks
    // allow 3 either way.
    for (int f = 0; f < 84; ++f) {
      r.Frames(1);
      lit[0] += Glow(r.lamps->left) > 0;
      lit[1] += Glow(r.lamps->right) > 0;
      // Counts each switch between dark and lit, taking both sides together; last starts at 0, so
      // a first lighting counts too.
      changes += (Glow(r.lamps->left) + Glow(r.lamps->right) > 0) != (last > 0);
      last = Glow(r.lamps->left) + Glow(r.lamps->right);
    }
    EXPECT_NEAR(lit[0], k.left ? 42 : 0, 3);
    EXPECT_NEAR(lit[1], k.right ? 42 : 0, 3);
    // A lamp lit once for 42 frames would pass the counts above but change at most twice, so three
    // changes prove that it blinks.
    if (k.on != I::Off) EXPECT_GE(changes, 3);
  }
}

}  // namespace
