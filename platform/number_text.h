#pragma once
// Numbers as configuration documents and notification data write them: plain decimal text, blanks
// around it allowed, nothing else.
#include <cstdint>
#include <optional>
#include <string>

namespace platform {

// A whole decimal 32-bit integer with an optional sign; nothing for "", "5x", "1.5" or out of range.
std::optional<int32_t> ParseInt32(const std::string& text);
// A finite decimal number ("2.5", "-1", "3e2"); nothing for anything else.
std::optional<float> ParseFloat(const std::string& text);

}  // namespace platform
