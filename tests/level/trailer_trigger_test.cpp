// Coupling the parked trailer and its cargo operations.
#include <gtest/gtest.h>

#include "game/level/trailer_trigger.h"
#include "game/road/player_manager.h"
#include "kit/camera_config.h"
#include "kit/trailer_component.h"
#include "play_fixture.h"

using leveltest::PlayScene;

namespace {
// Looked up again at each call, because a test's PlayScene loads its own trailer.
game::TrailerTrigger* Trailer() { return game::TrailerTrigger::_instance; }
bool Kinematic(engine::GameObject* o) { return o->GetComponent<engine::Rigidbody>()->isKinematic; }
}  // namespace

// Follows one coupling through its stages: on contact the trailer is moved under the truck and the
// tint appears, after half a second the tint goes, and after a full second the body, joint,
// wheels, lights and cargo come alive together.
TEST(TrailerCoupling, ParkedUntilTouchedThenSnapsAndGoesLiveASecondLater) {
  engine::LogCapture log;
  PlayScene s(1);
  auto* tt = Trailer();
  auto* gm = s.gm();
  auto* body = tt->truckTrailer;
  // A coupling takes one second to go live, so 1.1 s without contact would reveal one that had
  // started by itself.
  s.Seconds(1.1);
  // Parked: frozen, no wheels, no lights, joint free, cargo as the scene left it.
  EXPECT_TRUE(Kinematic(body));
  EXPECT_FALSE(tt->wheelColliderObject->activeSelf());
  EXPECT_FALSE(tt->trailerLightsObj->activeSelf());
  EXPECT_FALSE(body->GetComponent<kit::TrailerComponent>()->enabled());
  EXPECT_EQ(body->GetComponent<engine::ConfigurableJoint>()->connectedBody(), nullptr);
  EXPECT_TRUE(Kinematic(tt->goodsToTransport[0]));
  ASSERT_NE(tt->myCamera, nullptr);
  ASSERT_NE(tt->cameraposAfterTrailerAttached, nullptr);

  auto* coupling = gm->myTruck->Find("CouplingPoint");
  tt->Couple(gm->myTruck);  // the truck's body is not its coupling point
  // The parent is still the scene's trailer holder, which shows that the call was ignored.
  EXPECT_EQ(body->parent(), gm->myTrailer);
  tt->Couple(coupling);
  EXPECT_TRUE(log.Contains("col>>>>CouplingPoint"));
  EXPECT_TRUE(log.Contains("tintbg fadein"));
  EXPECT_EQ(body->parent(), gm->myTruck);
  auto* pm = gm->myTruck->GetComponent<game::PlayerManager>();
  // The body is now a child of the truck, so its local position is measured from the truck and can
  // be compared with the attach point directly.
  EXPECT_LT(glm::length(body->localPosition() - pm->trailerAttachPosition), 1e-4f);
  EXPECT_TRUE(Kinematic(body)) << "touched: still frozen";
  EXPECT_TRUE(gm->tintBg->gameObject()->activeSelf());
  s.Seconds(0.25);
  EXPECT_NEAR(gm->tintBg->alpha(), 1, 0.05);
  // This makes 0.55 s since contact: past the tint's half second but well short of the second at
  // which the trailer goes live.
  s.Seconds(0.3);
  EXPECT_FALSE(gm->tintBg->gameObject()->activeSelf()) << "the tint goes after half a second";
  EXPECT_FALSE(tt->trailerAttached);
  // Now 1.05 s since contact, just past the go-live point.
  s.Seconds(0.5);
  EXPECT_TRUE(tt->trailerAttached);
  EXPECT_FALSE(Kinematic(body));
  EXPECT_TRUE(body->GetComponent<kit::TrailerComponent>()->enabled());
  // Until this moment the trailer follows the truck only as its child; from here the joint ties
  // the two rigid bodies together.
  EXPECT_EQ(body->GetComponent<engine::ConfigurableJoint>()->connectedBody(),
            gm->myTruck->GetComponent<engine::Rigidbody>());
  EXPECT_TRUE(tt->wheelColliderObject->activeSelf());
  // A wheel works only when its object is active and its collider is enabled, so both are checked.
  EXPECT_TRUE(tt->wheelColliderObject->GetChild(0)->GetComponent<engine::WheelCollider>()->enabled());
  EXPECT_TRUE(tt->trailerLightsObj->activeSelf());
  EXPECT_FALSE(tt->arrowObj->activeSelf());
  for (auto* g : tt->goodsToTransport) EXPECT_FALSE(Kinematic(g));
  auto* cfg = gm->myTruck->GetComponent<kit::CameraConfig>();
  // The camera's own fitting is off once the trailer is on, and the distance and height are set to
  // take in the longer vehicle.
  EXPECT_FALSE(cfg->automatic);
  EXPECT_GT(cfg->distance, 10) << "metres";
  EXPECT_LT(cfg->distance, 40);
  EXPECT_GT(cfg->height, 2);
  EXPECT_LT(cfg->height, 15);
  // Coupling again runs the whole sequence again.
  tt->Couple(coupling);
  // Nothing stops a second coupling of an attached trailer: the fade is logged again, which makes
  // two.
  EXPECT_EQ(log.Count("tintbg fadein"), 2);
}

