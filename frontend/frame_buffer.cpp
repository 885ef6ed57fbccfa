/*
 * Renders into an offscreen colour and depth target and copies the colour to the window. Begin
 * leads each frame and decides through ok_ where drawing goes; Present and BindForRead follow that
 * decision, so after a refusal drawing and reading both use framebuffer 0 and Present does
 * nothing.
 */
#include "frontend/frame_buffer.h"

#include "engine/log.h"

namespace frontend {

FrameBuffer::~FrameBuffer() {
  // The GL context must still be current here, as these calls act on it.
  if (fbo_) glDeleteFramebuffers(1, &fbo_);
  if (color_) glDeleteRenderbuffers(1, &color_);
  if (depth_) glDeleteRenderbuffers(1, &depth_);
}

bool FrameBuffer::Begin(int w, int h) {
  if (w <= 0 || h <= 0) return false;
  // The GL names are made on first use rather than in a constructor, since they need a current
  // context.
  if (!fbo_) {
    glGenFramebuffers(1, &fbo_);
    glGenRenderbuffers(1, &color_);
    glGenRenderbuffers(1, &depth_);
  }
  // The size starts at 0 x 0 and smaller requests are turned away above, so the first call always
  // allocates. A refused size is remembered too, and is tried again only once the size changes.
  if (w != width_ || h != height_) {
    width_ = w;
    height_ = h;
    glBindRenderbuffer(GL_RENDERBUFFER, color_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindRenderbuffer(GL_RENDERBUFFER, depth_);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, color_);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depth_);
    bool was = ok_;
    ok_ = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    if (!ok_ && was) engine::LogWarning("The frame buffer is incomplete; drawing to the window directly");
  }
  glBindFramebuffer(GL_FRAMEBUFFER, ok_ ? fbo_ : 0);
  return ok_;
}

void FrameBuffer::Present(int ww, int wh) {
  if (!ok_) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, fbo_);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  glBlitFramebuffer(0, 0, width_, height_, 0, 0, ww, wh, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void FrameBuffer::BindForRead() { glBindFramebuffer(GL_READ_FRAMEBUFFER, ok_ ? fbo_ : 0); }

}  // namespace frontend
