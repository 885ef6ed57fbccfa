// Tweens: eases, time bases, slide-ins, loops and their end with the object.
#include <gtest/gtest.h>

#include "engine/engine.h"

using namespace engine;

namespace {
// Sixty of these steps make one second, so Run(30) is half a second. The step has no exact binary
// form, so several tests run a frame or more past a tween's end before they expect exact final
// values.
constexpr double kDt = 1.0 / 60;

class TweenTest : public ::testing::Test {
 protected:
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) e.Frame(kDt);
  }
  // Must stay declared before the object below, whose initializer uses it: members are initialized
  // in the order of their declaration.
  Engine e;
  GameObject* o = e.CreateObject("o");
};

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOneExceptPunch) {
  struct Case {
    const char* name;
    float atEnd;
  };
  // Punch is a swing around the starting value, so it ends at 0 where the others arrive at 1.
  const Case cases[] = {{"linear", 1}, {"easeInOutBack", 1}, {"easeOutBack", 1}, {"spring", 1}, {"punch", 0}, {"", 1}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    Ease ease = EaseByName(c.name);
    EXPECT_NEAR(Evaluate(ease, 0), 0, 1e-5);
    EXPECT_NEAR(Evaluate(ease, 1), c.atEnd, 1e-5);
    // Out-of-range fractions are held at the ends.
    EXPECT_NEAR(Evaluate(ease, -0.5f), 0, 1e-5);
    EXPECT_NEAR(Evaluate(ease, 2), c.atEnd, 1e-5);
    // Between the ends only finite values are asked for, because some eases rightly go past 1 on
    // their way.
    for (float t = 0; t <= 1; t += 0.01f) EXPECT_TRUE(std::isfinite(Evaluate(ease, t)));
  }
  EXPECT_EQ(EaseByName("unknown"), Ease::Default);
  EXPECT_GT(Evaluate(Ease::EaseOutBack, 0.7f), 1.0f);  // the overshoot that names it
  EXPECT_GT(std::abs(Evaluate(Ease::Punch, 0.1f)), 0.2f);
}

TEST_F(TweenTest, RealTimeTweensRunAtTimeScaleZeroGameTimeOnesWait) {
  auto* other = e.CreateObject("other");
  e.tweens().MoveLocal(o, Vec3(10, 0, 0), 1).SetEase(Ease::Linear).SetIgnoreTimeScale();
  e.tweens().MoveLocal(other, Vec3(10, 0, 0), 1).SetEase(Ease::Linear);
  e.time().timeScale = 0;
  // Thirty frames are 0.5 s of real time, half of the 1 s tween, hence 5 of 10. The next 31 go one
  // frame past the end, while the game-time tween is still alive at its start.
  Run(30);
  EXPECT_NEAR(o->localPosition().x, 5, 0.01);
  EXPECT_EQ(other->localPosition().x, 0);
  Run(31);
  EXPECT_EQ(o->localPosition().x, 10);
  EXPECT_FALSE(e.tweens().IsTweening(o));
  EXPECT_TRUE(e.tweens().IsTweening(other));
}

TEST_F(TweenTest, SlideInStartsAtTheGivenXAndEndsOnItsScenePosition) {
  o->SetLocalPosition(Vec3(120, 40, 0));
  int done = 0;
  e.tweens().MoveLocalXFrom(o, -1500, 1).SetEase(Ease::EaseInOutBack).SetDelay(0.5f).OnComplete([&] { ++done; });
  // The starting x applies at once, before any frame has run, so the object is never shown at its
  // resting place first. The other axes keep their scene values.
  EXPECT_EQ(o->localPosition(), Vec3(-1500, 40, 0));
  Run(29);
  EXPECT_EQ(o->localPosition(), Vec3(-1500, 40, 0));  // waits out its delay where it starts
  // The delay and the tween take 0.5 + 1 = 1.5 s, or 90 frames, and 29 + 62 = 91 is just past
  // that.
  Run(62);
  EXPECT_EQ(o->localPosition(), Vec3(120, 40, 0));
  EXPECT_EQ(done, 1);
  Run(10);
  EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, ScaleFromAndPunchSettleOnTheScale) {
  o->SetLocalScale(Vec3(2));
  e.tweens().ScaleFrom(o, Vec3(0), 0.5f).SetEase(Ease::Spring);
  // The scale already reads 0 here, so the tween must have taken its target of 2 before
  // overwriting it.
  EXPECT_EQ(o->localScale(), Vec3(0));
  Run(31);
  EXPECT_EQ(o->localScale(), Vec3(2));
  e.tweens().PunchScale(o, Vec3(0.5f), 0.5f);
  Run(5);
  EXPECT_NE(o->localScale(), Vec3(2));
  Run(30);
  EXPECT_EQ(o->localScale(), Vec3(2));
}

