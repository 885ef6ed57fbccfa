/*
 * Copies pixels from the framebuffer bound for reading into memory and passes them to
 * stb_image_write as tightly packed RGB.
 */
#include "frontend/screenshot.h"

#include <vector>

#include <epoxy/gl.h>

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/log.h"

namespace frontend {

bool SaveFramebufferPng(const std::string& path, int w, int h) {
  if (w <= 0 || h <= 0) return false;
  std::vector<unsigned char> px(size_t(w) * size_t(h) * 3);
  // Rows must be exactly w * 3 bytes, the stride given to the PNG writer; the default alignment of
  // 4 would pad a width of 5 from 15 to 16 bytes and overrun px.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  GLint fbo = 0;
  glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &fbo);
  glReadBuffer(fbo ? GL_COLOR_ATTACHMENT0 : GL_BACK);
  glReadPixels(0, 0, w, h, GL_RGB, GL_UNSIGNED_BYTE, px.data());
  // OpenGL rows run bottom up, PNG rows top down.
  stbi_flip_vertically_on_write(1);
  if (!stbi_write_png(path.c_str(), w, h, 3, px.data(), w * 3)) {
    engine::LogWarning("Screenshot could not be written to " + engine::Escaped(path));
    return false;
  }
  engine::Log("Screenshot saved to " + engine::Escaped(path));
  return true;
}

}  // namespace frontend
