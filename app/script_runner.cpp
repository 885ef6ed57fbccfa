/*
 * Plays a script as a small state machine over the engine's frames. pc_ is the next command; Step
 * runs commands until Run returns false, and AfterFrame goes on through those that only read the
 * game. Two holds can stop the script between calls: resumeFrame_, a frame number, and waiting_
 * with waitUntil_, a clock value. Failure is kept as state rather than returned: Fail sets
 * failed_, the command loops test it, and nothing runs after it.
 */
#include "app/script_runner.h"

#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>

#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace app {
namespace {

// Added-up frame times can fall just short of a round target: ten steps of 0.1 give
// 0.9999999999999999, which must still end a wait of 1.
constexpr double kTimeEpsilon = 1e-9;
// Largest difference expect value accepts: against 0.5, a value of 0.5004 passes and 0.502 fails.
constexpr double kValueTolerance = 0.001;
// A wait whose game time does not move for this long (time scale 0) would hang the run.
constexpr double kStalledWaitRealSeconds = 600;

// The clock `wait` counts: game time, and the real time of a full-screen advertisement, under which
// game time stands still (a script waits out a video as a player does).
double WaitClock(const engine::TimeState& t) { return t.time + t.coveredTime; }

// Fixed at three decimals, so 0.5 prints as 0.500.
std::string Number(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Writes one line for the object, then its children two spaces deeper. The caller must leave out a
// destroyed object; the loop at the end does so for children.
void DumpObject(std::ostringstream& s, const engine::GameObject* o, int depth) {
  s << std::string(size_t(depth) * 2, ' ') << o->name;
  if (o->tag != "Untagged") s << " [tag " << o->tag << "]";
  // Shows the object's own switch only: an object that is off because of its parent carries no
  // mark, so look further up the tree.
  if (!o->activeSelf()) s << " (inactive)";
  if (auto* t = o->GetComponent<engine::Text>()) s << " text=" << Quote(t->text);
  if (auto* sl = o->GetComponent<engine::Slider>()) s << " slider=" << Number(sl->value());
  if (auto* sb = o->GetComponent<engine::Scrollbar>()) s << " scrollbar=" << Number(sb->value());
  // An object may carry several buttons. Handler and argument are printed together because they
  // are what a press command has to name.
  for (auto* b : o->GetComponents<engine::Button>()) {
    s << " button=" << (b->handler.empty() ? "(unbound)" : b->handler);
    if (!b->argument.empty()) s << " " << Quote(b->argument);
    if (!b->interactable) s << " (not interactable)";
  }
  s << "\n";
  for (auto* ch : o->children())
    if (!ch->destroyed()) DumpObject(s, ch, depth + 1);
}

}  // namespace

// Log lines are collected only if the script has an expect log, and from construction on, so lines
// logged before the first Step count too. The sink captures this, so the runner must stay at one
// address while it is registered.
ScriptRunner::ScriptRunner(engine::Engine& engine, Script script, std::string name, std::ostream& out,
                           std::ostream& err)
    : engine_(engine), script_(std::move(script)), name_(std::move(name)), out_(out), err_(err) {
  bool needsLog = false;
  for (auto& c : script_.commands) needsLog |= c.kind == CommandKind::ExpectLog;
  if (needsLog)
    logToken_ = engine::AddLogSink([this](engine::LogLevel, const std::string& line) { logLines_.push_back(line); });
}

ScriptRunner::~ScriptRunner() {
  // A token of 0 means no sink was added. One that was added must go now, as it would otherwise
  // write into a destroyed logLines_.
  if (logToken_) engine::RemoveLogSink(logToken_);
}

bool ScriptRunner::Blocked() const {
  // Compares the count of the coming frame, not the current one. After a key at frame 10
  // resumeFrame_ is 11, and 10 + 1 is no longer below it, so AfterFrame may already read the
  // result.
  if (engine_.time().frameCount + 1 < resumeFrame_) return true;
  return waiting_ && WaitClock(engine_.time()) < waitUntil_ - kTimeEpsilon;
}

bool ScriptRunner::Done() const {
  // A script whose last command is a wait or frames is not done until that hold has run out.
  return failed_ || stopped_ || (pc_ >= script_.commands.size() && !Blocked());
}

// The order matters: driving values are written first, so they also hold during waits; then the
// two holds are tested; only then do commands run.
void ScriptRunner::Step() {
  if (failed_ || stopped_) return;
  auto& ctl = engine_.controls();
  if (throttle_) ctl.throttle = *throttle_;
  if (brake_) ctl.brake = *brake_;
  if (steer_) ctl.steer = *steer_;
  if (handbrake_) ctl.handbrake = *handbrake_;
  const auto& t = engine_.time();
  if (t.frameCount < resumeFrame_) return;
  if (waiting_) {
    if (WaitClock(t) < waitUntil_ - kTimeEpsilon) {
      // The limit is on the real time of the whole wait and grows with its length: wait 2 may take
      // 600 s, wait 10 may take 1000 s. pc_ has already moved past the wait, so the failure names
      // pc_ - 1.
      if (t.wallTime - waitStartedReal_ > std::max(kStalledWaitRealSeconds, 100 * waitLength_))
        Fail(script_.commands[pc_ - 1], "game time stood still (time scale " + Number(t.timeScale) + ")");
      return;
    }
    waiting_ = false;
  }
  while (pc_ < script_.commands.size() && !failed_) {
    // pc_ moves on before the command runs, so during a hold the command that caused it is at pc_
    // - 1. Stop relies on this as well.
    const ScriptCommand& c = script_.commands[pc_++];
    if (!Run(c)) return;
  }
}

// Lets expectations look at the frame that has just ended, and lets a script ending in them finish
// without another frame.
void ScriptRunner::AfterFrame() {
  if (failed_ || stopped_ || Blocked()) return;
  waiting_ = false;
  // Only commands that read the game run early: the state they see is the one the next frame's
  // step 1 would see.
  auto readsOnly = [](CommandKind k) {
    return k == CommandKind::ExpectScene || k == CommandKind::ExpectActive || k == CommandKind::ExpectInactive ||
           k == CommandKind::ExpectText || k == CommandKind::ExpectStore || k == CommandKind::ExpectLog ||
           k == CommandKind::ExpectValue || k == CommandKind::Dump;
  };
  // Stops at the first command that acts and leaves it for Step. Run's result can be ignored,
  // because the kinds listed above all return true.
  while (pc_ < script_.commands.size() && !failed_ && readsOnly(script_.commands[pc_].kind))
    Run(script_.commands[pc_++]);
}

// Counts as a failure while commands are left or a hold is still running. After a clean stop,
// stopped_ keeps Step and AfterFrame idle and makes Done true.
void ScriptRunner::Stop(const std::string& reason) {
  if (failed_ || stopped_) return;
  if (pc_ < script_.commands.size() || Blocked()) {
    // Blames the command the script is held on, if there is one, and otherwise the next one to
    // run.
    size_t at = Blocked() && pc_ > 0 ? pc_ - 1 : pc_;
    Fail(script_.commands[at], reason + " before the script ended");
    return;
  }
  stopped_ = true;
}

// Looks only at failed_ to choose the wording, so it is meaningful once the run is over.
std::string ScriptRunner::Summary() const {
  const auto& t = engine_.time();
  std::string head = failed_ ? "Script " + name_ + " failed at line " + std::to_string(failedLine_)
                             : "Script " + name_ + " passed: " + std::to_string(script_.commands.size()) + " commands";
  return head + " in " + std::to_string(t.frameCount) + " frames, " + Number(t.time) + " s of game time";
}

// Only records and prints the failure; the caller still has to return by itself.
void ScriptRunner::Fail(const ScriptCommand& c, const std::string& found) {
  failed_ = true;
  failedLine_ = c.line;
  failure_ = name_ + ":" + std::to_string(c.line) + ": " + c.source + ": " + found;
  // Flushed before the message is written, so that earlier dumps come first when both streams go
  // to the same place.
  out_.flush();
  err_ << failure_ << std::endl;
}

// On null the failure has already been reported, so callers just return.
engine::GameObject* ScriptRunner::Resolve(const ScriptCommand& c, const std::string& path) {
  bool ambiguous = false;
  engine::GameObject* o = engine_.FindObject(path, &ambiguous);
  if (o) return o;
  if (ambiguous)
    Fail(c, "found several objects named " + Quote(path) + "; give its path from the scene root");
  else
    Fail(c, "found no object " + Quote(path) + " in the open scenes");
  return nullptr;
}

// The result tells only whether the script must hold, not whether the command worked: most failed
// checks return true, and the loops then stop on failed_.
bool ScriptRunner::Run(const ScriptCommand& c) {
  auto& t = engine_.time();
  switch (c.kind) {
    case CommandKind::Press:
      Press(c);
      // Leaves the rest of the script for a later frame, so that this frame can act on the press
      // first.
      resumeFrame_ = t.frameCount + 1;
      return false;
    case CommandKind::Key:
      for (auto k : c.keys) engine_.input().TapKey(k);
      resumeFrame_ = t.frameCount + 1;
      return false;
    // Held keys change with no frame of their own, as the driving controls do.
    case CommandKind::Hold:
      for (auto k : c.keys) engine_.input().HoldKey(k);
      return true;
    case CommandKind::Release:
      for (auto k : c.keys) engine_.input().ReleaseKey(k);
      return true;
    case CommandKind::Drive: {
      auto& ctl = engine_.controls();
      // Each named value goes both to the live controls and to the copy Step writes again.
      // Controls not named keep their earlier value: drive throttle=1 followed by drive steer=0.5
      // leaves the throttle at 1.
      if (c.throttle) ctl.throttle = *(throttle_ = c.throttle);
      if (c.brake) ctl.brake = *(brake_ = c.brake);
      if (c.steer) ctl.steer = *(steer_ = c.steer);
      if (c.handbrake) ctl.handbrake = *(handbrake_ = c.handbrake);
      return true;
    }
    case CommandKind::Control: {
      // Edges: whoever drives the truck consumes and clears them.
      auto& ctl = engine_.controls();
      // Or-ed in, so a command that does not name an edge can't wipe out one still waiting to be
      // consumed.
      ctl.startEngine |= c.startEngine;
      ctl.stopEngine |= c.stopEngine;
      ctl.changeCamera |= c.changeCamera;
      return true;
    }
    case CommandKind::Wait:
      // wait 0 costs no frame; the next command runs in the same step.
      if (c.number <= 0) return true;
      waiting_ = true;
      waitUntil_ = WaitClock(t) + c.number;
      waitStartedReal_ = t.wallTime;
      waitLength_ = c.number;
      return false;
    case CommandKind::Frames:
      if (c.count <= 0) return true;
      // With frames 3 issued by Step at frame 10, Step goes on at frame 13, but a following expect
      // already runs after frame 12.
      resumeFrame_ = t.frameCount + c.count;
      return false;
    case CommandKind::ExpectScene:
      if (engine_.activeSceneName() != c.target) Fail(c, "found scene " + Quote(engine_.activeSceneName()));
      return true;
    case CommandKind::ExpectActive:
    case CommandKind::ExpectInactive: {
      auto* o = Resolve(c, c.target);
      if (!o) return true;
      bool want = c.kind == CommandKind::ExpectActive;
      if (o->activeInHierarchy() != want) {
        std::string why = "found it " + std::string(want ? "inactive" : "active");
        // The object's own switch is on, so the cause must lie above it; the message says so to
        // save a search.
        if (want && o->activeSelf()) why += " (an ancestor is inactive)";
        Fail(c, why);
      }
      return true;
    }
    case CommandKind::ExpectText: {
      auto* o = Resolve(c, c.target);
      if (!o) return true;
      auto* text = o->GetComponent<engine::Text>();
      if (!text)
        Fail(c, "found no text on " + o->Path());
      else if (text->text != c.argument)
        Fail(c, "found " + Quote(text->text));
      return true;
    }
    case CommandKind::ExpectValue: {
      auto* o = Resolve(c, c.target);
      if (!o) return true;
      double v;
      // A slider is preferred when the object has both.
      if (auto* s = o->GetComponent<engine::Slider>())
        v = s->value();
      else if (auto* b = o->GetComponent<engine::Scrollbar>())
        v = b->value();
      else {
        Fail(c, "found no slider or scroll bar on " + o->Path());
        return true;
      }
      if (std::fabs(v - c.number) > kValueTolerance) Fail(c, "found " + Number(v));
      return true;
    }
    case CommandKind::ExpectStore:
      ExpectStore(c);
      return true;
    case CommandKind::ExpectLog:
      ExpectLog(c);
      return true;
    case CommandKind::SetStore:
      // The type fixed by the parser decides the kind of entry written; ExpectStore later tells
      // the two kinds apart.
      if (c.value.integer)
        engine_.store().SetInt(c.target, *c.value.integer);
      else
        engine_.store().SetString(c.target, c.value.text);
      return true;
    case CommandKind::Place: {
      auto* o = Resolve(c, c.target);
      if (!o) return true;
      auto* to = Resolve(c, c.argument);
      if (!to) return true;
      o->SetPositionAndRotation(to->position(), to->rotation());
      return true;
    }
    case CommandKind::TimeScale:
      t.timeScale = c.number;
      return true;
    case CommandKind::Dump:
      out_ << DumpScenes(engine_) << std::flush;
      return true;
  }
  return true;
}

// Presses only when exactly one usable button matches. None or several is a failure, and the
// message gives the counts or the paths needed to mend the script.
void ScriptRunner::Press(const ScriptCommand& c) {
  std::vector<engine::Button*> usable;
  int inactive = 0, disabled = 0;
  // Matches are collected first and pressed after the walk, since a handler may change the very
  // objects being walked.
  engine_.ForEachObject([&](engine::GameObject* o) {
    for (auto* b : o->GetComponents<engine::Button>()) {
      // Without an argument in the script, buttons with any argument match. Two buttons sharing a
      // handler are then ambiguous, and the failure asks for the argument.
      if (b->handler != c.target || (c.hasArgument && b->argument != c.argument)) continue;
      if (!b->isActiveAndEnabled())
        ++inactive;
      else if (!b->interactable)
        ++disabled;
      else
        usable.push_back(b);
    }
  });
  if (usable.size() == 1) {
    usable[0]->Press();
    return;
  }
  if (usable.empty()) {
    std::string what = "found no active, interactable button bound to " + c.target;
    if (c.hasArgument) what += " with argument " + Quote(c.argument);
    if (inactive || disabled)
      what += " (" + std::to_string(inactive) + " inactive, " + std::to_string(disabled) + " not interactable)";
    Fail(c, what);
    return;
  }
  std::string paths;
  for (auto* b : usable) {
    paths += (paths.empty() ? "" : ", ") + b->gameObject()->Path();
    if (!b->argument.empty()) paths += " " + Quote(b->argument);
  }
  Fail(c, "found " + std::to_string(usable.size()) + " buttons bound to " + c.target + ": " + paths +
              (c.hasArgument ? "" : "; give the argument"));
}

void ScriptRunner::ExpectStore(const ScriptCommand& c) {
  auto& store = engine_.store();
  if (!store.HasKey(c.target)) {
    Fail(c, "found no key " + c.target + " in the store");
    return;
  }
  // The store has no type query: a key of the other type answers every get with its default, so two
  // different defaults tell the types apart. The expected type is asked first, so a passing check
  // never makes the store warn about a type mismatch.
  auto isInt = [&] { return store.GetInt(c.target, 0) == store.GetInt(c.target, 1); };
  auto isString = [&] { return store.GetString(c.target, "a") == store.GetString(c.target, "b"); };
  // A key holding the string "7" checked against the integer 7 answers GetInt with 0 and then 1,
  // so it is taken as a string and fails below, though both read the same.
  bool holdsInt = c.value.integer ? isInt() : !isString();
  if (holdsInt) {
    int32_t i = store.GetInt(c.target, 0);
    if (!c.value.integer || *c.value.integer != i) Fail(c, "found the integer " + std::to_string(i));
  } else {
    std::string v = store.GetString(c.target, "");
    if (c.value.integer || v != c.value.text) Fail(c, "found the string " + Quote(v));
  }
}

void ScriptRunner::ExpectLog(const ScriptCommand& c) {
  bool seen = false;
  for (auto& l : logLines_)
    if (l.find(c.target) != std::string::npos) seen = true;
  size_t n = logLines_.size();
  // Cleared whether or not the text was found, so a logged line serves one expect log only. A
  // second check in a row needs a new line logged in between.
  logLines_.clear();
  if (seen) return;
  std::string found = "found no such line among the " + std::to_string(n) + " logged since the last expect log";
  Fail(c, found);
}

std::string ScriptRunner::DumpScenes(const engine::Engine& engine) {
  std::ostringstream s;
  for (auto* scene : engine.openScenes()) {
    s << "== scene " << Quote(scene->name);
    if (scene->persistent)
      s << " (persistent)";
    else
      s << " (build " << scene->buildIndex << ")";
    s << "\n";
    // Roots start at depth 1, which leaves the scene headings alone at the margin.
    for (auto* r : scene->roots)
      if (!r->destroyed()) DumpObject(s, r, 1);
  }
  return s.str();
}

}  // namespace app