// Reaches the coupling by driving, with no direct call to Couple, so the contact itself has to
// start it.
TEST(TrailerCoupling, BackingTheTruckOntoTheTrailerCouplesIt) {
  PlayScene s(1);
  s.dc()->StartEngine();
  s.Seconds(1.2);
  // The automatic gearbox: the brake pedal at a standstill selects reverse and drives back.
  s.e.controls().brake = 0.4f;
  // Gives up after 600 frames, or 10 s, and stops early once the trailer is on.
  for (int i = 0; i < 60 * 10 && !Trailer()->trailerAttached; ++i) s.Frames(1);
  EXPECT_TRUE(Trailer()->trailerAttached);
}

TEST(TrailerCargo, SaveRaisesByOneResetRestoresAndCollidersAreSwitchedOn) {
  engine::LogCapture log;
  PlayScene s(2);
  auto* tt = Trailer();
  auto* first = tt->goodsToTransport[0];
  engine::Vec3 at = first->localPosition();
  tt->SaveGoodsPosition();
  EXPECT_TRUE(log.Contains("InitgoodsPosition__"));
  // The item is pushed 3 along x, so the reset has something to undo. An item saved at (0, 2, 0)
  // goes to (3, 2, 0) and comes back at (0, 3, 0), one higher than it was.
  first->SetLocalPosition(at + engine::Vec3(3, 0, 0));
  tt->ResetGoodsPosition();
  EXPECT_LT(glm::length(first->localPosition() - (at + engine::Vec3(0, 1, 0))), 1e-4f);
  EXPECT_TRUE(log.Contains("Pos After Reset"));
  tt->FreezGoodsValues();
  EXPECT_TRUE(Kinematic(first));
  tt->UnFreezGoodsValues();
  EXPECT_FALSE(Kinematic(first));
  // An item without a box collider is skipped.
  auto* loose = s.e.CreateObject("LooseItem", first->parent());
  // It gets a rigid body, as the cargo has, but no box collider.
  loose->AddComponent<engine::Rigidbody>();
  tt->goodsToTransport.push_back(loose);
  for (auto* g : tt->goodsToTransport)
    if (auto* b = g->GetComponent<engine::BoxCollider>()) b->SetEnabled(false);
  // Emptied so that the count below covers this call alone.
  log.Clear();
  tt->EnableAllColliders();
  // One line is logged for each collider switched on, so the loose item makes the count one less
  // than the list.
  EXPECT_EQ(log.Count("BoxCollider__"), int(tt->goodsToTransport.size()) - 1);
  EXPECT_TRUE(first->GetComponent<engine::BoxCollider>()->enabled());
}

TEST(TrailerCargo, DetachParksTheTrailerWhereItStands) {
  PlayScene s(1);
  auto* tt = Trailer();
  tt->Couple(s.gm()->myTruck->Find("CouplingPoint"));
  // Detaching is tested on a live trailer, so the one-second coupling has to finish first.
  s.Seconds(1.1);
  ASSERT_TRUE(tt->trailerAttached);
  // The world position is kept because the parent changes, and a local position would then mean
  // something else.
  engine::Vec3 at = tt->truckTrailer->position();
  tt->DetachTrailer();
  // The trailer ends at the top of the scene and does not go back under the holder it started in.
  EXPECT_EQ(tt->truckTrailer->parent(), nullptr);
  EXPECT_TRUE(Kinematic(tt->truckTrailer));
  EXPECT_FALSE(tt->wheelColliderObject->activeSelf());
  EXPECT_LT(glm::length(tt->truckTrailer->position() - at), 1e-3f);
}
