/*
 * Drives an engine by hand in frames of 1/60 s and checks when coroutines and delayed calls
 * resume, and what ends them. Small components count their own resumptions or log lifecycle
 * events, so a test can turn a wait into a number of frames and compare. Waits on game time follow
 * the time scale, while real waits and frame waits go on without it. The scheduler's running count
 * shows whether deactivating, destroying or a scene change has really ended the steps.
 */
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

using namespace engine;

namespace {
// The lifecycle callbacks write through events without a null check, so it must be set before the
// first of them runs.
struct Stepper : Component {
  std::vector<std::string>* events = nullptr;
  void OnCreate() override { events->push_back("create"); }
  void OnEnable() override { events->push_back("enable"); }
  void Start() override { events->push_back("start"); }
  void Update() override { ++updates; }
  void OnDisable() override { events->push_back("disable"); }
  void OnDestroy() override { events->push_back("destroy"); }
  int updates = 0;
  int resumed = 0;
  // One full run adds 3 to resumed: one after the timed wait, one inside Inner and one after Inner
  // has returned.
  Task Waiter(double s) {
    co_await WaitSeconds(s);
    ++resumed;
    co_await Inner();
    ++resumed;
  }
  Task Inner() {
    co_await NextFrame();
    ++resumed;
  }
};
}  // namespace

TEST(TimedSteps, LifecycleAndWaits) {
  Engine e;
  std::vector<std::string> ev;
  e.RegisterScene("A", 0, [&](Engine& en) {
    auto* o = en.CreateObject("obj");
    auto* s = o->AddComponent<Stepper>();
    // Set after AddComponent, yet "create" is still logged: OnCreate must run only once this scene
    // function has filled in the pointer.
    s->events = &ev;
  });
  e.LoadScene(0);
  e.ApplyPendingLoad();
  ASSERT_EQ(ev, (std::vector<std::string>{"create", "enable"}));
  auto* s = e.FindObject("obj")->GetComponent<Stepper>();
  e.Frame(1.0 / 60);
  EXPECT_EQ(ev.back(), "start");
  EXPECT_EQ(s->updates, 1);
  s->StartCoroutine(s->Waiter(0.1));
  // Five frames are 0.083 s, short of the 0.1 s wait; the sixth reaches it.
  for (int i = 0; i < 5; ++i) e.Frame(1.0 / 60);
  EXPECT_EQ(s->resumed, 0);
  e.Frame(1.0 / 60);
  EXPECT_EQ(s->resumed, 1);
  // Inner's frame wait ends here and Waiter goes on within the same frame, so the count jumps from
  // 1 to 3.
  e.Frame(1.0 / 60);
  EXPECT_EQ(s->resumed, 3);
  // Time scale 0 freezes waits.
  s->StartCoroutine(s->Waiter(0.1));
  e.time().timeScale = 0;
  for (int i = 0; i < 20; ++i) e.Frame(1.0 / 60);
  EXPECT_EQ(s->resumed, 3);
  e.time().timeScale = 1;
  s->gameObject()->SetActive(false);
  EXPECT_EQ(ev.back(), "disable");
  // The second Waiter was still in its timed wait; deactivating drops it at once, with no frame in
  // between.
  EXPECT_EQ(e.scheduler().runningCount(), 0u);
  e.Destroy(s->gameObject());
  e.Frame(1.0 / 60);
  EXPECT_EQ(ev.back(), "destroy");
  EXPECT_EQ(e.FindObject("obj"), nullptr);
}

