#include "platform/number_text.h"

#include <cctype>
#include <charconv>
#include <cmath>

namespace platform {
namespace {

std::string_view Trim(const std::string& text) {
  size_t b = 0, e = text.size();
  while (b < e && std::isspace((unsigned char)text[b])) ++b;
  while (e > b && std::isspace((unsigned char)text[e - 1])) --e;
  return std::string_view(text).substr(b, e - b);
}

}  // namespace

std::optional<int32_t> ParseInt32(const std::string& text) {
  std::string_view s = Trim(text);
  // One sign at most: from_chars reads a '-' itself, so "+-5" keeps its '+' and fails there.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  int32_t v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, 10);
  if (ec != std::errc() || p != s.data() + s.size()) return std::nullopt;
  return v;
}

std::optional<float> ParseFloat(const std::string& text) {
  std::string_view s = Trim(text);
  // One sign at most: from_chars reads a '-' itself, so "+-5" keeps its '+' and fails there.
  if (s.size() > 1 && s[0] == '+' && s[1] != '-') s.remove_prefix(1);
  if (s.empty()) return std::nullopt;
  float v = 0;
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v, std::chars_format::general);
  if (ec != std::errc() || p != s.data() + s.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

}  // namespace platform
