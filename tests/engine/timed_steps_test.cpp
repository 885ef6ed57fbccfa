#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

using namespace engine;

namespace {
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
  for (int i = 0; i < 5; ++i) e.Frame(1.0 / 60);
  EXPECT_EQ(s->resumed, 0);
  e.Frame(1.0 / 60);
  EXPECT_EQ(s->resumed, 1);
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
  EXPECT_EQ(e.scheduler().runningCount(), 0u);
  e.Destroy(s->gameObject());
  e.Frame(1.0 / 60);
  EXPECT_EQ(ev.back(), "destroy");
  EXPECT_EQ(e.FindObject("obj"), nullptr);
}
