// Component lifecycle and scenes: when hooks run, which objects get steps, scene loads and lookups.
#include <gtest/gtest.h>

#include "engine/engine.h"
#include "engine/log.h"

using namespace engine;

namespace {

constexpr double kDt = 1.0 / 60;

// Records every hook with its object's name, in one shared journal.
struct Recorder : Component {
  explicit Recorder(std::vector<std::string>* j = nullptr) : journal(j) {}
  std::vector<std::string>* journal;
  std::function<void(Recorder*)> onUpdate;
  int updates = 0, lateUpdates = 0, fixedUpdates = 0;
  void Note(const char* what) {
    if (journal) journal->push_back(gameObject()->name + "." + what);
  }
  void OnCreate() override { Note("create"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override {
    ++updates;
    Note("update");
    if (onUpdate) onUpdate(this);
  }
  void LateUpdate() override { ++lateUpdates; }
  void FixedUpdate() override { ++fixedUpdates; }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};

// A controller with the static-instance rule; each one made gets the next serial number (the
// allocator may hand a freed controller's address to the next one, so addresses tell them apart not).
struct Controller : Component {
  static Controller* instance;
  static int made;
  int serial = ++made;
  void OnCreate() override { instance = this; }
  void OnDestroy() override {
    if (instance == this) instance = nullptr;
  }
};
Controller* Controller::instance = nullptr;
int Controller::made = 0;

class LifecycleTest : public ::testing::Test {
 protected:
  Recorder* Add(const std::string& name, GameObject* parent = nullptr) {
    return e.CreateObject(name, parent)->AddComponent<Recorder>(&journal);
  }
  void Load(int i) {
    e.LoadScene(i);
    e.ApplyPendingLoad();
  }
  std::vector<std::string> journal;  // outlives the engine, whose teardown still reports
  Engine e;
};

TEST_F(LifecycleTest, StartRunsOnceBeforeTheFirstStep) {
  auto* r = Add("a");
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable"}));
  e.Frame(kDt);
  e.Frame(kDt);
  EXPECT_EQ(journal, (std::vector<std::string>{"a.create", "a.enable", "a.start", "a.update", "a.update"}));
  // Re-enabling runs the enabled hook again but never a second start.
  r->gameObject()->SetActive(false);
  r->gameObject()->SetActive(true);
  e.Frame(kDt);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.start"), 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "a.enable"), 2);
}

TEST_F(LifecycleTest, InactiveObjectsAndDisabledComponentsGetNoSteps) {
  auto* parentOff = Add("parentOff");
  auto* child = Add("child", parentOff->gameObject());
  parentOff->gameObject()->SetActive(false);
  auto* off = Add("off");
  off->SetEnabled(false);
  // Built inactive: never even created until it is switched on.
  auto* holder = e.CreateObject("holder");
  holder->SetActive(false);
  auto* later = holder->AddComponent<Recorder>(&journal);
  for (int i = 0; i < 130; ++i) e.Frame(kDt);  // crosses fixed steps too
  for (Recorder* r : {parentOff, child, off, later}) {
    SCOPED_TRACE(r->gameObject()->name);
    EXPECT_EQ(r->updates + r->lateUpdates + r->fixedUpdates, 0);
  }
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "holder.create"), 0);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "off.start"), 0);

  holder->SetActive(true);
  off->SetEnabled(true);
  e.Frame(kDt);
  EXPECT_EQ(later->updates, 1);
  EXPECT_EQ(off->updates, 1);
  EXPECT_EQ(std::count(journal.begin(), journal.end(), "holder.create"), 1);
}

