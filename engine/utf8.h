#pragma once
// UTF-8 text from outside: checking it, repairing it, and cutting it without splitting a character.
#include <cstddef>
#include <string>
#include <string_view>

namespace engine {

// Length of the well-formed UTF-8 sequence at s[i] (1 to 4), or 0 when the byte there starts none
// (a stray continuation byte, an overlong form, a surrogate, past U+10FFFF, or a cut-off sequence).
size_t Utf8SequenceAt(std::string_view s, size_t i);

bool IsValidUtf8(std::string_view s);

// Replaces each byte that is not part of a well-formed sequence with U+FFFD, one for one, so that a
// text counted in characters keeps its columns. Returns how many bytes were replaced; *firstBad gets
// the byte offset of the first in the repaired text (unchanged when none).
size_t RepairUtf8(std::string& s, size_t* firstBad = nullptr);

// Characters (code points) in valid UTF-8.
size_t Utf8Length(std::string_view s);

// The longest start of s of at most maxBytes bytes that ends on a character boundary.
std::string_view Utf8Prefix(std::string_view s, size_t maxBytes);

// Cuts valid UTF-8 text to at most maxChars characters in at most maxLines lines, ending what is
// kept with an ellipsis (counted in maxChars); true when it cut.
bool CutText(std::string& s, size_t maxChars, size_t maxLines);
inline constexpr std::string_view kEllipsis = "\xE2\x80\xA6";

}  // namespace engine
