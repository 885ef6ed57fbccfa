#pragma once
// The sky behind the scene: a gradient from the skybox colour overhead into the fog at the horizon,
// with the sun's disc and glow and drifting clouds (more of them, and darker, the greyer the sky),
// drawn as one screen-filling triangle at the far plane.
#include <epoxy/gl.h>

#include "engine/render.h"
#include "frontend/gl_program.h"

namespace frontend {

class SkyPass {
 public:
  SkyPass() = default;
  ~SkyPass();
  SkyPass(const SkyPass&) = delete;
  SkyPass& operator=(const SkyPass&) = delete;

  bool Init();
  // Draws after the opaque meshes (where they stand, the depth test keeps them); false when the
  // settings have no skybox, so the camera's background colour stands.
  bool Draw(const engine::RenderSettings& rs, const engine::Mat4& viewProj, engine::Vec3 sunDir,
            engine::Vec3 sunColor, double time);

 private:
  GlProgram program_;
  GLuint vao_ = 0, clouds_ = 0;
};

}  // namespace frontend