// The engine leaves classes without per-frame hooks off its lists; a hook declared in any base class
// between Component and the final class still counts.
TEST_F(LifecycleTest, HooksInheritedFromABaseClassRunAndMissingOnesAreSkipped) {
  struct Inherits : Recorder {
    using Recorder::Recorder;
  };
  struct FixedOnly : Component {
    int fixed = 0;
    void FixedUpdate() override { ++fixed; }
  };
  auto* inherits = e.CreateObject("inherits")->AddComponent<Inherits>(&journal);
  auto* holder = e.CreateObject("holder");
  holder->SetActive(false);  // switched on later: its lists were chosen when it was added
  auto* fixedOnly = holder->AddComponent<FixedOnly>();
  for (int i = 0; i < 3; ++i) e.Frame(kDt);
  holder->SetActive(true);
  for (int i = 0; i < 3; ++i) e.Frame(kDt);
  EXPECT_EQ(inherits->updates, 6);
  EXPECT_EQ(inherits->lateUpdates, 6);
  EXPECT_EQ(inherits->fixedUpdates, 5);  // the first frame's fixed step comes before its start
  EXPECT_EQ(fixedOnly->fixed, 2);  // started on its first frame on, stepped from the next
}

TEST_F(LifecycleTest, ObjectsCreatedDuringAFrameStartOnTheNext) {
  auto* spawner = Add("spawner");
  Recorder* spawned = nullptr;
  spawner->onUpdate = [&](Recorder*) {
    if (!spawned) spawned = Add("spawned");
  };
  e.Frame(kDt);
  ASSERT_NE(spawned, nullptr);
  EXPECT_EQ(spawned->updates, 0);
  EXPECT_EQ(spawned->lateUpdates, 0);
  e.Frame(kDt);
  EXPECT_EQ(spawned->updates, 1);
  auto start = std::find(journal.begin(), journal.end(), "spawned.start");
  auto update = std::find(journal.begin(), journal.end(), "spawned.update");
  EXPECT_LT(start, update);
}

TEST_F(LifecycleTest, DestroyRunsHooksAtTheEndOfTheFrame) {
  auto* parent = Add("p");
  Add("c", parent->gameObject());
  e.Frame(kDt);
  journal.clear();
  parent->onUpdate = [&](Recorder* self) { e.Destroy(self->gameObject()); };
  e.Frame(kDt);
  // Still stepped in the frame it was destroyed in, then disabled before destroyed, children too.
  EXPECT_EQ(journal, (std::vector<std::string>{"p.update", "c.update", "p.disable", "c.disable", "p.destroy", "c.destroy"}));
  EXPECT_EQ(e.FindObject("p"), nullptr);
  EXPECT_EQ(e.FindObject("c"), nullptr);
}

TEST_F(LifecycleTest, StaticInstanceIsClearedOnDestroyAndTakenByTheNextScene) {
  e.RegisterScene("A", 0, [](Engine& en) { en.CreateObject("ctl")->AddComponent<Controller>(); });
  e.RegisterScene("B", 1, [](Engine& en) { en.CreateObject("other"); });
  Load(0);
  ASSERT_NE(Controller::instance, nullptr);
  const int first = Controller::instance->serial;
  Load(0);  // the same scene again: the new one's instance, not null
  ASSERT_NE(Controller::instance, nullptr);
  EXPECT_NE(Controller::instance->serial, first);
  EXPECT_EQ(Controller::instance->gameObject(), e.FindObject("ctl")) << "the instance is the live scene's";
  Load(1);
  EXPECT_EQ(Controller::instance, nullptr);
  Load(0);
  e.Destroy(Controller::instance->gameObject());
  e.Frame(kDt);
  EXPECT_EQ(Controller::instance, nullptr);
}

