/*
 * Turns inputs into script lines. Key, Press and Drive queue lines in pending_, EndFrame counts
 * frames, and Flush writes the count of frames already run ahead of the queued lines, so each
 * input lands at its own frame on replay. Open comes first and Close last, or the trailing frames
 * are lost.
 */
#include "frontend/input_recorder.h"

#include <cmath>
#include <cstdio>

#include "engine/log.h"
#include "engine/ui.h"

namespace frontend {
namespace {
std::string Num(float v) {
  char buf[32];
  // Three decimals keep tiny changes out of the script: 0.2501 and 0.2504 both give "0.25", which
  // Drive sees as the same line.
  std::snprintf(buf, sizeof buf, "%.3f", double(std::round(v * 1000) / 1000));
  std::string s = buf;
  // "1.000" -> "1", "0.250" -> "0.25"
  while (s.find('.') != std::string::npos && (s.back() == '0' || s.back() == '.')) {
    bool dot = s.back() == '.';
    s.pop_back();
    if (dot) break;
  }
  // A small negative such as -0.0001 rounds to "-0.000" and is trimmed to "-0".
  return s == "-0" ? "0" : s;
}
// A script word must not carry blanks or line breaks; such a handler or argument cannot be pressed.
bool Plain(const std::string& s) {
  // The cast keeps bytes above 0x7F from turning negative where char is signed, which would reject
  // them as blanks. An empty string passes, so Press tests the handler for that itself.
  for (char c : s)
    if (static_cast<unsigned char>(c) <= 0x20 || c == '#') return false;
  return true;
}
}  // namespace

bool InputRecorder::Open(const std::string& path) {
  out_.open(path, std::ios::trunc);
  if (!out_) {
    engine::LogWarning("Cannot record to " + path + ": the file cannot be written");
    return false;
  }
  out_ << "# Recorded desktop session; replay with: truckgame --headless --script " << path << "\n";
  return true;
}

void InputRecorder::Key(engine::Key k) {
  if (k == engine::Key::Count) return;
  pending_.push_back(std::string("key ") + engine::KeyName(k));
}

void InputRecorder::Press(const engine::Button& b) {
  if (b.handler.empty() || !Plain(b.handler) || !Plain(b.argument)) {
    pending_.push_back("# a click on a button with no script name was not recorded");
    return;
  }
  pending_.push_back("press " + b.handler + (b.argument.empty() ? "" : " " + b.argument));
}

void InputRecorder::Drive(const engine::Controls& c) {
  std::string line = "drive throttle=" + Num(c.throttle) + " brake=" + Num(c.brake) + " steer=" + Num(c.steer);
  // lastDrive_ starts as the line for all zeros, so a session writes no drive line until a control
  // moves.
  if (line == lastDrive_) return;
  lastDrive_ = line;
  pending_.push_back(line);
}

void InputRecorder::Flush() {
  // With nothing queued the count keeps growing, so 30 idle frames become one "frames 30" before
  // the next input.
  if (!out_.is_open() || pending_.empty()) return;
  if (frames_ > 0) out_ << "frames " << frames_ << "\n";
  frames_ = 0;
  for (auto& l : pending_) out_ << l << "\n";
  pending_.clear();
  out_.flush();
}

void InputRecorder::Close() {
  if (!out_.is_open()) return;
  Flush();
  // Flush returns early when nothing is queued; frames run since the last input are written here.
  if (frames_ > 0) out_ << "frames " << frames_ << "\n";
  frames_ = 0;
  out_.close();
}

}  // namespace frontend
