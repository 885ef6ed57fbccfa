#pragma once
// Text labels rendered by SDL2_ttf, kept while they are in use: a label that does not change costs one
// lookup a frame. Labels share a few atlas pages, so the interface draws runs of them in one call;
// a label too large for a page has a texture of its own.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include <epoxy/gl.h>

#include "frontend/shelf_packer.h"

struct _TTF_Font;

namespace frontend {

struct TextTexture {
  GLuint texture = 0;
  int width = 0, height = 0;  // pixels
  // The label's part of the texture: offset and size in texture units (the whole of its own).
  float region[4] = {0, 0, 1, 1};
};

class TextCache {
 public:
  explicit TextCache(std::string fontPath);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // False (with a log line) when the font cannot be opened: texts are then not drawn.
  bool Init();
  // align: 0 left, 1 centre, 2 right; wrapWidth 0 = one line per '\n'. Lines break only between
  // words: a label with a word wider than wrapWidth is drawn at the largest size at which it fits.
  // maxHeight: the most pixels of height the label can show (0 = no bound but the surface cap); a
  // longer text is cut with an ellipsis (frontend/text_fit.h).
  TextTexture Get(const std::string& text, int pixelSize, int wrapWidth, int align, int maxHeight = 0);
  // Frees textures not asked for during the last few hundred frames.
  void EndFrame();
  size_t size() const { return entries_.size(); }
  // Atlas pages made so far (each kPageSide square).
  size_t pages() const { return pages_.size(); }
  static constexpr int kPageSide = 1024, kMaxPages = 4;
  // Labels taller than this (with their border) get a texture of their own.
  static constexpr int kMaxAtlasHeight = 256;

 private:
  _TTF_Font* Font(int pixelSize);
  // The largest size up to pixelSize at which no word of text is wider than wrapWidth.
  int FitWords(const std::string& text, int pixelSize, int wrapWidth);
  using Key = std::tuple<std::string, int, int, int, int>;
  // Looked up by a view of the text: a label asked for each frame copies nothing.
  using KeyView = std::tuple<std::string_view, int, int, int, int>;
  struct Entry {
    TextTexture tex;
    int64_t lastUsed = 0;
    int page = -1;  // -1: a texture of its own
  };
  struct Page {
    GLuint texture = 0;
    ShelfPacker packer{kPageSide};
    int live = 0;           // labels on it
    int64_t lastUsed = -1;  // the last frame one of its labels was asked for
  };
  // Puts the label's pixels (rgba rows of pitch bytes) on a page; false when none has room.
  bool Place(Entry& e, const void* pixels, int pitch, int w, int h);
  void Forget(const Entry& e);
  std::string fontPath_;
  bool ok_ = false;
  std::map<int, _TTF_Font*> fonts_;
  std::map<Key, Entry, std::less<>> entries_;
  std::vector<Page> pages_;
  std::vector<uint32_t> scratch_;  // a label with its border, for the upload
  int64_t frame_ = 0;
};

}  // namespace frontend
