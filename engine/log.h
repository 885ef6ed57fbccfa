#pragma once
// Log of plain messages, warnings and errors. The system's own texts pass through unchanged.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Message, Warning, Error };

using LogSink = std::function<void(LogLevel, const std::string&)>;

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
