#include "frontend/render/sky_pass.h"

#include "frontend/render/view_math.h"

namespace frontend {
namespace {

// The near and far points of each corner's ray, still homogeneous: they interpolate linearly over
// the screen, so the fragment shader only divides instead of unprojecting.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
out vec4 vNear;
out vec4 vFar;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNear = uInvViewProj * vec4(p, -1.0, 1.0);
  vFar = uInvViewProj * vec4(p, 1.0, 1.0);
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// A gradient sky: the sky colour overhead fading into the fog colour at the horizon and below it.
const char* kSkyFs = R"(#version 330 core
in vec4 vNear;
in vec4 vFar;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 frag;
void main() {
  vec3 d = normalize(vFar.xyz / vFar.w - vNear.xyz / vNear.w);
  float t = d.y;
  vec3 c = t > 0.0 ? mix(uHorizon, uTop, pow(clamp(t, 0.0, 1.0), 0.6)) : mix(uHorizon, uGround, clamp(-t * 6.0, 0.0, 1.0));
  float s = max(dot(d, -uSunDir), 0.0);
  // s^12 for the glow and about s^400 for the disc, by squaring.
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
  float s128 = s64 * s64, s256 = s128 * s128;
  c += uSunColor * (s256 * s128 * s16) * 0.8 + uSunColor * (s8 * s4) * 0.08;
  frag = vec4(c, 1.0);
}
)";

}  // namespace

SkyPass::~SkyPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
}

bool SkyPass::Init() {
  if (!program_.Build("sky", kSkyVs, kSkyFs)) return false;
  glGenVertexArrays(1, &vao_);
  return true;
}

bool SkyPass::Draw(const engine::RenderSettings& rs, const engine::Mat4& viewProj, engine::Vec3 sunDir,
                   engine::Vec3 sunColor) {
  using engine::Vec3;
  if (!rs.skybox) return false;
  Vec3 top = Rgb(rs.skybox->color);
  Vec3 fog = rs.fog ? Rgb(rs.fogColor) : glm::mix(top, Vec3(1), 0.5f);
  program_.Use();
  program_.Set("uInvViewProj", glm::inverse(viewProj));
  program_.Set("uTop", top);
  program_.Set("uHorizon", glm::mix(top, fog, 0.7f));
  program_.Set("uGround", fog * 0.9f);
  program_.Set("uSunDir", sunDir);
  program_.Set("uSunColor", rs.fog && rs.fogDensity > 0.01f ? Vec3(0) : sunColor);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  return true;
}

}  // namespace frontend
