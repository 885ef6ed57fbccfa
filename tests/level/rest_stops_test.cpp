// The restaurant, hotel and police-check pages.
#include <gtest/gtest.h>

#include <set>

#include "engine/random.h"
#include "game/level/hotel_manager.h"
#include "game/level/police_check_manager.h"
#include "game/level/restaurant_manager.h"
#include "play_fixture.h"

using leveltest::PlayScene;

// A full visit: opening prices the meal, taking the food starts the bar, a full bar brings up the
// close button, and closing puts the prompt and the bar back.
TEST(RestStops, RestaurantPriceFillAndClose) {
  PlayScene s(2);
  auto* page = s.gm()->restaurantObj;
  auto* r = page->GetComponent<game::RestaurantManager>();
  // A table of one entry fixes the price whichever entry is picked. It is set before the page is
  // shown because showing the page is what picks the price.
  r->foodCost = {20};
  page->SetActive(true);
  EXPECT_EQ(game::RestaurantManager::instance, r);
  EXPECT_EQ(r->foodCosttext->text, "$20");
  ASSERT_TRUE(s.Press("RestaurantManager.TakeFoodBtnClicked"));
  EXPECT_FALSE(r->foodPromptObj->activeSelf());
  EXPECT_TRUE(r->EatingFoodObj->activeSelf());
  // 666 frames are 11.1 s and leave the bar just short; two more take it over. That is a fill of
  // about 0.15 a frame, so 100 needs about 667 frames.
  s.Frames(666);
  EXPECT_FALSE(r->CloseBtn->activeSelf()) << "not before the bar is full";
  s.Frames(2);
  EXPECT_FLOAT_EQ(r->foodFillBar->value(), 100);
  EXPECT_TRUE(r->CloseBtn->activeSelf());
  EXPECT_FALSE(r->isEating);
  ASSERT_TRUE(s.Press("RestaurantManager.CloseBtnClicked"));
  EXPECT_FALSE(page->activeSelf());
  EXPECT_TRUE(r->foodPromptObj->activeSelf());
  EXPECT_FLOAT_EQ(r->foodFillBar->value(), 0);
  // The close button stays from the last visit.
  page->SetActive(true);
  ASSERT_TRUE(s.Press("RestaurantManager.TakeFoodBtnClicked"));
  EXPECT_TRUE(r->CloseBtn->activeSelf());
}

TEST(RestStops, EachShowingPicksAPriceFromTheTable) {
  PlayScene s(3);
  // The fixed seed gives the same twenty picks on each run, so the check for more than one price
  // below cannot fail by chance.
  engine::Random::Seed(7);
  auto* page = s.gm()->HotelObj;
  auto* h = page->GetComponent<game::HotelManager>();
  h->hotelRoomCost = {40, 55, 70, 90};
  std::set<std::string> seen;
  for (int i = 0; i < 20; ++i) {
    page->SetActive(true);
    seen.insert(h->HotelRoomCosttext->text);
    // Cancel hides the page, which makes the next SetActive(true) a real showing that picks again.
    ASSERT_TRUE(s.Press("HotelManager.CancelBtnClicked"));
    EXPECT_FALSE(page->activeSelf());
  }
  EXPECT_GT(seen.size(), 1u);
  for (auto& p : seen) EXPECT_TRUE(p == "$40" || p == "$55" || p == "$70" || p == "$90") << p;
}

TEST(RestStops, HotelFillsIn667Frames) {
  PlayScene s(3);
  auto* page = s.gm()->HotelObj;
  auto* h = page->GetComponent<game::HotelManager>();
  page->SetActive(true);
  ASSERT_TRUE(s.Press("HotelManager.TakeSleepBtnClicked"));
  int frames = 0;
  // The cap of 1000 frames turns a bar that does not fill into a failed count instead of an
  // endless loop.
  while (h->isSleeping && frames < 1000) {
    s.Frames(1);
    ++frames;
  }
  EXPECT_NEAR(frames, 667, 1);
  ASSERT_TRUE(s.Press("HotelManager.CloseBtnClicked"));
  EXPECT_FALSE(page->activeSelf());
}

TEST(RestStops, PoliceCheckCannotBeLeftBeforeItsBarIsFull) {
  PlayScene s(2);
  auto* page = s.gm()->policeCheckingObj;
  auto* p = page->GetComponent<game::PoliceCheckManager>();
  page->SetActive(true);
  // Five frames are 0.083 s, still inside the 0.1 s wait; two more make 0.117 s and pass it.
  s.Frames(5);
  EXPECT_FALSE(p->isPoliceChecking) << "the check starts after 0.1 s";
  s.Frames(2);
  EXPECT_TRUE(p->isPoliceChecking);
  // Press finds only active, interactable buttons, so false here means that the player has nothing
  // to click yet.
  EXPECT_FALSE(s.Press("PoliceCheckManager.ContinueBtnClicked"));
  // Counted from the opening, the button is still hidden at frame 405 and shown by frame 408,
  // about 6.8 s in.
  s.Frames(398);
  EXPECT_FALSE(p->continueBtn->activeSelf());
  s.Frames(3);
  EXPECT_TRUE(p->continueBtn->activeSelf());
  ASSERT_TRUE(s.Press("PoliceCheckManager.ContinueBtnClicked"));
  EXPECT_FALSE(page->activeSelf());
  // Leaving hides the button and empties the bar, so a later check has to fill it again.
  EXPECT_FALSE(p->continueBtn->activeSelf());
  EXPECT_FLOAT_EQ(p->policeCheckFillBar->value(), 0);
}
