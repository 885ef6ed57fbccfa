#include "engine/log.h"

#include <map>

namespace engine {
namespace {
struct Sinks {
  std::map<int, LogSink> sinks;
  int next = 1;
};
Sinks& sinks() {
  static Sinks s;
  return s;
}
void Emit(LogLevel level, std::string_view msg) {
  std::string line(msg);
  // Copy first: a sink may remove itself.
  auto copy = sinks().sinks;
  for (auto& [_, s] : copy) s(level, line);
}
}  // namespace

void Log(std::string_view msg) { Emit(LogLevel::Message, msg); }
void LogWarning(std::string_view msg) { Emit(LogLevel::Warning, msg); }
void LogError(std::string_view msg) { Emit(LogLevel::Error, msg); }

int AddLogSink(LogSink sink) {
  int t = sinks().next++;
  sinks().sinks[t] = std::move(sink);
  return t;
}
void RemoveLogSink(int token) { sinks().sinks.erase(token); }

LogCapture::LogCapture() {
  token_ = AddLogSink([this](LogLevel, const std::string& l) { lines_.push_back(l); });
}
LogCapture::~LogCapture() { RemoveLogSink(token_); }
int LogCapture::Count(std::string_view text) const {
  int n = 0;
  for (auto& l : lines_)
    if (l.find(text) != std::string::npos) ++n;
  return n;
}

}  // namespace engine
