#pragma once
// Writes a session's inputs, frame by frame, as a script that the headless runner replays (its header
// gives the command): changes of the shared driving controls as `drive` and `control`, keys pressed as `key`, button clicks as
// `press`, keys held past the frame of their press as `hold` and `release`, and `frames N` between
// them, ending with the scene the session ended in as an expectation.
// Sample runs in step 1 of every frame, after the window's input and any driver.
#include <array>
#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

#include "engine/input.h"

namespace engine {
class Engine;
class Button;
}  // namespace engine

namespace app {

class InputRecorder {
 public:
  // startingStore: where the replay's progress store comes from, ":memory:" for a session that started
  // from a fresh one, else the path of a copy of the store as the session found it.
  InputRecorder(engine::Engine& engine, const std::string& path, const std::string& startingStore = ":memory:");
  ~InputRecorder();
  InputRecorder(const InputRecorder&) = delete;
  InputRecorder& operator=(const InputRecorder&) = delete;

  bool ok() const { return ok_; }
  const std::string& error() const { return error_; }
  // True once a write failed (a full disk, /dev/full): the recording is incomplete and the run must
  // not report success. The failure is logged once, with error() saying why.
  bool writeFailed() const { return writeFailed_; }

  void Sample();
  // Writes the closing lines; called once when the run ends (the destructor calls it too).
  void Finish();

  // Internal: the click hook wrapped around every button's handler notes clicks here.
  void NoteClick(const engine::Button& button);

 private:
  void HookButtons();
  void CatchUp(int64_t frame);
  void Line(const std::string& text);
  void CheckWritten();

  engine::Engine& engine_;
  std::ofstream file_;
  bool ok_ = false;
  bool finished_ = false;
  bool writeFailed_ = false;
  std::string path_;
  std::string error_;
  engine::Controls last_;
  std::array<bool, size_t(engine::Key::Count)> held_{};  // keys written as held
  int64_t samples_ = 0;
  int64_t nextFrame_ = 1;  // the frame in which the replay runs its next command
  std::vector<std::string> clicks_;
};

}  // namespace app
