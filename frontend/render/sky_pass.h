#pragma once
// The sky behind the scene: a gradient from the skybox colour overhead into the fog at the horizon,
// with the sun's disc and glow and drifting clouds (more of them, and darker, the greyer the sky),
// drawn at the far plane over the part of the screen above where it turns into its plain ground
// colour; below that line the view is cleared to that colour instead (software rendering pays for
// every pixel a pass covers, even those the land hides).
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
  // The colour of the sky well below the horizon, where it stops changing: the view is cleared to it.
  static engine::Vec3 GroundColor(const engine::RenderSettings& rs);
  // The lowest point of the screen (-1 to 1, bottom to top) the sky must still cover: under it every
  // ray looks so far down that the sky is GroundColor (no sun glow either, the sun standing high).
  static float LowestRow(const engine::Mat4& viewProj, engine::Vec3 sunDir, bool sunShows);

 private:
  GlProgram program_;
  GLuint vao_ = 0, clouds_ = 0;
};

}  // namespace frontend
