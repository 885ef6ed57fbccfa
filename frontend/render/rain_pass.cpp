/*
 * Draws rain without simulating drops: a streak's place is worked out afresh from its index and
 * the time, so nothing about it is kept between frames. Init must succeed before Draw, which
 * gathers the streaks of all systems into one reused vertex list, uploads it and issues a single
 * line draw. Blending is left as the caller set it.
 */
#include "frontend/render/rain_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace frontend {
namespace {

const char* kLineVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec4 aColor;
uniform mat4 uViewProj;
out vec4 vColor;
void main() { vColor = aColor; gl_Position = uViewProj * vec4(aPos, 1.0); }
)";
const char* kLineFs = R"(#version 330 core
in vec4 vColor;
out vec4 frag;
void main() { frag = vColor; }
)";

// Depends on its arguments alone, so streak i keeps its column and phase from frame to frame; the
// salt gives x, z and phase separate values in 0 to 1.
float Hash01(uint32_t i, uint32_t salt) {
  uint32_t h = i * 2654435761u ^ (salt * 40503u + 0x9e3779b9u);
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return float(h & 0xffffff) / float(0xffffff);
}

}  // namespace

RainPass::~RainPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (vbo_) glDeleteBuffers(1, &vbo_);
}

bool RainPass::Init() {
  if (!program_.Build("lines", kLineVs, kLineFs)) return false;
  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

int RainPass::Draw(const std::vector<std::pair<engine::Mat4, const engine::ParticleSystem*>>& systems, float t,
                   const engine::Mat4& viewProj) {
  using engine::Vec3;
  if (systems.empty()) return -1;
  scratch_.clear();
  for (auto& [m, ps] : systems) {
    // Only the translation is taken: the box stays axis-aligned and unscaled however the object is
    // turned.
    Vec3 centre(m[3]);
    // The floor keeps fmod's divisor below from being zero, which would give NaN heights.
    Vec3 area = glm::max(ps->area, Vec3(0.1f));
    // The system's rate fills its box; keep the streak count bounded for software rendering.
    int count = std::clamp(int(ps->rate * 0.5f), 0, 3000);
    const float fall = 14.f, len = 0.6f;
    for (int i = 0; i < count; ++i) {
      float x = (Hash01(uint32_t(i), 1) - 0.5f) * area.x;
      float z = (Hash01(uint32_t(i), 2) - 0.5f) * area.z;
      float phase = Hash01(uint32_t(i), 3) * area.y;
      // Falls from the box's top and wraps: height 10, phase 3, t 1 gives fmod(17, 10) = 7, so y =
      // -2.
      float y = area.y * 0.5f - std::fmod(phase + t * fall, area.y);
      Vec3 p = centre + Vec3(x, y, z);
      Vec3 q = p + Vec3(0.05f, -len, 0.02f);
      const engine::Color& c = ps->color;
      // The streak's head fades in, so it reads as a falling drop rather than a stick.
      scratch_.insert(scratch_.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a * 0.2f});
      scratch_.insert(scratch_.end(), {q.x, q.y, q.z, c.r, c.g, c.b, c.a});
    }
  }
  program_.Use();
  program_.Set("uViewProj", viewProj);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(scratch_.size() * sizeof(float)), scratch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, GLsizei(scratch_.size() / 7));
  glBindVertexArray(0);
  // Two vertices of 7 floats make a streak; 0 is possible when the rates are too low.
  return int(scratch_.size() / 14);
}

}  // namespace frontend
