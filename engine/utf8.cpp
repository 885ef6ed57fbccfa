/*
 * Checks, repairs and shortens UTF-8 text. Utf8SequenceAt decides what is well formed, and
 * validation and repair step through the text with it; the counting and cutting functions only
 * tell continuation bytes (10xxxxxx) from the rest, so they rely on valid input.
 */
#include "engine/utf8.h"

namespace engine {

// i must be less than s.size(), as the first byte is read unchecked.
size_t Utf8SequenceAt(std::string_view s, size_t i) {
  auto at = [&](size_t k) { return static_cast<unsigned char>(s[k]); };
  const unsigned c = at(i);
  if (c < 0x80) return 1;
  size_t n;
  unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte, narrowed where forms would be overlong
  if (c >= 0xC2 && c <= 0xDF) {
    n = 2;
  } else if (c >= 0xE0 && c <= 0xEF) {
    n = 3;
    if (c == 0xE0) lo = 0xA0;
    if (c == 0xED) hi = 0x9F;  // no surrogates
  } else if (c >= 0xF0 && c <= 0xF4) {
    n = 4;
    if (c == 0xF0) lo = 0x90;
    if (c == 0xF4) hi = 0x8F;  // nothing past U+10FFFF
  } else {
    return 0;
  }
  // Tested before the later bytes are read: E2 82 at the end of the text returns 0.
  if (i + n > s.size()) return 0;
  if (at(i + 1) < lo || at(i + 1) > hi) return 0;
  for (size_t k = 2; k < n; ++k)
    if ((at(i + k) & 0xC0) != 0x80) return 0;
  return n;
}

bool IsValidUtf8(std::string_view s) {
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8SequenceAt(s, i);
    if (!n) return false;
    i += n;
  }
  return true;
}

size_t RepairUtf8(std::string& s, size_t* firstBad) {
  if (IsValidUtf8(s)) return 0;
  static constexpr std::string_view kReplacement = "\xEF\xBF\xBD";
  std::string out;
  out.reserve(s.size() + 16);
  size_t replaced = 0;
  for (size_t i = 0; i < s.size();) {
    size_t n = Utf8SequenceAt(s, i);
    if (n) {
      out.append(s, i, n);
      i += n;
      continue;
    }
    // Nothing has been replaced yet, so this offset is the same in the original text.
    if (replaced++ == 0 && firstBad) *firstBad = out.size();
    out += kReplacement;
    // Moving on by one byte keeps a good character after a broken one: E2 82 41 becomes two
    // replacements and "A".
    ++i;
  }
  s = std::move(out);
  return replaced;
}

size_t Utf8Length(std::string_view s) {
  size_t n = 0;
  for (unsigned char c : s)
    if ((c & 0xC0) != 0x80) ++n;
  return n;
}

std::string_view Utf8Prefix(std::string_view s, size_t maxBytes) {
  if (s.size() <= maxBytes) return s;
  // s[end] is the first byte left out; while it continues a character, that character's start must
  // go too.
  size_t end = maxBytes;
  while (end > 0 && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) --end;
  return s.substr(0, end);
}

bool CutText(std::string& s, size_t maxChars, size_t maxLines) {
  if (maxChars == 0 || maxLines == 0) {
    bool had = !s.empty();
    s.clear();
    return had;
  }
  size_t chars = 0, lines = 1, end = 0;
  for (; end < s.size(); ++end) {
    const auto c = static_cast<unsigned char>(s[end]);
    if ((c & 0xC0) == 0x80) continue;  // inside a character
    // Breaks only when a further character exists, so text of exactly maxChars stays whole.
    // "abcdef" cut to 5 stops at "f", drops "e" and ends as "abcd" plus the ellipsis.
    if (chars == maxChars || (c == '\n' && lines == maxLines)) break;
    ++chars;
    if (c == '\n') ++lines;
  }
  if (end == s.size()) return false;
  // Room for the ellipsis: one character less, unless the cut fell on a line break.
  if (chars == maxChars) {
    while (end > 0 && (static_cast<unsigned char>(s[--end]) & 0xC0) == 0x80) {
    }
  }
  s.resize(end);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\n')) s.pop_back();
  s += kEllipsis;
  return true;
}

}  // namespace engine
