#include "app/input_recorder.h"

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "app/options.h"
#include "app/script_parser.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/ui.h"

namespace app {
namespace {

// Wraps a button's click so the recorder hears of it; recognisable through std::function::target, so
// a button is wrapped once however often it is seen.
struct ClickHook {
  std::function<void()> inner;
  InputRecorder* recorder;
  engine::Button* button;
  void operator()() const {
    recorder->NoteClick(*button);
    if (inner) inner();
  }
};

std::string Num(float v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.4g", v);
  return buf;
}

// The handler and argument as `press` takes them.
std::string Word(const std::string& s) {
  bool plain = !s.empty() && s.find_first_of(" \t\"#\\\n") == std::string::npos;
  return plain ? s : Quote(s);
}

// A path or name as a shell reads it back: as it is when plain, else in single quotes.
std::string ShellWord(const std::string& s) {
  bool plain = !s.empty() && s.find_first_not_of("abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789_./:+-=,") ==
                                 std::string::npos;
  if (plain) return s;
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

InputRecorder::InputRecorder(engine::Engine& engine, const std::string& path, const std::string& startingStore)
    : engine_(engine), file_(path), path_(path) {
  if (!file_) {
    error_ = std::strerror(errno);
    return;
  }
  ok_ = true;
  last_ = engine_.controls();
  const auto& o = Options();
  // The replay needs what the session started from: the same scene, seed and frame time, no network
  // (whatever the session fetched is not part of the recording), and the progress it started with.
  std::string replay = "truckgame --headless --offline --store ";
  if (startingStore == ":memory:") {
    Line("# Recorded by truckgame --record from a fresh progress store. Replay it with:");
    replay += ":memory:";
  } else {
    // A replay changes the store it runs on, so it runs on a copy of the copy.
    std::string copy = path + ".replay.db";
    Line("# Recorded by truckgame --record from the progress store copied to " + startingStore +
         ". Replay it (on a copy, as a replay changes its store) with:");
    replay = "cp " + ShellWord(startingStore) + " " + ShellWord(copy) + " && " + replay + ShellWord(copy);
  }
  replay += " --script " + ShellWord(path);
  if (!o.startScene.empty()) replay += " --scene " + ShellWord(o.startScene);
  if (o.seed) replay += " --seed " + std::to_string(*o.seed);
  if (o.frameTime != AppOptions{}.frameTime) replay += " --frame-time " + Num(float(o.frameTime));
  Line("#   " + replay);
  Line("# frame time " + Num(float(engine_.time().unscaledDeltaTime > 0 ? engine_.time().unscaledDeltaTime
                                                                          : o.frameTime)) +
       " s; scene " + engine_.activeSceneName());
  // Buttons built by the first scene are hooked before their first click can happen.
  HookButtons();
}

InputRecorder::~InputRecorder() { Finish(); }

void InputRecorder::Line(const std::string& text) {
  if (writeFailed_) return;
  file_ << text << '\n';
  CheckWritten();
}

// The stream writes its buffer when full and at the end; a failure shows at the first of those.
void InputRecorder::CheckWritten() {
  if (writeFailed_ || file_.good()) return;
  writeFailed_ = true;
  error_ = errno ? std::strerror(errno) : "write failed";
  engine::LogError("Recording: cannot write " + engine::Escaped(path_) + " (" + error_ +
                   "); the recording is incomplete");
}

void InputRecorder::NoteClick(const engine::Button& b) {
  std::string line = "press " + Word(b.handler);
  if (!b.argument.empty()) line += " " + Word(b.argument);
  clicks_.push_back(line);
}

void InputRecorder::HookButtons() {
  engine_.ForEachObject([this](engine::GameObject* o) {
    for (auto* b : o->GetComponents<engine::Button>()) {
      if (b->handler.empty() || b->onClick.target<ClickHook>()) continue;
      b->onClick = ClickHook{std::move(b->onClick), this, b};
    }
  });
}

void InputRecorder::CatchUp(int64_t frame) {
  if (frame > nextFrame_) Line("frames " + std::to_string(frame - nextFrame_));
  nextFrame_ = frame;
}

void InputRecorder::Sample() {
  if (!ok_ || finished_) return;
  // Counted here rather than read from the engine: the window calls this just before its frame, the
  // headless loop inside step 1, and the replay's frame k is the k-th call either way.
  const int64_t frame = ++samples_;
  const auto& c = engine_.controls();

  std::string drive;
  if (c.throttle != last_.throttle) drive += " throttle=" + Num(c.throttle);
  if (c.brake != last_.brake) drive += " brake=" + Num(c.brake);
  if (c.steer != last_.steer) drive += " steer=" + Num(c.steer);
  if (c.handbrake != last_.handbrake) drive += std::string(" handbrake=") + (c.handbrake ? "1" : "0");
  // Edges count when they rise: one left unconsumed (no truck in this scene) stays set, as it would
  // in the replay.
  std::string control;
  if (c.startEngine && !last_.startEngine) control += " startEngine";
  if (c.stopEngine && !last_.stopEngine) control += " stopEngine";
  if (c.changeCamera && !last_.changeCamera) control += " changeCamera";
  last_ = c;

  // A key pressed is written as a tap in its first frame; still held in a later frame, it is written
  // as held from then on, until it is let go.
  std::string keys, hold, release;
  const auto& in = engine_.input();
  for (size_t i = 0; i < size_t(engine::Key::Count); ++i) {
    engine::Key k = engine::Key(i);
    const std::string name = std::string(" ") + engine::KeyName(k);
    if (in.GetKeyDown(k)) keys += name;
    bool heldOn = in.GetKey(k) && !in.GetKeyDown(k);
    if (heldOn && !held_[i]) hold += name;
    if (held_[i] && !in.GetKey(k)) release += name;
    // Pressed again in this frame: its tap line stands for the press; held on, it is written anew.
    held_[i] = heldOn;
  }

  if (!drive.empty() || !control.empty() || !keys.empty() || !hold.empty() || !release.empty() || !clicks_.empty()) {
    CatchUp(frame);
    if (!drive.empty()) Line("drive" + drive);
    if (!control.empty()) Line("control" + control);
    if (!release.empty()) Line("release" + release);
    if (!hold.empty()) Line("hold" + hold);
    // Each press and key line lets a frame run in the replay before the next command.
    for (auto& click : clicks_) {
      Line(click);
      ++nextFrame_;
    }
    clicks_.clear();
    if (!keys.empty()) {
      Line("key" + keys);
      ++nextFrame_;
    }
  }
  // Buttons of a scene loaded at the end of the last frame, or shown since, get their hook.
  HookButtons();
}

void InputRecorder::Finish() {
  if (!ok_ || finished_) return;
  finished_ = true;
  // The replay ends after the same number of frames, then checks where the session ended.
  CatchUp(samples_ + 1);
  Line("expect scene " + Word(engine_.activeSceneName()));
  errno = 0;
  file_.flush();
  CheckWritten();
  if (!writeFailed_) {
    file_.close();
    CheckWritten();
  }
}

}  // namespace app
