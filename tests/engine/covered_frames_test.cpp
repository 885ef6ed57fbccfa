// Covered frames: while a cover (a full-screen advertisement) is open the game under it stands still
// and only the cover's own components step; the game goes on from the same frame when it closes.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/tween.h"

using namespace engine;

namespace {

// Steps an engine by hand at 60 frames a second and compares hook counts and clocks around a
// cover's life. SetUp loads scene A and runs two frames, so its Counter has started before a test
// begins; OpenCover puts another Counter on a cover root. Time moves only through Frame calls,
// which makes exact counts possible.
constexpr double kDt = 1.0 / 60;

struct Counter : Component {
  int starts = 0, updates = 0, lateUpdates = 0, fixedUpdates = 0, resumed = 0, invoked = 0;
  void Start() override { ++starts; }
  void Update() override { ++updates; }
  void LateUpdate() override { ++lateUpdates; }
  void FixedUpdate() override { ++fixedUpdates; }
  // The count goes up only once the wait is over, so zero means the coroutine is still suspended.
  Task WaitReal(double s) {
    co_await WaitRealSeconds(s);
    ++resumed;
  }
};

class CoveredFrames : public ::testing::Test {
 protected:
  void SetUp() override {
    e.RegisterScene("A", 0, [](Engine& en) { en.CreateObject("game")->AddComponent<Counter>(); });
    e.RegisterScene("B", 1, [](Engine& en) { en.CreateObject("next"); });
    e.LoadScene(0);
    // LoadScene only queues the load; without this call the lookup on the next line would find no
    // object.
    e.ApplyPendingLoad();
    game = e.FindObject("game")->GetComponent<Counter>();
    Frames(2);
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) e.Frame(kDt);
  }
  Counter* OpenCover() {
    auto* root = e.CreateObject("Cover");
    // Keeps the cover out of the active scene, so a scene load does not destroy it.
    root->DontDestroyOnLoad();
    e.AddCover(root);
    return root->AddComponent<Counter>();
  }
  Engine e;
  Counter* game = nullptr;
};

TEST_F(CoveredFrames, TheGameStandsStillWhileTheCoverStepsOnRealTime) {
  auto* body = e.CreateObject("body");
  body->AddComponent<Rigidbody>();
  body->AddComponent<BoxCollider>();
  // Both this wait and the delayed call below are due after 0.5 s, well inside the 1 s the cover
  // stays open, so either would show if its clock ran.
  game->StartCoroutine(game->WaitReal(0.5));
  game->Invoke([this] { ++game->invoked; }, 0.5);
  auto* moved = e.CreateObject("moved");
  // Ignoring the time scale must not let a tween run on under a cover.
  e.tweens().MoveLocalX(moved, 100, 1).SetIgnoreTimeScale();
  auto* late = e.CreateObject("late")->AddComponent<Counter>();  // created now, starts next frame
  Counter* cover = OpenCover();

  // A copy, not a reference, so it keeps the values from before the covered frames.
  const TimeState before = e.time();
  const Vec3 bodyAt = body->position();
  const int updates = game->updates, lates = game->lateUpdates, fixeds = game->fixedUpdates;
  const float x = moved->localPosition().x;
  Frames(60);
  EXPECT_EQ(cover->starts, 1);
  EXPECT_EQ(cover->updates, 60);
  EXPECT_EQ(cover->lateUpdates, 60);
  EXPECT_EQ(game->updates, updates);
  EXPECT_EQ(game->lateUpdates, lates);
  EXPECT_EQ(game->fixedUpdates, fixeds);
  EXPECT_EQ(late->starts, 0);
  EXPECT_EQ(game->resumed + game->invoked, 0) << "timed steps and delayed calls wait, real-time ones too";
  EXPECT_EQ(moved->localPosition().x, x);
  EXPECT_EQ(body->position(), bodyAt) << "physics stands still";
  EXPECT_EQ(e.time().time, before.time);
  // Real time is frozen along with game time; only the wall clock and the covered time gain the 60
  // / 60 = 1 s.
  EXPECT_EQ(e.time().realTime, before.realTime);
  EXPECT_NEAR(e.time().wallTime, before.wallTime + 1, 1e-9);
  EXPECT_NEAR(e.time().coveredTime, 1, 1e-9);
  EXPECT_EQ(e.time().frameCount, before.frameCount + 60);

  e.Destroy(cover->gameObject());
  Frames(1);  // the close's frame: the cover is freed at its end
  EXPECT_FALSE(e.covered());
  Frames(1);
  EXPECT_EQ(game->updates, updates + 1) << "the game goes on from the frame it stood at";
  EXPECT_EQ(late->starts, 1);
  EXPECT_NEAR(e.time().time, before.time + kDt, 1e-9);
  // With the frame above this makes 31 uncovered frames, about 0.517 s, just past the 0.5 s both
  // waits need.
  Frames(30);
  EXPECT_EQ(game->resumed, 1);
  EXPECT_EQ(game->invoked, 1);
  EXPECT_GT(moved->localPosition().x, x);
}

TEST_F(CoveredFrames, ALoadAskedForUnderACoverWaitsForItToClose) {
  Counter* cover = OpenCover();
  Frames(1);
  e.LoadScene(1);
  Frames(5);
  EXPECT_EQ(e.activeSceneName(), "A");
  // Hiding lifts the cover at once, with no frame in between, whereas Destroy takes effect at the
  // end of a frame.
  cover->gameObject()->SetActive(false);  // a hidden cover covers nothing
  EXPECT_FALSE(e.covered());
  // The load kept pending through the five covered frames is carried out by this first uncovered
  // one.
  Frames(1);
  EXPECT_EQ(e.activeSceneName(), "B");
}

}  // namespace
