/*
 * Tests two dashboard controls against a real truck: a gear lever driven by a scrollbar value, and
 * buttons whose kind decides what a press does. Effects are read from the drive controller, the
 * camera's switch counter or a hook.
 */
#include "engine/ui.h"
#include "kit/chase_camera.h"
#include "kit/dashboard_button.h"
#include "kit/gear_lever.h"
#include "kit_fixture.h"

using namespace engine;
using kit::DashboardButton;
using kit::DashboardButtonType;

TEST_F(KitFixture, GearLeverPositionsSelectReverseAndFirstGear) {
  Spawn();
  auto* obj = e.CreateObject("GearLever");
  auto* bar = obj->AddComponent<Scrollbar>();
  auto* lever = obj->AddComponent<kit::GearLever>();
  std::vector<int> icons;
  lever->onPositionChanged = [&](int p) { icons.push_back(p); };
  // Rows run in order on one lever, so results carry over. The last column is the total of
  // position changes so far: it stays 2 at value 1.0 because 0.6 had already selected position 2.
  struct Step {
    float value;
    int position, direction, icons;
  } steps[] = {
      {0.3f, 1, 1, 1},   // position 1: first forward gear, D icon
      {0.4f, 1, 1, 1},   // same position: nothing
      {0.6f, 2, -1, 2},  // reverse, R icon
      {1.0f, 2, -1, 2},
      {0.5f, 1, 1, 3},   // up to 0.5 is position 1
      {0.0f, 0, 1, 4},   // position 0: no gear change
  };
  for (auto& s : steps) {
    SCOPED_TRACE(s.value);
    bar->SetValue(s.value);
    EXPECT_EQ(lever->position, s.position);
    EXPECT_EQ(dc->direction, s.direction);
    EXPECT_EQ(int(icons.size()), s.icons);
  }
  EXPECT_EQ(dc->gearMode, kit::GearMode::SemiAutomatic);
  EXPECT_EQ(icons, (std::vector<int>{1, 2, 1, 0}));
}

TEST_F(KitFixture, DashboardButtonsActByKind) {
  Spawn();
  auto* cam = kit::ChaseCamera::Build(e);
  auto make = [&](DashboardButtonType t) {
    auto* o = e.CreateObject(kit::DashboardButtonTypeName(t));
    o->AddComponent<Button>();
    auto* d = o->AddComponent<DashboardButton>();
    d->buttonType = t;
    return d;
  };
  // Kinds are set before creation in a scene; here the button is re-bound once the kind is known.
  auto press = [&](DashboardButton* d) {
    auto* b = d->GetComponent<Button>();
    // Emptied first, so the check below proves that OnCreate bound the handler again.
    b->handler.clear();
    d->OnCreate();
    EXPECT_EQ(b->handler, "DashboardButton.OnClicked");
    EXPECT_EQ(b->argument, kit::DashboardButtonTypeName(d->buttonType));
    b->Press();
  };
  int starts = 0, cruise = 0;
  dc->onEngineStart = [&] { ++starts; };
  press(make(DashboardButtonType::Start));
  EXPECT_EQ(starts, 1);
  // Start only begins a delayed start; 70 frames, a little over a second, let it finish.
  Run(70);
  EXPECT_TRUE(dc->engineRunning);
  auto* ac = make(DashboardButtonType::AutoAcceleration);
  // This hook belongs to the button, while the start hook above belongs to the controller.
  ac->onAutoAcceleration = [&] { ++cruise; };
  press(ac);
  EXPECT_EQ(cruise, 1);
  press(make(DashboardButtonType::ChangeCamera));
  EXPECT_EQ(cam->cameraSwitchCount, 1);
  press(make(DashboardButtonType::LeftIndicator));
  EXPECT_EQ(dc->indicatorsOn, kit::DriveController::Indicator::Left);
  press(make(DashboardButtonType::Stop));
  // No frame is run in between: unlike Start, Stop takes effect within the press.
  EXPECT_FALSE(dc->engineRunning);
}
