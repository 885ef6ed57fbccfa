#pragma once
// Writes a session's inputs frame by frame as a script the headless runner replays: `drive` when the
// driving record changes, `key NAME` for keys, `press Class.Handler [arg]` for clicked buttons, and
// `frames N` between them. Replays match when the session ran at the replay's fixed frame time.
#include <fstream>
#include <string>
#include <vector>

#include "engine/input.h"

namespace engine {
class Button;
}

namespace frontend {

class InputRecorder {
 public:
  // False with a log line when the file cannot be written.
  bool Open(const std::string& path);
  bool open() const { return out_.is_open(); }
  void Key(engine::Key k);
  void Press(const engine::Button& b);
  // The driving record as it will be for the coming frame.
  void Drive(const engine::Controls& c);
  // Before each engine frame: writes what happened since the last frame.
  void Flush();
  // After each engine frame.
  void EndFrame() { ++frames_; }
  // Writes the frames still owed and closes the file.
  void Close();

 private:
  std::ofstream out_;
  std::vector<std::string> pending_;
  std::string lastDrive_ = "drive throttle=0 brake=0 steer=0";
  long frames_ = 0;
};

}  // namespace frontend
