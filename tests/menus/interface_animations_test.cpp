/*
 * Checks the small animations of the menus: the squash of a pressed button, the attention pulses,
 * the spinner, and also the first-launch window reset. The tests build bare objects in the page
 * fixture's engine, step it by frames or seconds, and read the result from the tween list and the
 * objects' scale or angle. The last test loads the real front-end scenes and checks that their
 * buttons and spinners carry these components.
 */
#include <gtest/gtest.h>

#include "engine/random.h"
#include "engine/store.h"
#include "game/core/game_enums.h"
#include "game/menus/button_click_effect.h"
#include "game/menus/button_high_light_script.h"
#include "game/menus/full_screen_controller.h"
#include "game/menus/random_store_btns_tweener.h"
#include "game/menus/rotate_img.h"
#include "page_support/page_fixture.h"

using engine::Vec3;

namespace {

// Adds a ready-made animated button whose clicks are counted apart from its animation.
class AnimationTest : public pagetest::PageTest {
 protected:
  // The handler only counts, so a test can tell a click that went through from an animation that
  // started.
  engine::GameObject* MakeButton(const char* name) {
    auto* o = e.CreateObject(name);
    o->AddComponent<engine::Image>();
    o->AddComponent<engine::Button>()->Bind(std::string("Test.") + name, [this] { ++clicks; });
    o->AddComponent<game::ButtonClickEffect>();
    return o;
  }
  int clicks = 0;
};

TEST_F(AnimationTest, PressEffectDoesNotRestartWhileRunning) {
  auto* b = MakeButton("Btn");
  // One frame lets the new components start before the first press.
  Frames(1);
  auto* btn = b->GetComponent<engine::Button>();
  btn->Press();
  EXPECT_EQ(e.tweens().count(), 1u);
  // Three frames are 0.05 s, so the squash is caught midway; it changes the height and leaves the
  // width alone.
  Frames(3);
  EXPECT_NE(b->localScale().y, 1.0f) << "squashing";
  EXPECT_FLOAT_EQ(b->localScale().x, 1.0f);
  btn->Press();
  btn->Press();
  // The two extra presses add no tween, because a second squash begun on a half-squashed button
  // could settle at the wrong size.
  EXPECT_EQ(e.tweens().count(), 1u);
  EXPECT_EQ(clicks, 3) << "the click itself still goes through";
  Run(0.3);
  EXPECT_EQ(b->localScale(), Vec3(1));
  btn->Press();
  EXPECT_EQ(e.tweens().count(), 1u) << "a new press once the first has settled";
}

TEST_F(AnimationTest, PressEffectSkipsAnImageThatTakesNoHits) {
  auto* b = MakeButton("Btn");
  // The click is still sent, but the effect looks at the image and starts no tween when it takes
  // no hits.
  b->GetComponent<engine::Image>()->raycastTarget = false;
  Frames(1);
  b->GetComponent<engine::Button>()->Press();
  EXPECT_EQ(e.tweens().count(), 0u);
}

TEST_F(AnimationTest, AttentionPulseOnlyForAnElementAtItsNaturalSize) {
  auto* plain = e.CreateObject("Plain");
  plain->AddComponent<game::ButtonHighLightScript>();
  auto* scaled = e.CreateObject("Scaled");
  scaled->AddComponent<game::ButtonHighLightScript>();
  Frames(1);
  // Shrunk only after the first frame, and still it does not pulse: the size is judged when the
  // two-second delay ends, not at the start.
  scaled->SetLocalScale(Vec3(0.5f));
  // With the first frame this is just under two seconds; the next 0.2 s passes the mark.
  Run(1.9);
  EXPECT_FALSE(e.tweens().IsTweening(plain));
  Run(0.2);
  EXPECT_TRUE(e.tweens().IsTweening(plain));
  EXPECT_FALSE(e.tweens().IsTweening(scaled));
  Run(3);
  EXPECT_TRUE(e.tweens().IsTweening(plain)) << "loops for ever";
}

TEST_F(AnimationTest, GroupPulseAnimatesExactlyOneElement) {
  engine::Random::Seed(7);
  for (int n : {1, 3}) {
    auto* group = e.CreateObject("Group");
    // Kept inactive while the list and settings are filled in, so that activation finds them
    // complete.
    group->SetActive(false);
    auto* t = group->AddComponent<game::RandomStoreBtnsTweener>();
    for (int i = 0; i < n; ++i) t->obj.push_back(e.CreateObject("E" + std::to_string(i), group));
    t->scalVal = 1.2f;
    t->timeToScale = 0.5f;
    t->looptype = engine::LoopType::PingPong;
    group->SetActive(true);
    Frames(1);
    int moving = 0;
    // IsTweening adds 1 for a moving element, so the sum is the number in motion.
    for (auto* o : t->obj) moving += e.tweens().IsTweening(o);
    EXPECT_EQ(moving, 1) << n << " elements";
    EXPECT_TRUE(e.tweens().IsTweening(t->picked));
    // Half a second is one leg of the ping-pong, so the sample falls at the peak, within about a
    // frame of 1.2.
    Run(0.5);
    EXPECT_NEAR(t->picked->localScale().x, 1.2f, 0.03f);
    e.Destroy(group);
    Frames(1);
  }
}

TEST_F(AnimationTest, SpinnerTurnsOnlyWhileEnabled) {
  auto* o = e.CreateObject("Spinner");
  auto* spin = o->AddComponent<game::rotateImg>();
  Frames(30);  // 0.5 s at 250 degrees a second
  EXPECT_NEAR(o->localEulerAngles().z, 125, 0.5);
  // Deactivating clears the rotate flag, and activating sets it again. The angle is kept: 125
  // degrees before the pause, then six frames, or 0.1 s, add 25 and give 150.
  o->SetActive(false);
  EXPECT_FALSE(spin->rotate);
  Frames(30);
  o->SetActive(true);
  EXPECT_NEAR(o->localEulerAngles().z, 125, 0.5);
  Frames(6);
  EXPECT_NEAR(o->localEulerAngles().z, 150, 0.5);
}

// The desktop keeps the player's window: the first launch's reset forces neither mode (it used to
// leave full screen and force it a second later) and only records that it ran.
TEST_F(AnimationTest, FirstLaunchResetLeavesThePlayersWindowAlone) {
  for (bool full : {false, true}) {
    // The stored flag marks the reset as done, so it is deleted to make both rounds a first
    // launch.
    engine::Prefs::DeleteKey(game::keys::kEnableFullScreen);
    e.app().SetFullScreen(full);
    e.CreateObject("FullScreen")->AddComponent<game::FullScreenController>();
    Run(0.5);
    EXPECT_EQ(e.app().fullScreen(), full);
    // The flag is still unset after half a second and is written by 1.1 s, so the record comes
    // with the delayed step.
    EXPECT_EQ(engine::Prefs::GetInt(game::keys::kEnableFullScreen, 0), 0);
    Run(0.6);
    EXPECT_EQ(e.app().fullScreen(), full);
    EXPECT_EQ(engine::Prefs::GetInt(game::keys::kEnableFullScreen, 0), 1);
  }
}

TEST_F(AnimationTest, EveryFrontEndButtonHasThePressEffect) {
  for (const char* scene : {"0_MenuScene", "0_LevelSelection", "0_Upgrade", "0_LevelComplete", "0_LevelFail"}) {
    Load(scene);
    int buttons = 0;
    e.ForEachObject([&](engine::GameObject* o) {
      if (!o->GetComponent<engine::Button>()) return;
      ++buttons;
      EXPECT_NE(o->GetComponent<game::ButtonClickEffect>(), nullptr) << scene << " " << o->Path();
      // The press effect consults the button's image, so a button needs both.
      EXPECT_NE(o->GetComponent<engine::Image>(), nullptr) << scene << " " << o->Path();
    });
    // Without this a scene with no buttons would pass the loop unchecked.
    EXPECT_GT(buttons, 0) << scene;
    auto* spinner = Obj("Canvas/LoadingPage/Spinner");
    EXPECT_NE(spinner->GetComponent<game::rotateImg>(), nullptr) << scene;
  }
}

}  // namespace
