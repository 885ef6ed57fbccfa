// The truck's reactions to the tagged road volumes.
#include <gtest/gtest.h>

#include "game/level/truck_collision_manager.h"
#include "play_fixture.h"

using leveltest::PlayScene;

namespace {
// The tests hand volumes to this component directly, which gives exact timing without driving
// there.
game::TruckCollisionManager* Dispatcher(PlayScene& s) {
  return s.gm()->myTruck->GetComponent<game::TruckCollisionManager>();
}
}  // namespace

// The four kinds of stop share one sequence: a wait of 0.1 s, then the page opens with the truck
// frozen and the engine off, and three seconds later the truck is released and the zone is
// switched off.
TEST(TriggerZones, EachStopHaltsTheTruckThreeSecondsOpensItsPageAndServesOnce) {
  struct Case {
    int level;
    const char* tag;
    const char* log;
    // A pointer to a member, since each round loads a new scene and the page has to be read from
    // that round's manager.
    engine::GameObject* game::GameManager::*page;
  };
  for (Case c : {Case{1, "PetrolPumptrigger", "triggered to petrol pump trigger", &game::GameManager::NoFuelObj},
                 Case{2, "RestaurantTrigger", "triggered to restaurant trigger", &game::GameManager::restaurantObj},
                 Case{3, "HotelTrigger", "triggered to hotel trigger", &game::GameManager::HotelObj},
                 Case{2, "PoliceCheckingTrigger", "triggered to police trigger", &game::GameManager::policeCheckingObj}}) {
    engine::LogCapture log;
    PlayScene s(c.level);
    auto* gm = s.gm();
    s.dc()->StartEngine();
    s.Seconds(1.5);
    // The engine must be running here, or finding it off later would prove nothing.
    ASSERT_TRUE(s.dc()->engineRunning);
    auto* zone = s.Zone(c.tag);
    ASSERT_NE(zone, nullptr) << c.tag;
    Dispatcher(s)->EnteredVolume(zone);
    EXPECT_EQ(Dispatcher(s)->ObjTriggeredToTruck, zone);
    s.Frames(5);
    EXPECT_FALSE((gm->*c.page)->activeSelf()) << "the step waits 0.1 s first";
    s.Frames(2);
    EXPECT_TRUE(log.Contains(c.log)) << c.tag;
    EXPECT_TRUE((gm->*c.page)->activeSelf()) << c.tag;
    EXPECT_TRUE(s.TruckFrozen());
    EXPECT_FALSE(s.dc()->engineRunning);
    // With the seven frames before it this is about 3.02 s after entry. The halt began at about
    // 0.1 s and ends near 3.1 s, so the next 0.2 s crosses its end.
    s.Seconds(2.9);
    EXPECT_TRUE(s.TruckFrozen()) << c.tag;
    EXPECT_TRUE(zone->activeSelf());
    s.Seconds(0.2);
    EXPECT_FALSE(s.TruckFrozen()) << c.tag;
    EXPECT_FALSE(zone->activeSelf()) << "a stop zone serves once";
    EXPECT_TRUE((gm->*c.page)->activeSelf()) << "the page waits for the player";
    EXPECT_FALSE(s.dc()->engineRunning) << "the player restarts the engine";
  }
}

TEST(TriggerZones, PetrolPumpShowsThePrice) {
  PlayScene s(1);
  s.Seconds(1.1);  // the fuel values are read after a second
  s.dc()->fuelTank = 31;
  s.Frames(1);
  Dispatcher(s)->EnteredVolume(s.Zone("PetrolPumptrigger"));
  // Covers the 0.1 s wait before the page opens and fills in its price.
  s.Seconds(0.2);
  EXPECT_EQ(s.gm()->NoFuelObj->Find("Box/FuelPrompt/FuelCost")->GetComponent<engine::Text>()->text, "$50");
}

// At the end of the halt the zone switched off is the one recorded last, not the one that began
// the halt. Entering the rain one second into the pump's stop therefore costs the rain zone and
// leaves the pump active.
TEST(TriggerZones, AVolumeEnteredDuringTheWaitIsSwitchedOffInsteadOfTheStop) {
  PlayScene s(3);
  auto* pump = s.Zone("PetrolPumptrigger");
  auto* rain = s.Zone("RainTrigger");
  Dispatcher(s)->EnteredVolume(pump);
  s.Seconds(1);
  Dispatcher(s)->EnteredVolume(rain);
  EXPECT_TRUE(s.gm()->rainEffect->activeSelf()) << "rain starts at once";
  // 3.5 s after the pump was entered, so its halt is over.
  s.Seconds(2.5);
  EXPECT_TRUE(pump->activeSelf());
  EXPECT_FALSE(rain->activeSelf());
}

TEST(TriggerZones, FinishLoadsLevelCompleteOneSecondLaterWhateverTheClock) {
  PlayScene s(1);
  s.lm()->startTimer = true;
  // The running clock is given less time than the one-second wait before the scene change, and the
  // level must still count as complete.
  s.lm()->levelTime = 0.5f;
  Dispatcher(s)->EnteredVolume(s.Zone("FinishTrigger"));
  s.Seconds(0.9);
  EXPECT_EQ(s.e.activeSceneName(), scenes::kPlaySceneName);
  s.Seconds(0.2);
  EXPECT_EQ(s.e.activeSceneName(), "0_LevelComplete");
}

TEST(TriggerZones, OtherTagsAreOnlyRecorded) {
  PlayScene s(1);
  auto* other = s.e.CreateObject("Sign");
  other->tag = "Untagged";
  Dispatcher(s)->EnteredVolume(other);
  // Longer than the wait and halt of a real stop together, so a late reaction would show up too.
  s.Seconds(4);
  EXPECT_EQ(Dispatcher(s)->ObjTriggeredToTruck, other);
  EXPECT_FALSE(s.TruckFrozen());
  EXPECT_TRUE(other->activeSelf());
}

// The one test here that leaves the detection to the physics step instead of calling
// EnteredVolume.
TEST(TriggerZones, DrivingIntoARealZoneHitsItOnceThroughThePhysics) {
  engine::LogCapture log;
  PlayScene s(1);
  auto* pump = s.Zone("PetrolPumptrigger");
  // Place the truck just short of the pump zone and roll it in.
  auto* truck = s.gm()->myTruck;
  engine::Vec3 back = pump->position() - pump->forward() * 8.f;
  truck->SetPositionAndRotation(engine::Vec3(back.x, 1.6f, back.z), pump->rotation());
  // Half a second to settle on its wheels before the push.
  s.Frames(30);
  // At 6 m/s the truck could cover up to 18 m in three seconds, ample for the 8 m to the middle of
  // the zone.
  truck->GetComponent<engine::Rigidbody>()->SetVelocity(pump->forward() * 6.f);
  s.Seconds(3);
  // The truck overlaps the zone for many steps, yet the entry must be reported once.
  EXPECT_EQ(log.Count("triggered to petrol pump trigger"), 1);
  EXPECT_EQ(Dispatcher(s)->ObjTriggeredToTruck, pump);
}
