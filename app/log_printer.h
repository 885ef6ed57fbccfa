#pragma once
// Prints the game's log while it lives: plain messages exactly as logged on the message stream,
// warnings and errors with a "warning: " or "error: " prefix on the error stream, each optionally
// after the game time in brackets ("[12.350] ").
#include <cstdio>
#include <functional>

namespace app {

class LogPrinter {
 public:
  // gameTime, when set, gives the time printed before each line.
  LogPrinter(std::FILE* out, std::FILE* err, std::function<double()> gameTime = {});
  ~LogPrinter();
  LogPrinter(const LogPrinter&) = delete;
  LogPrinter& operator=(const LogPrinter&) = delete;

 private:
  int token_;
};

}  // namespace app
