#pragma once
// Plays a parsed scenario against the open scenes, a command at a time from step 1 of each frame.
// Acting commands (press, key) let the frame run before the next command; wait and frames hold the
// script for game seconds or frames; everything else runs at once. The first failed expectation
// stops the script with "<script>:<line>: <command>: <what was found>".
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/frame_driver.h"
#include "app/script_parser.h"

namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace app {

class ScriptRunner : public FrameDriver {
 public:
  // name is how messages call the script (its file name); out gets dumps and the summary, err the
  // failure.
  ScriptRunner(engine::Engine& engine, Script script, std::string name, std::ostream& out, std::ostream& err);
  ~ScriptRunner() override;
  ScriptRunner(const ScriptRunner&) = delete;
  ScriptRunner& operator=(const ScriptRunner&) = delete;

  void Step() override;
  void AfterFrame() override;
  bool Done() const override;
  int ExitStatus() const override { return failed_ ? 1 : 0; }
  std::string Summary() const override;

  // The run ended under the script (quit, time limit): a failure when commands are left.
  void Stop(const std::string& reason) override;
  bool failed() const { return failed_; }
  const std::string& failure() const { return failure_; }

  // The tree of every open scene, as `dump` prints it.
  static std::string DumpScenes(const engine::Engine& engine);

 private:
  // Runs one command; false when the script must wait before the next one.
  bool Run(const ScriptCommand& c);
  void Fail(const ScriptCommand& c, const std::string& found);
  engine::GameObject* Resolve(const ScriptCommand& c, const std::string& path);
  bool Blocked() const;

  void Press(const ScriptCommand& c);
  void ExpectStore(const ScriptCommand& c);
  void ExpectLog(const ScriptCommand& c);

  engine::Engine& engine_;
  Script script_;
  std::string name_;
  std::ostream& out_;
  std::ostream& err_;
  size_t pc_ = 0;
  int64_t resumeFrame_ = 0;
  bool waiting_ = false;
  double waitUntil_ = 0;
  double waitStartedReal_ = 0;
  double waitLength_ = 0;
  bool failed_ = false;
  bool stopped_ = false;
  int failedLine_ = 0;
  std::string failure_;
  int logToken_ = 0;
  std::vector<std::string> logLines_;  // lines since the last `expect log`
  // What `drive` set, written again at every step: in a window the keyboard rewrites the controls
  // each frame, and the script's values must hold until the script changes them.
  std::optional<float> throttle_, brake_, steer_;
  std::optional<bool> handbrake_;
};

}  // namespace app