TEST_F(LifecycleTest, TwoLoadsInOneFrameMakeOneLoadOfTheSecond) {
  int builtA = 0, builtB = 0, builtC = 0;
  std::vector<std::string> loaded;
  e.RegisterScene("A", 0, [&](Engine& en) { ++builtA; en.CreateObject("a"); });
  e.RegisterScene("B", 1, [&](Engine& en) { ++builtB; en.CreateObject("b"); });
  e.RegisterScene("C", 2, [&](Engine& en) { ++builtC; en.CreateObject("c"); });
  e.AddSceneLoadedListener([&](const std::string& n) { loaded.push_back(n); });
  Load(0);
  auto* r = Add("asker");
  r->onUpdate = [&](Recorder*) {
    e.LoadScene("B");
    e.LoadScene(2);
    EXPECT_EQ(e.activeSceneName(), "A");  // nothing happens until the end of the frame
  };
  e.Frame(kDt);
  EXPECT_EQ(builtB, 0);
  EXPECT_EQ(builtC, 1);
  EXPECT_EQ(loaded, (std::vector<std::string>{"A", "C"}));
  EXPECT_EQ(e.activeSceneName(), "C");
  EXPECT_EQ(e.activeSceneIndex(), 2);
  EXPECT_EQ(e.FindObject("a"), nullptr);
  EXPECT_EQ(e.FindObject("asker"), nullptr);
  e.Frame(kDt);
  EXPECT_EQ(builtC, 1);
  // An unknown name is refused with a log line and leaves nothing pending.
  LogCapture log;
  e.LoadScene("Nowhere");
  EXPECT_FALSE(e.loadPending());
  EXPECT_EQ(log.Count("Nowhere"), 1);
}

TEST_F(LifecycleTest, PersistentObjectsSurviveLoadsAndSceneObjectsDoNot) {
  e.RegisterScene("First", 0, [&](Engine& en) {
    auto* keep = en.CreateObject("keeper");
    en.CreateObject("keptChild", keep);
    keep->DontDestroyOnLoad();
    en.CreateObject("local");
  });
  e.RegisterScene("Menu", 1, [](Engine&) {});
  Load(0);
  Load(1);
  Load(1);
  EXPECT_NE(e.FindObject("keeper/keptChild"), nullptr);
  EXPECT_TRUE(e.FindObject("keeper")->persistent());
  EXPECT_EQ(e.FindObject("local"), nullptr);
}

TEST_F(LifecycleTest, FindObjectByPathAndByUniqueName) {
  auto* canvas = e.CreateObject("Canvas");
  auto* menu = e.CreateObject("Menu", canvas);
  auto* play = e.CreateObject("PlayBtn", menu);
  auto* other = e.CreateObject("Other", canvas);
  auto* dup = e.CreateObject("PlayBtn", other);
  auto* hidden = e.CreateObject("Hidden", canvas);
  hidden->SetActive(false);
  // A second root of the same name: the path search goes on to it.
  auto* canvas2 = e.CreateObject("Canvas");
  auto* only2 = e.CreateObject("OnlyHere", canvas2);
  only2->DontDestroyOnLoad();  // now a persistent root of its own

  struct Case {
    const char* query;
    GameObject* want;
    bool ambiguous;
  };
  const Case cases[] = {
      {"Canvas/Menu/PlayBtn", play, false},
      {"Canvas/Other/PlayBtn", dup, false},
      {"PlayBtn", nullptr, true},
      {"Menu", menu, false},
      {"Hidden", hidden, false},
      {"Canvas/Hidden", hidden, false},
      {"OnlyHere", only2, false},
      {"Canvas/Menu/Nope", nullptr, false},
      {"Nope", nullptr, false},
      {"", nullptr, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.query);
    bool amb = !c.ambiguous;
    EXPECT_EQ(e.FindObject(c.query, &amb), c.want);
    EXPECT_EQ(amb, c.ambiguous);
  }
  EXPECT_EQ(menu->Find("PlayBtn"), play);
  EXPECT_EQ(canvas->Find("Other/PlayBtn"), dup);
  EXPECT_EQ(play->Path(), "Canvas/Menu/PlayBtn");
}

