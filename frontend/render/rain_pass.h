#pragma once
// Rain: each emitting particle system's box filled with falling streaks, drawn as blended lines.
#include <utility>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render.h"
#include "frontend/gl_program.h"

namespace frontend {

class RainPass {
 public:
  RainPass() = default;
  ~RainPass();
  RainPass(const RainPass&) = delete;
  RainPass& operator=(const RainPass&) = delete;

  bool Init();
  // Draws the systems (world matrix, system) at real time t; returns the number of streaks drawn,
  // -1 when there was nothing to draw (no draw call made).
  int Draw(const std::vector<std::pair<engine::Mat4, const engine::ParticleSystem*>>& systems, float t,
           const engine::Mat4& viewProj);

 private:
  GlProgram program_;
  GLuint vao_ = 0, vbo_ = 0;
  std::vector<float> scratch_;
};

}  // namespace frontend
