/*
 * Hands each logged line to the registered sinks in token order, and makes outside text fit for a
 * log line. The sinks sit in one process-wide map, where a LogCapture keeps an entry for its
 * lifetime. Log does not escape what it is given, so callers pass outside values through Escaped
 * first.
 */
#include "engine/log.h"

#include <cstdio>
#include <map>

#include "engine/utf8.h"

namespace engine {
namespace {
struct Sinks {
  std::map<int, LogSink> sinks;
  int next = 1;
};
// Built on first use, so logging works even during static initialisation.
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

std::string Escaped(std::string_view s) {
  std::string out;
  out.reserve(s.size());
  char buf[8];
  for (size_t i = 0; i < s.size();) {
    const unsigned char c = static_cast<unsigned char>(s[i]);
    const size_t n = Utf8SequenceAt(s, i);
    // A byte that starts no valid sequence is escaped alone, and scanning resumes at the next
    // byte.
    if (n == 0 || c < 0x20 || c == 0x7F) {
      if (c == '\n') out += "\\n";
      else if (c == '\r') out += "\\r";
      else if (c == '\t') out += "\\t";
      else std::snprintf(buf, sizeof buf, "\\x%02X", unsigned(c)), out += buf;
      ++i;
      continue;
    }
    // The C1 controls (U+0080 to U+009F) drive some terminals as ESC does.
    const unsigned next = n == 2 ? static_cast<unsigned char>(s[i + 1]) : 0;
    if (c == 0xC2 && next >= 0x80 && next <= 0x9F) {
      std::snprintf(buf, sizeof buf, "\\u%04X", next);
      out += buf;
    } else {
      out.append(s, i, n);
    }
    i += n;
  }
  return out;
}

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
  // The sink captures this, so the destructor has to remove it.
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
