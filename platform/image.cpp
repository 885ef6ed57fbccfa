#include <cstdlib>
#define STB_IMAGE_IMPLEMENTATION
#define STBI_NO_STDIO
// stb_image as Debian ships it (2.27) decodes a JPEG in state it takes from malloc without clearing,
// Huffman tables and all: a damaged file that uses a table it never defined then decodes from
// whatever the heap held before, a different picture each time and bit-buffer shifts by garbage
// counts. Cleared memory makes every file decode the same way each time.
#define STBI_MALLOC(size) calloc(1, size)
#define STBI_REALLOC(p, size) realloc(p, size)
#define STBI_FREE(p) free(p)
#define STBI_FAILURE_USERMSG
// The formats pictures are published in. The others stb reads have no signature (TGA) or are never
// served (PSD, HDR, PIC, PNM); with TGA, a hundred stray bytes passed as a 15-megapixel picture and
// took seconds to "decode".
#define STBI_ONLY_PNG
#define STBI_ONLY_JPEG
#define STBI_ONLY_GIF
#define STBI_ONLY_BMP
#define STB_IMAGE_RESIZE_IMPLEMENTATION
#define STBIR_MALLOC(size, context) ((void)(context), malloc(size))
#define STBIR_FREE(p, context) ((void)(context), free(p))
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-but-set-variable"
#pragma GCC diagnostic ignored "-Wunused-parameter"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb_image.h>
#include <stb_image_resize.h>
#pragma GCC diagnostic pop

#include <algorithm>
#include <climits>
#include <cstdint>

#include "platform/image.h"

namespace platform {
namespace {

// stb_image as Debian ships it builds a JPEG Huffman table from counts that may add up to more than
// the table's 256 symbols and writes past it (later stb versions refuse such a "bad DHT header"). The
// same walk over the markers refuses those files first. Walks as stb reads: segment by segment, the
// entropy-coded data between markers skipped, bytes past the end read as 0.
bool JpegHuffmanTablesFit(const std::string& b) {
  auto at = [&](size_t i) -> unsigned { return i < b.size() ? static_cast<unsigned char>(b[i]) : 0u; };
  // stb takes any run of 0xFF before the start marker.
  size_t pos = 0;
  if (at(0) != 0xFF) return true;  // not a JPEG
  while (at(pos) == 0xFF && pos < b.size()) ++pos;
  if (at(pos) != 0xD8) return true;
  ++pos;
  while (pos + 1 < b.size()) {
    if (at(pos) != 0xFF) {
      ++pos;  // entropy-coded data
      continue;
    }
    const unsigned m = at(pos + 1);
    if (m == 0xFF) {
      ++pos;  // fill byte
      continue;
    }
    if (m == 0x00 || m == 0x01 || m == 0xD8 || (m >= 0xD0 && m <= 0xD7)) {
      pos += 2;
      continue;
    }
    if (m == 0xD9) break;
    const long len = long(at(pos + 2) << 8 | at(pos + 3));
    if (m == 0xC4) {
      long left = len - 2;
      size_t p = pos + 4;
      while (left > 0 && p < b.size()) {
        long n = 0;
        for (size_t i = 1; i <= 16; ++i) n += at(p + i);
        if (n > 256) return false;
        p += size_t(17 + n);
        left -= 17 + n;
      }
    }
    if (len < 2) break;  // stb refuses it
    pos += size_t(2 + len);
  }
  return true;
}

// A PNG chunk that claims more bytes than the file holds makes stb grow its buffer to the claimed size
// (gigabytes from a file of a hundred bytes) before it finds the data missing.
bool PngChunksFit(const std::string& b) {
  static const char kSignature[] = "\x89PNG\r\n\x1a\n";
  if (b.compare(0, 8, kSignature, 8) != 0) return true;  // not a PNG
  auto be32 = [&](size_t i) {
    return uint32_t(static_cast<unsigned char>(b[i])) << 24 | uint32_t(static_cast<unsigned char>(b[i + 1])) << 16 |
           uint32_t(static_cast<unsigned char>(b[i + 2])) << 8 | uint32_t(static_cast<unsigned char>(b[i + 3]));
  };
  for (size_t pos = 8; pos + 8 <= b.size();) {
    const uint64_t len = be32(pos);
    if (len > b.size() - pos - 8) return false;
    if (b.compare(pos + 4, 4, "IEND") == 0) break;
    pos += size_t(len) + 12;
  }
  return true;
}

// An uncompressed BMP whose header claims more rows than the file carries: stb reads the missing
// pixels as zeros, megapixels of them from a few hundred bytes.
bool BmpRowsFit(const std::string& b) {
  if (b.size() < 30 || b[0] != 'B' || b[1] != 'M') return true;
  auto le = [&](size_t i, int n) {
    uint32_t v = 0;
    for (int k = n - 1; k >= 0; --k) v = v << 8 | (i + size_t(k) < b.size() ? static_cast<unsigned char>(b[i + size_t(k)]) : 0u);
    return v;
  };
  const uint32_t offset = le(10, 4), header = le(14, 4);
  int64_t width, height;
  uint32_t bpp, compression = 0;
  if (header == 12) {  // the old core header
    width = int16_t(le(18, 2));
    height = int16_t(le(20, 2));
    bpp = le(24, 2);
  } else {
    width = int32_t(le(18, 4));
    height = int32_t(le(22, 4));
    bpp = le(28, 2);
    compression = le(30, 4);
  }
  if (compression != 0 && compression != 3) return true;  // stb refuses or checks these itself
  if (width <= 0 || bpp == 0 || bpp > 32) return true;
  const uint64_t row = (uint64_t(width) * bpp + 31) / 32 * 4;
  const uint64_t rows = uint64_t(height < 0 ? -height : height);
  return uint64_t(offset) + row * rows <= b.size();
}

}  // namespace

std::shared_ptr<const Texture> PlaceholderTexture() {
  static const std::shared_ptr<const Texture> tex = [] {
    auto t = std::make_shared<Texture>();
    t->width = t->height = 8;
    t->placeholder = true;
    t->rgba.resize(8 * 8 * 4);
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x) {
        uint8_t v = ((x / 4) ^ (y / 4)) ? 0xC0 : 0xFF;
        uint8_t* p = &t->rgba[size_t(y * 8 + x) * 4];
        p[0] = p[1] = p[2] = v;
        p[3] = 0xFF;
      }
    return t;
  }();
  return tex;
}

