#pragma once
// The frame is drawn into a framebuffer of our own at the window's size, then copied to the window.
// Screenshots read it, so a saved frame is whole even when the window system has not yet resized the
// window's own surface (a full-screen switch without a window manager never does).
#include <epoxy/gl.h>

namespace frontend {

class FrameBuffer {
 public:
  FrameBuffer() = default;
  ~FrameBuffer();
  FrameBuffer(const FrameBuffer&) = delete;
  FrameBuffer& operator=(const FrameBuffer&) = delete;

  // Binds it for drawing at width x height, (re)making it when the size changed; false if the driver
  // refuses it (the caller then draws to the window directly).
  bool Begin(int width, int height);
  // Copies it to the window's surface, scaled to fit.
  void Present(int windowWidth, int windowHeight);
  // Binds it for reading (screenshots).
  void BindForRead();
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  GLuint fbo_ = 0, color_ = 0, depth_ = 0;
  int width_ = 0, height_ = 0;
  bool ok_ = false;
};

}  // namespace frontend
