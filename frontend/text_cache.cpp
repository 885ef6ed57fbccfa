#include "frontend/text_cache.h"

#include <algorithm>

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

#include "engine/log.h"
#include "frontend/text_fit.h"

namespace frontend {

TextCache::TextCache(std::string fontPath) : fontPath_(std::move(fontPath)) {}

TextCache::~TextCache() {
  for (auto& [_, e] : entries_)
    if (e.page < 0) glDeleteTextures(1, &e.tex.texture);
  for (auto& p : pages_) glDeleteTextures(1, &p.texture);
  for (auto& [_, f] : fonts_) TTF_CloseFont(f);
  if (ok_) TTF_Quit();
}

bool TextCache::Init() {
  if (TTF_Init() != 0) {
    engine::LogError(std::string("Text is not drawn: the font library did not start: ") + TTF_GetError());
    return false;
  }
  ok_ = true;
  if (!Font(24)) {
    engine::LogError("Text is not drawn: the font " + fontPath_ + " cannot be opened: " + TTF_GetError());
    return false;
  }
  return true;
}

_TTF_Font* TextCache::Font(int px) {
  if (!ok_) return nullptr;
  auto it = fonts_.find(px);
  if (it != fonts_.end()) return it->second;
  TTF_Font* f = TTF_OpenFont(fontPath_.c_str(), px);
  if (f) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
  fonts_[px] = f;
  return f;
}

// The widest single word of text at the font's size, in pixels.
static int WidestWord(TTF_Font* font, const std::string& text) {
  int widest = 0;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find_first_of(" \n", start);
    if (end == std::string::npos) end = text.size();
    if (end > start) {
      int w = 0, h = 0;
      if (TTF_SizeUTF8(font, text.substr(start, end - start).c_str(), &w, &h) == 0) widest = std::max(widest, w);
    }
    start = end + 1;
  }
  return widest;
}

int TextCache::FitWords(const std::string& text, int px, int wrap) {
  if (wrap <= 0) return px;
  TTF_Font* font = Font(px);
  if (!font) return px;
  int widest = WidestWord(font, text);
  if (widest <= wrap) return px;
  // Glyph widths scale nearly with the size: jump close, then step down until every word fits.
  int fit = std::max(4, px * wrap / std::max(widest, 1));
  while (fit > 4) {
    TTF_Font* f = Font(fit);
    if (f && WidestWord(f, text) <= wrap) break;
    --fit;
  }
  return fit;
}

TextTexture TextCache::Get(const std::string& text, int px, int wrap, int align, int maxHeight) {
  px = std::clamp(px, 4, 256);
  wrap = std::clamp(wrap, 0, kMaxSurfaceSide);
  maxHeight = std::clamp(maxHeight, 0, kMaxSurfaceSide);
  auto it = entries_.find(KeyView{text, px, wrap, align, maxHeight});
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    if (it->second.page >= 0) pages_[size_t(it->second.page)].lastUsed = frame_;
    return it->second.tex;
  }
  Entry e;
  e.lastUsed = frame_;
  // A word wider than the line would be broken inside it: the whole label gets smaller instead.
  TTF_Font* font = Font(FitWords(CapLabelLength(text), px, wrap));
  // However long the text, the surface holds what the label can show.
  const FittedText fitted = FitTextToSurface(font, text, wrap, maxHeight);
  if (font && !text.empty()) {
    TTF_SetFontWrappedAlign(font, align == 0 ? TTF_WRAPPED_ALIGN_LEFT : align == 2 ? TTF_WRAPPED_ALIGN_RIGHT : TTF_WRAPPED_ALIGN_CENTER);
    SDL_Color white{255, 255, 255, 255};
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, fitted.text.c_str(), white, Uint32(fitted.wrap));
    SDL_Surface* rgba = s ? SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0) : nullptr;
    if (rgba && !Place(e, rgba->pixels, rgba->pitch, rgba->w, rgba->h)) {
      glGenTextures(1, &e.tex.texture);
      glBindTexture(GL_TEXTURE_2D, e.tex.texture);
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
      glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, rgba->w, rgba->h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
      glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    }
    if (rgba) {
      e.tex.width = rgba->w;
      e.tex.height = rgba->h;
    }
    if (rgba) SDL_FreeSurface(rgba);
    if (s) SDL_FreeSurface(s);
  }
  entries_.emplace(Key{text, px, wrap, align, maxHeight}, e);
  return e.tex;
}

