#pragma once
// Log of plain messages, warnings and errors. The system's own texts pass through unchanged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message, Warning, Error };

using LogSink = std::function<void(LogLevel, const std::string&)>;

// Text from outside (the network, files, devices, other programs) as it may appear inside a log line:
// control characters (newlines and ESC among them) and bytes that are not UTF-8 become visible escapes
// (\n, \r, \t, \xNN, \u0085), so outside text can neither start a line of its own nor drive the
// terminal. Every outside value goes through it before it is logged.
std::string Escaped(std::string_view outside);

// Sends a line to every sink; with no sink the line goes nowhere.
void Log(std::string_view msg);
void LogWarning(std::string_view msg);
void LogError(std::string_view msg);

// Adds a sink; returns a token for RemoveLogSink.
int AddLogSink(LogSink sink);
void RemoveLogSink(int token);

// Collects every line logged while it lives (tests).
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  // Number of lines containing text.
  int Count(std::string_view text) const;
  bool Contains(std::string_view text) const { return Count(text) > 0; }
  void Clear() { lines_.clear(); }

 private:
  int token_;
  std::vector<std::string> lines_;
};

}  // namespace engine
