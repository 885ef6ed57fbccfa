/*
 * Tests four small components of the driving view, each in an engine of its own that is stepped by
 * hand at 60 frames a second. Blinking and switching off depend on elapsed time, so those tests
 * check the state just before and just after the expected moment. Waypoint recording depends on a
 * key press that a frame must pick up, while the gear icons change within the call itself.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/road/blink_indicators.h"
#include "game/road/disableit.h"
#include "game/road/gear_image.h"
#include "game/road/generate_way_points.h"

using namespace engine;

namespace {

// Adding 0.5 before the cast rounds to the nearest frame, so a product such as 0.35 * 60 that
// lands a hair under 21 still gives 21 frames.
void RunFor(Engine& e, double seconds) {
  int n = int(seconds * 60 + 0.5);
  for (int i = 0; i < n; ++i) e.Frame(1.0 / 60);
}

TEST(BlinkIndicators, HiddenFirstThenAlternatesEveryThirtyFiveHundredths) {
  Engine e;
  auto* icon = e.CreateObject("LeftIndicator");
  auto* img = icon->AddComponent<Image>();
  icon->AddComponent<game::BlinkIndicators>();
  // No frame has run yet: adding the component is enough to hide the image.
  EXPECT_FALSE(img->enabled());
  std::vector<bool> seen;
  for (int i = 0; i < 6; ++i) {
    RunFor(e, 0.35);
    seen.push_back(img->enabled());
  }
  EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true, false}));
  // Switched off and on: a fresh cycle, hidden for the first 0.35 s.
  RunFor(e, 0.35);
  // The sixth sample left the image hidden, so one more interval shows it. Switching off in the
  // visible half makes the hidden state after reactivation meaningful.
  ASSERT_TRUE(img->enabled());
  icon->SetActive(false);
  RunFor(e, 0.2);
  icon->SetActive(true);
  EXPECT_FALSE(img->enabled());
  RunFor(e, 0.3);
  EXPECT_FALSE(img->enabled());
  // 18 hidden frames plus these 6 make 24, past the 21 that 0.35 s takes.
  RunFor(e, 0.1);
  EXPECT_TRUE(img->enabled());
}

TEST(Disableit, HidesMarkersAndSwitchesOffAfterEachActivation) {
  Engine e;
  auto* group = e.CreateObject("Waypoints");
  auto* marker = e.CreateObject("waypoint1", group);
  auto* r = marker->AddComponent<MeshRenderer>();
  auto* d = group->AddComponent<game::Disableit>();
  RunFor(e, 0.1);
  EXPECT_FALSE(r->enabled());
  // The group has one child, so two entries mean the group itself is in the list.
  EXPECT_EQ(d->waypoints.size(), 2u);
  // 6 + 171 frames are 2.95 s, still on; the next 6 reach 3.05 s, so the switch-off falls around
  // three seconds.
  RunFor(e, 2.85);
  EXPECT_TRUE(group->activeSelf());
  RunFor(e, 0.1);
  EXPECT_FALSE(group->activeSelf());
  group->SetActive(true);
  RunFor(e, 2.9);
  EXPECT_TRUE(group->activeSelf());
  RunFor(e, 0.2);
  EXPECT_FALSE(group->activeSelf());
  EXPECT_FALSE(r->enabled());
}

TEST(GenerateWayPoints, SpaceLaysNamedCopiesUnderTheContainer) {
  Engine e;
  auto* parent = e.CreateObject("Container");
  auto* rec = e.CreateObject("Recorder")->AddComponent<game::GenerateWayPoints>();
  rec->parentObj = parent;
  e.input().TapKey(Key::Space);
  e.Frame(1.0 / 60);
  EXPECT_EQ(rec->count, 0) << "no template: nothing recorded";
  // The recorder keeps only a pointer to this local prefab, which therefore has to outlive the
  // frames below.
  Prefab cube{"cube", [](Engine& en) { return en.CreateObject("cube"); }};
  rec->emptyCube = &cube;
  for (float z : {10.f, 20.f}) {
    rec->gameObject()->SetPosition({0, 0, z});
    e.input().TapKey(Key::Space);
    e.Frame(1.0 / 60);
  }
  ASSERT_EQ(parent->childCount(), 2);
  // Numbering starts at 1 because the press without a template left the count at 0.
  EXPECT_EQ(parent->GetChild(0)->name, "waypoint1");
  EXPECT_EQ(parent->GetChild(1)->name, "waypoint2");
  EXPECT_FLOAT_EQ(parent->GetChild(1)->position().z, 20.f);
}

TEST(GearImage, ShowsOneIcon) {
  Engine e;
  auto* g = e.CreateObject("Gear")->AddComponent<game::GearImage>();
  g->gearD = e.CreateObject("D")->AddComponent<Image>();
  g->gearR = e.CreateObject("R")->AddComponent<Image>();
  g->Gear_R();
  EXPECT_FALSE(g->gearD->gameObject()->activeSelf());
  EXPECT_TRUE(g->gearR->gameObject()->activeSelf());
  g->Gear_D();
  EXPECT_TRUE(g->gearD->gameObject()->activeSelf());
  EXPECT_FALSE(g->gearR->gameObject()->activeSelf());
  EXPECT_EQ(game::GearImage::instance, g);
}

}  // namespace
