#include "app/log_printer.h"

#include <string>

#include "engine/log.h"

namespace app {

LogPrinter::LogPrinter(std::FILE* out, std::FILE* err, std::function<double()> gameTime) {
  token_ = engine::AddLogSink([out, err, gameTime](engine::LogLevel level, const std::string& line) {
    std::FILE* f = level == engine::LogLevel::Message ? out : err;
    // Keep the two streams in order when both go to one terminal or file.
    if (f != out) std::fflush(out);
    if (gameTime) std::fprintf(f, "[%.3f] ", gameTime());
    if (level == engine::LogLevel::Warning) std::fputs("warning: ", f);
    if (level == engine::LogLevel::Error) std::fputs("error: ", f);
    std::fwrite(line.data(), 1, line.size(), f);
    std::fputc('\n', f);
    // Every line reaches the file or pipe at once: the last lines before a crash or a kill are the
    // ones worth reading.
    std::fflush(f);
  });
}

LogPrinter::~LogPrinter() {
  engine::RemoveLogSink(token_);
}

}  // namespace app
