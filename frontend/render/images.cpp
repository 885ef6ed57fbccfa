// The GPU images of the scene: textures made from the game's procedural pictures, and the offscreen
// targets that mirror and map cameras draw into.
#include <algorithm>
#include <vector>

#include "engine/log.h"
#include "frontend/procedural_pictures.h"
#include "frontend/scene_renderer.h"

namespace frontend {

GLuint SceneRenderer::TextureFor(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  PixelImage img = ProceduralPictures::Texture(name);
  // The material textures are grey grain that scales the surface's own colour, so one channel
  // carries them: a quarter of the memory, and software rendering fetches and filters one value a
  // texel instead of four.
  std::vector<uint8_t> grey(size_t(img.width) * size_t(img.height));
  for (size_t i = 0; i < grey.size(); ++i) grey[i] = img.rgba[i * 4];
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, img.width, img.height, 0, GL_RED, GL_UNSIGNED_BYTE, grey.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGenerateMipmap(GL_TEXTURE_2D);
  // Nearest mip level, filtered within it: a third of trilinear's cost in software.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_[name] = t;
  textureBytes_ += int64_t(img.width) * img.height * 4 / 3;  // one byte a texel; a full mip chain adds a third
  return t;
}

SceneRenderer::Target& SceneRenderer::TargetFor(const std::string& name) {
  float aspect = 1;
  if (auto it = targetAspect_.find(name); it != targetAspect_.end()) aspect = std::clamp(it->second, 0.25f, 4.f);
  int w = aspect >= 1 ? 512 : int(512 * aspect), h = aspect >= 1 ? int(512 / aspect) : 512;
  if (auto it = targetPixels_.find(name); it != targetPixels_.end()) {
    // Rounded up, so a window resized by a few pixels keeps its targets.
    auto fit = [](int px) { return std::clamp((px + 63) / 64 * 64, 64, 1024); };
    w = fit(it->second.first);
    h = fit(it->second.second);
  }
  Target& t = targets_[name];
  if (t.fbo[0] && t.width == w && t.height == h) return t;
  if (!t.fbo[0]) {
    glGenFramebuffers(2, t.fbo);
    glGenTextures(2, t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  textureBytes_ += int64_t(w) * h * 12 - int64_t(t.width) * t.height * 12;  // two colour images and a depth, 4 bytes each
  t.width = w;
  t.height = h;
  t.blank = true;
  t.drawn = false;
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  for (int i = 0; i < 2; ++i) {
    glBindTexture(GL_TEXTURE_2D, t.color[i]);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo[i]);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color[i], 0);
    // One depth buffer serves both: it is cleared each time either is drawn.
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
      engine::LogWarning("Render target \"" + name + "\" is incomplete; its image stays blank");
      break;
    }
  }
  return t;
}

GLuint SceneRenderer::TargetTexture(const std::string& name) const {
  auto it = targets_.find(name);
  return it == targets_.end() ? 0 : it->second.color[it->second.front];
}

}  // namespace frontend