TEST_F(TweenTest, PingPongGoesThereAndBackForItsCount) {
  std::vector<float> seen;
  // Each count is one way, not a round trip: four legs of 0.5 s take 120 frames, at 10 after 30
  // frames, at 0 after 60 and at 0 again at the end.
  e.tweens().Value(o, 0, 10, 0.5f).SetEase(Ease::Linear).SetLoop(LoopType::PingPong, 4).OnUpdate([&](float v) {
    seen.push_back(v);
  });
  Run(30);
  EXPECT_NEAR(seen.back(), 10, 1e-3);
  Run(30);
  EXPECT_NEAR(seen.back(), 0, 1e-3);
  Run(60);
  EXPECT_NEAR(seen.back(), 0, 1e-3);
  EXPECT_FALSE(e.tweens().IsTweening(o));
  for (float v : seen) EXPECT_TRUE(v >= -1e-3f && v <= 10 + 1e-3f);
  size_t n = seen.size();
  Run(10);
  EXPECT_EQ(seen.size(), n);

  // Loop restarts from the start; endless until stopped.
  seen.clear();
  e.tweens().Value(o, 0, 10, 0.5f).SetEase(Ease::Linear).SetLoop(LoopType::Loop).OnUpdate([&](float v) {
    seen.push_back(v);
  });
  Run(45);
  // 45 frames are 0.75 s, one and a half passes, so the value is back near 5 after restarting from
  // 0.
  EXPECT_LT(seen.back(), 6);
  EXPECT_TRUE(e.tweens().IsTweening(o));
  e.tweens().Cancel(o);
  EXPECT_FALSE(e.tweens().IsTweening(o));
  n = seen.size();
  Run(10);
  EXPECT_EQ(seen.size(), n);
}

TEST_F(TweenTest, RotationTakesTheShortWayAndEndsInRange) {
  o->SetLocalEulerAngles(Vec3(0, 350, 0));
  e.tweens().RotateLocal(o, Vec3(0, 10, 0), 0.5f).SetEase(Ease::Linear);
  Run(15);
  float mid = o->localEulerAngles().y;
  // From 350 to 10 the short way is +20 degrees, so halfway lies at 0, where rounding may read as
  // just under 360. The long way round would be near 180.
  EXPECT_TRUE(mid > 355 || mid < 5) << mid;
  Run(20);
  EXPECT_NEAR(o->localEulerAngles().y, 10, 1e-3);
}

// Finished tweens are kept for reuse: a new one must not inherit anything of the one before it.
TEST_F(TweenTest, ATweenStartedAfterAFinishedOneStartsFresh) {
  int oldCalls = 0;
  // Each option set here would show in the next tween if it leaked: the delay would hold it still,
  // the axis mask would freeze x, and the old callbacks would raise oldCalls. It is cancelled
  // before any frame runs, so those callbacks have no reason to fire.
  e.tweens()
      .MoveLocal(o, Vec3(9, 9, 9), 0.2f)
      .SetAxes(false, true, false)
      .SetDelay(5)
      .SetIgnoreTimeScale()
      .SetEase(Ease::Punch)
      .SetLoop(LoopType::PingPong)
      .OnUpdate([&](float) { ++oldCalls; })
      .OnComplete([&] { ++oldCalls; });
  e.tweens().Cancel(o);
  Run(1);
  int done = 0;
  e.tweens().MoveLocal(o, Vec3(6, 3, 0), 0.5f).SetEase(Ease::Linear).OnComplete([&] { ++done; });
  Run(15);
  EXPECT_NEAR(o->localPosition().x, 3, 1e-3);
  EXPECT_NEAR(o->localPosition().y, 1.5f, 1e-3);
  Run(30);
  EXPECT_EQ(o->localPosition(), Vec3(6, 3, 0));
  EXPECT_EQ(done, 1);
  EXPECT_EQ(oldCalls, 0);
  EXPECT_FALSE(e.tweens().IsTweening(o));
}

TEST(TweenScenes, TweensOfPersistentObjectsSurviveALoad) {
  Engine e;
  GameObject *kept = nullptr, *local = nullptr;
  e.RegisterScene("A", 0, [&](Engine& en) {
    kept = en.CreateObject("kept");
    kept->DontDestroyOnLoad();
    local = en.CreateObject("local");
  });
  e.RegisterScene("B", 1, [](Engine&) {});
  e.LoadScene(0);
  // The scene function fills in both pointers, so the load has to be carried out before the tweens
  // below can use them. The second load is left to the frames that follow.
  e.ApplyPendingLoad();
  e.tweens().MoveLocal(kept, Vec3(6, 0, 0), 1).SetEase(Ease::Linear);
  e.tweens().MoveLocal(local, Vec3(6, 0, 0), 1);
  e.Frame(kDt);
  e.LoadScene(1);
  for (int i = 0; i < 61; ++i) e.Frame(kDt);
  EXPECT_EQ(kept->localPosition().x, 6);
  EXPECT_EQ(e.tweens().count(), 0u);
}

TEST_F(TweenTest, TweensEndWithTheirObject) {
  bool completed = false;
  e.tweens().Move(o, Vec3(1, 2, 3), 1).OnComplete([&] { completed = true; });
  Run(5);
  e.Destroy(o);
  // 120 frames are twice the tween's length, so a tween that outlived its object would have
  // completed by now.
  Run(120);
  EXPECT_FALSE(completed);
  EXPECT_EQ(e.tweens().count(), 0u);
}

}  // namespace
