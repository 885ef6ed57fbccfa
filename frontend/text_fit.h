#pragma once
// How much of a text one label's surface holds. SDL_ttf lays a text out in time and memory that grow
// with its length and its lines (a megabyte of text held the window for minutes, 8,000 lines made a
// surface of 1.5 GB), so a text is cut, with an ellipsis, to what a surface of bounded size shows
// before it is rendered. Whatever a label is given, its surface stays within kMaxSurfaceSide square.
#include <cstddef>
#include <string>

struct _TTF_Font;

namespace frontend {

inline constexpr size_t kMaxLabelChars = 2000;
inline constexpr int kMaxSurfaceSide = 4096;

struct FittedText {
  std::string text;  // what to render: the text, or its start and an ellipsis
  int wrap = 0;      // the width to wrap at: 0 (lines only at '\n') becomes kMaxSurfaceSide
  bool cut = false;
};

// The text as a surface wrapped at wrap pixels and at most maxHeight pixels tall (0 = kMaxSurfaceSide)
// shows it in the given font.
FittedText FitTextToSurface(_TTF_Font* font, const std::string& text, int wrap, int maxHeight);

// Only the length cap, for what is done with a text before it has a font (choosing the font size).
std::string CapLabelLength(const std::string& text);

}  // namespace frontend
