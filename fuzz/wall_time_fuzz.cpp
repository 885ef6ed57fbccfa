// The stored and sent date forms: any text either reads as a date that writes back as the same text,
// or reads as nothing.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/wall_time.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  if (auto t = platform::ParseGeneral(text)) {
    if (platform::FormatGeneral(*t) != text) std::abort();
  }
  if (auto t = platform::ParseFull(text)) {
    if (platform::FormatFull(*t) != text) std::abort();
  }
  return 0;
}