// Scene builders and templates fill fields and poses before any hook sees them.
TEST_F(LifecycleTest, HooksSeeTheSettingsOfTheirBuilder) {
  struct Settings : Component {
    int speed = 0;
    GameObject* target = nullptr;
    int seenSpeed = -1;
    bool sawTarget = false;
    Vec3 seenPosition{-1};
    void OnCreate() override {
      seenSpeed = speed;
      sawTarget = target != nullptr;
      seenPosition = gameObject()->position();
    }
  };
  Settings* built = nullptr;
  e.RegisterScene("A", 0, [&](Engine& en) {
    auto* o = en.CreateObject("ctl");
    built = o->AddComponent<Settings>();
    built->speed = 7;
    built->target = en.CreateObject("target");  // made after the component, as builders may
  });
  Load(0);
  EXPECT_EQ(built->seenSpeed, 7);
  EXPECT_TRUE(built->sawTarget);

  Prefab prefab{"Prefabs/Thing", [](Engine& en) {
                  auto* root = en.CreateObject("Thing");
                  root->AddComponent<Settings>()->speed = 3;
                  return root;
                }};
  auto* made = e.Instantiate(prefab, Vec3(4, 5, 6), kIdentity);
  auto* s = made->GetComponent<Settings>();
  EXPECT_EQ(s->seenSpeed, 3);
  EXPECT_EQ(s->seenPosition, Vec3(4, 5, 6));
  EXPECT_EQ(made->scene(), e.activeScene());
}

// Fixed steps follow scaled game time; per-frame steps go on whatever the time scale.
TEST_F(LifecycleTest, FixedStepsFollowScaledTimePerFrameStepsDoNot) {
  auto* r = Add("r");
  e.Frame(kDt);
  struct Case {
    double scale, frameTime;
    int frames, fixedSteps;
  };
  const Case cases[] = {{1, kDt, 60, 60}, {0, kDt, 60, 0}, {0.5, kDt, 60, 30}, {1, 2 * kDt, 30, 60}, {1, 0.5 * kDt, 60, 30}};
  for (auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "scale " << c.scale << " frame " << c.frameTime);
    e.time().timeScale = c.scale;
    int fixed0 = r->fixedUpdates, updates0 = r->updates;
    for (int i = 0; i < c.frames; ++i) e.Frame(c.frameTime);
    EXPECT_NEAR(r->fixedUpdates - fixed0, c.fixedSteps, 1);
    EXPECT_EQ(r->updates - updates0, c.frames);
  }
  // A long stall does not make the next frame run an unbounded number of steps.
  e.time().timeScale = 1;
  int fixed0 = r->fixedUpdates;
  e.Frame(5.0);
  EXPECT_LE(r->fixedUpdates - fixed0, 10);
}

TEST_F(LifecycleTest, FrameRunsItsStepsInOrder) {
  struct Ordered : Component {
    std::vector<std::string>* log;
    void FixedUpdate() override { log->push_back("fixed"); }
    void Start() override {
      log->push_back("start");
      StartCoroutine(Steps());
      Invoke([this] { log->push_back("invoke"); }, 0);
      engine().tweens().Value(nullptr, 0, 1, 10).OnUpdate([this](float) {
        if (log->size() < 20) log->push_back("tween");
      });
    }
    void Update() override { log->push_back("update"); }
    void LateUpdate() override { log->push_back("late"); }
    Task Steps() {
      for (;;) {
        co_await NextFrame();
        log->push_back("step");
      }
    }
  };
  std::vector<std::string> log;
  e.CreateObject("o")->AddComponent<Ordered>()->log = &log;
  e.Frame(kDt);
  log.clear();
  e.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"fixed", "update", "step", "tween", "late"}));
}

// A service pump may remove itself and add another while step 2 runs: both take effect next frame.
TEST_F(LifecycleTest, PumpsAddedOrRemovedWhilePumpingChangeTheNextFrame) {
  std::vector<std::string> log;
  int self = 0;
  self = e.AddPump([&] {
    log.push_back("a");
    e.RemovePump(self);
    e.AddPump([&] { log.push_back("b"); });
  });
  e.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"a"}));
  e.Frame(kDt);
  EXPECT_EQ(log, (std::vector<std::string>{"a", "b"}));
}

}  // namespace
