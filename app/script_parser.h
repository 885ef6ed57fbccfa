#pragma once
// The scenario language of `truckgame --script FILE`: one command a line, '#' starts a comment, blank
// lines are ignored. Parsing never throws and never stops at the first bad line: every error is kept
// with its line number, so a script is reported whole before anything runs.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input.h"

namespace app {

enum class CommandKind {
  Press,           // press Class.Handler [arg]
  Key,             // key NAME [NAME...]
  Hold,            // hold NAME [NAME...]: held from this frame on, with no press of their own
  Release,         // release NAME [NAME...]
  Drive,           // drive throttle=T brake=B steer=S handbrake=0|1 (any subset)
  Control,         // control startEngine|stopEngine|changeCamera ... (one-frame edges)
  Wait,            // wait SECONDS
  Frames,          // frames N
  ExpectScene,     // expect scene NAME
  ExpectActive,    // expect active PATH
  ExpectInactive,  // expect inactive PATH
  ExpectText,      // expect text PATH "TEXT"
  ExpectStore,     // expect store KEY VALUE
  ExpectLog,       // expect log "TEXT"
  ExpectValue,     // expect value PATH V
  SetStore,        // set store KEY VALUE
  Place,           // place PATH at PATH2
  TimeScale,       // timescale X
  Dump,            // dump
};

// A store value as written: quoted values are always strings; an unquoted one that reads as a
// 32-bit integer is an integer.
struct ScriptValue {
  std::string text;
  std::optional<int32_t> integer;
};

struct ScriptCommand {
  CommandKind kind = CommandKind::Dump;
  int line = 0;          // 1-based line in the script
  std::string source;    // the command as written, without its comment
  std::string target;    // handler, path, scene name, store key or expected log text
  std::string argument;  // press argument, expected text, or the second path of place
  bool hasArgument = false;
  std::vector<engine::Key> keys;
  double number = 0;     // seconds, time scale or expected value
  int64_t count = 0;     // frames
  std::optional<float> throttle, brake, steer;
  std::optional<bool> handbrake;
  bool startEngine = false, stopEngine = false, changeCamera = false;
  ScriptValue value;
};

struct ScriptError {
  int line = 0;
  std::string message;
};

struct Script {
  std::vector<ScriptCommand> commands;
  std::vector<ScriptError> errors;
  bool ok() const { return errors.empty(); }
};

Script ParseScript(std::string_view text);

// The text of a command as a script would spell it, quoting where needed ("drive throttle=0.5").
std::string Quote(std::string_view text);

}  // namespace app
