// Whole numbers as documents and notifications write them, checked against a plain reading: blanks
// around an optional sign and decimal digits, inside the 32-bit range. Decimals read as finite numbers.
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "platform/number_text.h"

namespace {
bool Blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f'; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  auto got = platform::ParseInt32(text);

  size_t b = 0, e = text.size();
  while (b < e && Blank(text[b])) ++b;
  while (e > b && Blank(text[e - 1])) --e;
  std::string core = text.substr(b, e - b);
  size_t digits = core.size() && (core[0] == '+' || core[0] == '-') ? 1 : 0;
  bool wellFormed = digits < core.size();
  for (size_t i = digits; i < core.size(); ++i) wellFormed &= std::isdigit(static_cast<unsigned char>(core[i])) != 0;
  if (got) {
    // Whatever reads must be a plain whole number of that value.
    if (!wellFormed) std::abort();
    errno = 0;
    long long v = std::strtoll(core.c_str(), nullptr, 10);
    if (errno != 0 || v != *got) std::abort();
  } else if (wellFormed) {
    // A plain whole number inside the range must read.
    errno = 0;
    long long v = std::strtoll(core.c_str(), nullptr, 10);
    if (errno == 0 && v >= INT32_MIN && v <= INT32_MAX) std::abort();
  }

  if (auto f = platform::ParseFloat(text)) {
    if (!std::isfinite(*f)) std::abort();
  }
  return 0;
}