namespace {
constexpr double kDt = 1.0 / 60;

struct Waiter : Component {
  int game = 0, real = 0, frames = 0;
  Task GameWait(double s) {
    co_await WaitSeconds(s);
    ++game;
  }
  Task RealWait(double s) {
    co_await WaitRealSeconds(s);
    ++real;
  }
  // Never returns by itself, so it has to be ended from outside; until then frames equals the
  // number of frames run since it started.
  Task EveryFrame() {
    for (;;) {
      co_await NextFrame();
      ++frames;
    }
  }
};

class TimedStepsTest : public ::testing::Test {
 protected:
  Waiter* Make(const std::string& name, GameObject* parent = nullptr) {
    return e.CreateObject(name, parent)->AddComponent<Waiter>();
  }
  void Run(int frames) {
    for (int i = 0; i < frames; ++i) e.Frame(kDt);
  }
  Engine e;
};

TEST_F(TimedStepsTest, GameWaitsStandStillAtTimeScaleZeroAndRealWaitsDoNot) {
  auto* w = Make("w");
  w->StartCoroutine(w->GameWait(0.5));
  w->StartCoroutine(w->RealWait(0.5));
  w->StartCoroutine(w->EveryFrame());
  e.time().timeScale = 0;
  Run(60);
  EXPECT_EQ(w->game, 0);
  EXPECT_EQ(w->real, 1);
  EXPECT_EQ(w->frames, 60);  // frames go on
  e.time().timeScale = 1;
  // 29 frames are 0.483 s of game time. The next two pass 0.5 s with a frame to spare for rounding
  // in the summed steps.
  Run(29);
  EXPECT_EQ(w->game, 0);
  Run(2);
  EXPECT_EQ(w->game, 1);
}

TEST_F(TimedStepsTest, DeactivatingAnAncestorEndsStepsForGood) {
  auto* parent = e.CreateObject("parent");
  auto* w = Make("child", parent);
  w->StartCoroutine(w->EveryFrame());
  w->StartCoroutine(w->GameWait(0.1));
  Run(2);
  parent->SetActive(false);
  EXPECT_EQ(e.scheduler().runningCount(), 0u);
  parent->SetActive(true);
  // Half a second, well past the 0.1 s wait, so a step revived by the reactivation would show in
  // either counter.
  Run(30);
  EXPECT_EQ(w->frames, 2);
  EXPECT_EQ(w->game, 0);
  // Starting one on an inactive object does nothing (with a warning).
  parent->SetActive(false);
  LogCapture log;
  w->StartCoroutine(w->EveryFrame());
  EXPECT_EQ(e.scheduler().runningCount(), 0u);
  EXPECT_EQ(log.lines().size(), 1u);
}

TEST_F(TimedStepsTest, StepsOfPersistentObjectsSurviveSceneLoadsOthersEnd) {
  Waiter *kept = nullptr, *local = nullptr;
  e.RegisterScene("First", 0, [&](Engine& en) {
    kept = en.CreateObject("kept")->AddComponent<Waiter>();
    kept->gameObject()->DontDestroyOnLoad();
    local = en.CreateObject("local")->AddComponent<Waiter>();
  });
  e.RegisterScene("Next", 1, [](Engine&) {});
  e.LoadScene(0);
  e.ApplyPendingLoad();
  kept->StartCoroutine(kept->EveryFrame());
  kept->StartCoroutine(kept->GameWait(1.0));
  local->StartCoroutine(local->EveryFrame());
  Run(10);
  e.LoadScene(1);
  // LoadScene only asks for the load; this frame carries it out and also resumes the kept object's
  // step, hence 10 + 1 + 60 = 71 frames below.
  Run(1);
  EXPECT_EQ(e.activeSceneName(), "Next");
  EXPECT_EQ(e.scheduler().runningCount(), 2u);  // the local object's step ended with its scene
  Run(60);
  EXPECT_EQ(kept->frames, 71);
  EXPECT_EQ(kept->game, 1);
}

// Ending a step while it waits inside an awaited step frees both (the sanitizer build checks).
TEST_F(TimedStepsTest, StepsEndedInsideANestedWaitAreFreed) {
  struct Nested : Component {
    int outer = 0, inner = 0;
    Task Inner() {
      co_await WaitSeconds(1);
      ++inner;
    }
    Task Outer() {
      co_await Inner();
      ++outer;
    }
    Task StopsItself() {
      co_await NextFrame();
      // Ends the Outer step started beside it as well as the step making the call, which is still
      // executing at this point.
      StopAllCoroutines();
      co_await NextFrame();
      ++outer;  // never reached
    }
  };
  auto* n = e.CreateObject("n")->AddComponent<Nested>();
  n->StartCoroutine(n->Outer());
  n->StartCoroutine(n->Outer());
  Run(10);
  n->gameObject()->SetActive(false);
  n->gameObject()->SetActive(true);
  n->StartCoroutine(n->Outer());
  Run(10);
  e.Destroy(n->gameObject());
  Run(1);
  EXPECT_EQ(e.scheduler().runningCount(), 0u);

  auto* m = e.CreateObject("m")->AddComponent<Nested>();
  m->StartCoroutine(m->StopsItself());
  m->StartCoroutine(m->Outer());
  // Two seconds, twice Inner's wait, so an Outer that survived would have counted.
  Run(120);
  EXPECT_EQ(m->outer, 0);
  EXPECT_EQ(m->inner, 0);
  EXPECT_EQ(e.scheduler().runningCount(), 0u);
}

TEST_F(TimedStepsTest, DelayedCallsRunOnceOnGameTimeAndCancel) {
  auto* w = Make("w");
  std::vector<std::string> calls;
  w->Invoke([&] { calls.push_back("a"); }, 0.5, "a");
  w->Invoke([&] { calls.push_back("b"); }, 0.5, "b");
  w->Invoke([&] { calls.push_back("c"); }, 0.25);
  EXPECT_TRUE(w->IsInvoking("a"));
  w->CancelInvoke("b");
  EXPECT_FALSE(w->IsInvoking("b"));
  e.time().timeScale = 0;
  Run(120);
  EXPECT_TRUE(calls.empty());
  e.time().timeScale = 1;
  // 16 frames are 0.267 s, enough for "c" at 0.25 s; 15 more make 0.517 s and bring "a" in.
  Run(16);
  EXPECT_EQ(calls, (std::vector<std::string>{"c"}));
  Run(15);
  EXPECT_EQ(calls, (std::vector<std::string>{"c", "a"}));
  EXPECT_FALSE(w->IsInvoking("a"));
  Run(60);
  EXPECT_EQ(calls.size(), 2u);

  // Cancel all; and a call that schedules itself again runs once a frame at most.
  w->Invoke([&] { calls.push_back("x"); }, 0.1, "x");
  w->Invoke([&] { calls.push_back("y"); }, 0.1);
  w->CancelInvoke();
  int again = 0;
  std::function<void()> repeat = [&] {
    ++again;
    // A zero delay means the next frame, not the current one; otherwise this would loop within a
    // single frame. The lambda refers to repeat itself, which must therefore outlive the last Run.
    w->Invoke(repeat, 0);
  };
  w->Invoke(repeat, 0);
  Run(30);
  EXPECT_EQ(calls.size(), 2u);
  EXPECT_EQ(again, 30);
}

TEST_F(TimedStepsTest, DelayedCallsEndWithTheirComponent) {
  auto* w = Make("w");
  int calls = 0;
  w->Invoke([&] { ++calls; }, 0.1);
  e.Destroy(w->gameObject());
  Run(30);
  EXPECT_EQ(calls, 0);
}

}  // namespace
