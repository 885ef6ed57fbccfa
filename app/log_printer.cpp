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
    // Outside text is escaped where it is logged; a control byte that got through anyway is shown, not
    // sent to the terminal. Newlines and tabs of the game's own texts stay.
    size_t run = 0;
    for (size_t i = 0; i < line.size(); ++i) {
      const auto c = static_cast<unsigned char>(line[i]);
      if ((c >= 0x20 || c == '\n' || c == '\t') && c != 0x7F) continue;
      std::fwrite(line.data() + run, 1, i - run, f);
      std::fprintf(f, "\\x%02X", unsigned(c));
      run = i + 1;
    }
    std::fwrite(line.data() + run, 1, line.size() - run, f);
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