bool TextCache::Place(Entry& e, const void* pixels, int pitch, int w, int h) {
  // A border of one pixel around each label: filtering at its edge blends with nothing else.
  const int bw = w + 2, bh = h + 2;
  if (w <= 0 || h <= 0 || bw > kPageSide || bh > kMaxAtlasHeight) return false;
  ShelfPacker::Place at;
  size_t page = 0;
  for (; page < pages_.size() && !(at = pages_[page].packer.Add(bw, bh)).ok; ++page) {
  }
  if (!at.ok && pages_.size() < size_t(kMaxPages)) {
    Page p;
    glGenTextures(1, &p.texture);
    glBindTexture(GL_TEXTURE_2D, p.texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, kPageSide, kPageSide, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    pages_.push_back(std::move(p));
    page = pages_.size() - 1;
    at = pages_[page].packer.Add(bw, bh);
  }
  if (!at.ok) {
    // All pages full (labels that change every frame, such as a clock): start again on the page
    // asked for longest ago; its labels are rendered again when next asked for. A page drawn from
    // this frame is kept, as its quads are not drawn yet.
    size_t oldest = pages_.size();
    for (size_t i = 0; i < pages_.size(); ++i)
      if (pages_[i].lastUsed < frame_ && (oldest == pages_.size() || pages_[i].lastUsed < pages_[oldest].lastUsed))
        oldest = i;
    if (oldest == pages_.size()) return false;
    std::erase_if(entries_, [&](const auto& kv) { return kv.second.page == int(oldest); });
    pages_[oldest].packer.Clear();
    pages_[oldest].live = 0;
    page = oldest;
    at = pages_[page].packer.Add(bw, bh);
    if (!at.ok) return false;
  }
  // The border repeats the label's edge, so filtering at the edge reads what a texture of its own
  // (clamped to its edge) would.
  scratch_.resize(size_t(bw) * size_t(bh));
  for (int y = 0; y < bh; ++y) {
    const int sy = std::clamp(y - 1, 0, h - 1);
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const unsigned char*>(pixels) + size_t(sy) * size_t(pitch));
    uint32_t* out = scratch_.data() + size_t(y) * size_t(bw);
    out[0] = row[0];
    std::copy(row, row + w, out + 1);
    out[bw - 1] = row[w - 1];
  }
  Page& p = pages_[page];
  glBindTexture(GL_TEXTURE_2D, p.texture);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glTexSubImage2D(GL_TEXTURE_2D, 0, at.x, at.y, bw, bh, GL_RGBA, GL_UNSIGNED_BYTE, scratch_.data());
  ++p.live;
  p.lastUsed = frame_;
  e.page = int(page);
  e.tex.texture = p.texture;
  const float side = float(kPageSide);
  e.tex.region[0] = float(at.x + 1) / side;
  e.tex.region[1] = float(at.y + 1) / side;
  e.tex.region[2] = float(w) / side;
  e.tex.region[3] = float(h) / side;
  return true;
}

void TextCache::Forget(const Entry& e) {
  if (e.page < 0) {
    glDeleteTextures(1, &e.tex.texture);
    return;
  }
  // A page whose labels are all gone is empty again.
  Page& p = pages_[size_t(e.page)];
  if (--p.live == 0) p.packer.Clear();
}

void TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 60) return;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > 300) {
      Forget(it->second);
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace frontend