std::shared_ptr<const Texture> DecodeImage(const std::string& bytes, std::string* error, int maxWidth, int maxHeight) {
  auto fail = [&](std::string why) {
    if (error) *error = std::move(why);
    return PlaceholderTexture();
  };
  if (bytes.empty()) return fail("empty image");
  if (bytes.size() > size_t(INT_MAX)) return fail("image too large");
  if (!JpegHuffmanTablesFit(bytes)) return fail("bad DHT header");
  if (!PngChunksFit(bytes)) return fail("PNG chunk longer than the file");
  auto* data = reinterpret_cast<const stbi_uc*>(bytes.data());
  int w = 0, h = 0, n = 0;
  // stb does not always say why (an animated GIF's end marker gives no picture and no reason), and its
  // reason is null before the first failure.
  auto reason = [] {
    const char* why = stbi_failure_reason();
    return std::string(why && *why ? why : "image does not decode");
  };
  // Check the size from the header first, so a huge picture is refused before any pixel memory.
  if (!stbi_info_from_memory(data, int(bytes.size()), &w, &h, &n)) return fail(reason());
  if (w <= 0 || h <= 0 || (long long)w * h > kMaxImagePixels)
    return fail("image of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is over the cap");
  if (!BmpRowsFit(bytes)) return fail("BMP shorter than the pixels it claims");
  stbi_uc* px = stbi_load_from_memory(data, int(bytes.size()), &w, &h, &n, 4);
  if (!px) return fail(reason());
  auto t = std::make_shared<Texture>();
  // Scaled into the place's size straight from the decoder's pixels, which then go.
  const double scale = std::min({1.0, maxWidth > 0 ? double(maxWidth) / w : 1.0, maxHeight > 0 ? double(maxHeight) / h : 1.0});
  if (scale < 1.0) {
    t->width = std::max(1, int(w * scale + 0.5));
    t->height = std::max(1, int(h * scale + 0.5));
    t->rgba.resize(size_t(t->width) * size_t(t->height) * 4);
    stbir_resize_uint8_generic(px, w, h, 0, t->rgba.data(), t->width, t->height, 0, 4, 3, 0, STBIR_EDGE_CLAMP,
                               STBIR_FILTER_TRIANGLE, STBIR_COLORSPACE_LINEAR, nullptr);
  } else {
    t->width = w;
    t->height = h;
    t->rgba.assign(px, px + size_t(w) * size_t(h) * 4);
  }
  stbi_image_free(px);
  if (error) error->clear();
  return t;
}

Sprite MakeSprite(std::shared_ptr<const Texture> texture) {
  Sprite s;
  if (texture) {
    s.width = float(texture->width);
    s.height = float(texture->height);
  }
  s.texture = std::move(texture);
  return s;
}

}  // namespace platform
