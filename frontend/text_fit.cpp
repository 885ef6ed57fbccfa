#include "frontend/text_fit.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <climits>

#include "engine/utf8.h"

namespace frontend {
namespace {

// Bytes taken by the first n characters of s.
size_t BytesOf(const std::string& s, size_t from, int n) {
  size_t at = from;
  for (int k = 0; k < n && at < s.size(); ++k) {
    ++at;
    while (at < s.size() && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) ++at;
  }
  return at - from;
}

// Where the line that starts at `at` of the paragraph ending at `end` ends, as SDL_ttf breaks it: at
// the last space before the text passes the width, or inside a word wider than the line.
size_t LineEnd(TTF_Font* font, const std::string& s, size_t at, size_t end, int wrap) {
  const std::string piece = s.substr(at, end - at);
  int extent = 0, count = 0;
  if (TTF_MeasureUTF8(font, piece.c_str(), wrap, &extent, &count) != 0) return end;
  const size_t fit = BytesOf(piece, 0, count);
  if (fit >= piece.size()) return end;
  size_t space = piece.rfind(' ', fit);
  if (space == std::string::npos || space == 0) return at + std::max<size_t>(fit, BytesOf(piece, 0, 1));
  return at + space + 1;
}

}  // namespace

std::string CapLabelLength(const std::string& text) {
  std::string s = text;
  engine::CutText(s, kMaxLabelChars, SIZE_MAX);
  return s;
}

FittedText FitTextToSurface(TTF_Font* font, const std::string& text, int wrap, int maxHeight) {
  FittedText out;
  out.wrap = wrap <= 0 ? kMaxSurfaceSide : std::min(wrap, kMaxSurfaceSide);
  maxHeight = maxHeight <= 0 ? kMaxSurfaceSide : std::min(maxHeight, kMaxSurfaceSide);
  out.text = CapLabelLength(text);
  out.cut = out.text.size() != text.size();
  if (!font) return out;
  const std::string& s = out.text;
  const int maxLines = std::max(1, maxHeight / std::max(1, TTF_FontLineSkip(font)));
  int lines = 0;
  size_t cutAt = std::string::npos;
  for (size_t pos = 0; pos <= s.size() && cutAt == std::string::npos;) {
    size_t end = s.find('\n', pos);
    if (end == std::string::npos) end = s.size();
    size_t at = pos;
    do {
      if (++lines > maxLines) {
        cutAt = at;
        break;
      }
      at = at < end ? LineEnd(font, s, at, end, out.wrap) : end;
    } while (at < end);
    pos = end + 1;
  }
  if (cutAt == std::string::npos) return out;
  std::string kept = s.substr(0, cutAt);
  auto trim = [&] {
    while (!kept.empty() && (kept.back() == ' ' || kept.back() == '\n')) kept.pop_back();
  };
  trim();
  // The ellipsis takes the place of the last character kept, so it stays on the last line.
  kept.resize(engine::Utf8Prefix(kept, kept.empty() ? 0 : kept.size() - 1).size());
  trim();
  kept += engine::kEllipsis;
  out.text = std::move(kept);
  out.cut = true;
  return out;
}

}  // namespace frontend
