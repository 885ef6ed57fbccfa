// The scenario parser on arbitrary text: it never crashes or throws, every command and error names a
// line of the text, and any text quoted for a script reads back as itself.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "app/script_parser.h"

namespace {
void Require(bool ok) {
  if (!ok) std::abort();
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  int lines = 1;
  for (char c : text) lines += c == '\n';

  app::Script s = app::ParseScript(text);
  for (const auto& c : s.commands) Require(c.line >= 1 && c.line <= lines);
  for (const auto& e : s.errors) Require(e.line >= 1 && e.line <= lines && !e.message.empty());
  if (!s.ok()) Require(!s.errors.empty());

  // Quoting: one line, one command, the same text back.
  app::Script q = app::ParseScript("expect text Label " + app::Quote(text));
  Require(q.ok() && q.commands.size() == 1 && q.commands[0].argument == text);
  return 0;
}
