// Text layout is bounded whatever a label holds: a megabyte of text, thousands of lines or a word that
// never ends give a surface of bounded size, cut with an ellipsis; a label that fits is left alone.
#include <gtest/gtest.h>

#include <SDL2/SDL_ttf.h>

#include <string>

#include "frontend/text_fit.h"

namespace {

constexpr const char* kFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
// The three UTF-8 bytes of U+2026, so the check on a cut label compares its last three bytes.
const std::string kEllipsis = "\xE2\x80\xA6";

struct Surface {
  int w = 0, h = 0;
};

// Draws the fitted text as SDL_ttf would for a label and keeps only its size. A failed render
// leaves 0 x 0, and freeing a null surface does nothing.
Surface Render(TTF_Font* font, const frontend::FittedText& f) {
  SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, f.text.c_str(), SDL_Color{255, 255, 255, 255}, Uint32(f.wrap));
  Surface out;
  if (s) out = {s->w, s->h};
  SDL_FreeSurface(s);
  return out;
}

TEST(TextFit, EveryTextGivesABoundedSurface) {
  ASSERT_EQ(TTF_Init(), 0);
  std::string lines, words;
  for (int i = 0; i < 8000; ++i) lines += "x\n";
  while (words.size() < 1'000'000) words += "word ";
  // A wrap of 0 breaks lines only at newlines, and a maxHeight of 0 means no box: the surface
  // limit applies instead.
  struct Case {
    const char* name;
    std::string text;
    int px, wrap, maxHeight;
    bool cut;
  } cases[] = {
      {"a label that fits", "Rate us 5 stars and help us make more levels!", 42, 1000, 360, false},
      {"a megabyte without a space", std::string(1'000'000, 'W'), 42, 1000, 360, true},
      {"a megabyte of words", words, 42, 1000, 360, true},
      {"8,000 lines", lines, 42, 1000, 360, true},
      {"8,000 lines, no box", lines, 42, 0, 0, true},
      {"a long line, no wrap, largest size", std::string(3000, 'W'), 256, 0, 0, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    TTF_Font* font = TTF_OpenFont(kFont, c.px);
    ASSERT_NE(font, nullptr);
    auto fitted = frontend::FitTextToSurface(font, c.text, c.wrap, c.maxHeight);
    EXPECT_EQ(fitted.cut, c.cut);
    if (c.cut) {
      EXPECT_EQ(fitted.text.substr(fitted.text.size() - kEllipsis.size()), kEllipsis);
    } else {
      EXPECT_EQ(fitted.text, c.text);
    }
    // UTF-8 takes at most four bytes per character, so a limit in characters becomes one in bytes.
    EXPECT_LE(fitted.text.size(), frontend::kMaxLabelChars * 4);
    Surface s = Render(font, fitted);
    const int height = c.maxHeight > 0 ? c.maxHeight : frontend::kMaxSurfaceSide;
    EXPECT_LE(s.w, c.wrap > 0 ? c.wrap : frontend::kMaxSurfaceSide);
    EXPECT_LE(s.h, height + TTF_FontLineSkip(font)) << "at most one line of slack";
    // A failed render, with height 0, would pass both upper limits; this catches it.
    EXPECT_GT(s.h, 0);
    // Each case opens its own font size, and it must be closed before TTF_Quit.
    TTF_CloseFont(font);
  }
  TTF_Quit();
}

}  // namespace
