#include "frontend/render/sky_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "frontend/render/view_math.h"

namespace frontend {
namespace {

// Each corner's ray from the near plane to the far plane. Both planes face the camera, so points on
// them move linearly across the screen, and so does the ray between them: the fragment shader only
// normalises it.
const char* kSkyVs = R"(#version 330 core
uniform mat4 uInvViewProj;
uniform float uBottom;
out vec3 vRay;
void main() {
  vec2 p = vec2((gl_VertexID & 1) == 1 ? 1.0 : -1.0, (gl_VertexID & 2) == 2 ? 1.0 : uBottom);
  vec4 n = uInvViewProj * vec4(p, -1.0, 1.0);
  vec4 f = uInvViewProj * vec4(p, 1.0, 1.0);
  vRay = f.xyz / f.w - n.xyz / n.w;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// A gradient sky: the sky colour overhead fading into the fog colour at the horizon and below it,
// the sun's disc and glow, and clouds drifting on a plane high above, thinning towards the horizon.
const char* kSkyFs = R"(#version 330 core
const float kGroundSlope = 6.0;  // the gradient reaches the ground colour at d.y = -1 / 6
in vec3 vRay;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform sampler2D uClouds;
uniform float uCover;
uniform vec3 uCloudColor;
uniform vec2 uDrift;
out vec4 frag;
void main() {
  vec3 d = normalize(vRay);
  float t = d.y;
  // sqrt for the gradient's curve: a pow() costs software rendering a log and an exp per pixel.
  vec3 c = t > 0.0 ? mix(uHorizon, uTop, sqrt(clamp(t, 0.0, 1.0))) : mix(uHorizon, uGround, clamp(-t * kGroundSlope, 0.0, 1.0));
  float s = max(dot(d, -uSunDir), 0.0);
  // s^12 for the glow and about s^400 for the disc, by squaring.
  float s2 = s * s, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8, s32 = s16 * s16, s64 = s32 * s32;
  float s128 = s64 * s64, s256 = s128 * s128;
  c += uSunColor * (s256 * s128 * s16) * 0.8 + uSunColor * (s8 * s4) * 0.08;
  if (t > 0.0) {
    float n = texture(uClouds, d.xz / (t + 0.12) * 0.12 + uDrift).r;
    float edge = 0.56 - uCover * 0.35;
    float k = clamp((n - edge) * 5.0, 0.0, 1.0) * clamp(t * 6.0, 0.0, 1.0);
    // Thick clouds are shaded underneath; thin ones let the sky through.
    c = mix(c, uCloudColor * (1.0 - 0.18 * k), k * 0.9);
  }
  frag = vec4(c, 1.0);
}
)";

// Where the fragment shader's gradient ends (kGroundSlope), with a margin.
constexpr float kGroundRay = -1.f / 6.f - 0.02f;

// A tiling field of soft noise for the clouds: value noise on a wrapping lattice, four octaves.
std::vector<uint8_t> CloudNoise(int size) {
  auto hash = [](int x, int y, int salt) {
    uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + uint32_t(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    return float((h ^ (h >> 16)) & 0xffff) / 65535.f;
  };
  std::vector<uint8_t> out(size_t(size) * size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      float v = 0, amp = 0.5f, norm = 0;
      for (int o = 0, cells = 4; o < 4; ++o, cells *= 2, amp *= 0.5f) {
        float fx = float(x) * cells / size, fy = float(y) * cells / size;
        int ix = int(fx), iy = int(fy);
        float tx = fx - ix, ty = fy - iy;
        tx = tx * tx * (3 - 2 * tx);
        ty = ty * ty * (3 - 2 * ty);
        auto g = [&](int a, int b) { return hash(a % cells, b % cells, o); };
        float top = g(ix, iy) + (g(ix + 1, iy) - g(ix, iy)) * tx;
        float bottom = g(ix, iy + 1) + (g(ix + 1, iy + 1) - g(ix, iy + 1)) * tx;
        v += amp * (top + (bottom - top) * ty);
        norm += amp;
      }
      out[size_t(y) * size + size_t(x)] = uint8_t(std::clamp(v / norm, 0.f, 1.f) * 255);
    }
  return out;
}

}  // namespace

SkyPass::~SkyPass() {
  if (vao_) glDeleteVertexArrays(1, &vao_);
  if (clouds_) glDeleteTextures(1, &clouds_);
}

bool SkyPass::Init() {
  if (!program_.Build("sky", kSkyVs, kSkyFs)) return false;
  glGenVertexArrays(1, &vao_);
  const int size = 256;
  std::vector<uint8_t> noise = CloudNoise(size);
  glGenTextures(1, &clouds_);
  glBindTexture(GL_TEXTURE_2D, clouds_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, size, size, 0, GL_RED, GL_UNSIGNED_BYTE, noise.data());
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  glGenerateMipmap(GL_TEXTURE_2D);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  return true;
}

engine::Vec3 SkyPass::GroundColor(const engine::RenderSettings& rs) {
  engine::Vec3 top = rs.skybox ? Rgb(rs.skybox->color) : engine::Vec3(0.5f);
  return (rs.fog ? Rgb(rs.fogColor) : glm::mix(top, engine::Vec3(1), 0.5f)) * 0.9f;
}

float SkyPass::LowestRow(const engine::Mat4& viewProj, engine::Vec3 sunDir, bool sunShows) {
  // The sun's glow (s^12) reaches under the ground line when the sun stands lower than about 35 degrees.
  if (sunShows && -sunDir.y < std::sin(glm::radians(35.f))) return -1;
  const engine::Mat4 inv = glm::inverse(viewProj);
  auto rayY = [&](float x, float y) {
    engine::Vec4 n = inv * engine::Vec4(x, y, -1, 1), f = inv * engine::Vec4(x, y, 1, 1);
    engine::Vec3 d = engine::Vec3(f) / f.w - engine::Vec3(n) / n.w;
    float len = glm::length(d);
    return len > 0 ? d.y / len : 0.f;
  };
  // Down each of a few columns, the lowest row whose ray still looks above the ground line, one step
  // lower again (the rays turn smoothly, by far less than the margin in a step).
  constexpr int kSteps = 64;
  float lowest = 2;
  for (int i = 0; i <= 8; ++i) {
    float x = -1 + 0.25f * float(i);
    for (int k = 0; k <= kSteps; ++k) {
      float y = -1 + 2 * float(k) / kSteps;
      if (rayY(x, y) > kGroundRay) {
        lowest = std::min(lowest, y - 2.f / kSteps);
        break;
      }
    }
  }
  return lowest > 1 ? 1 : std::max(-1.f, lowest - 0.02f);  // 1: no ray sees the sky above its ground
}

bool SkyPass::Draw(const engine::RenderSettings& rs, const engine::Mat4& viewProj, engine::Vec3 sunDir,
                   engine::Vec3 sunColor, double time) {
  using engine::Vec3;
  if (!rs.skybox) return false;
  Vec3 top = Rgb(rs.skybox->color);
  Vec3 fog = rs.fog ? Rgb(rs.fogColor) : glm::mix(top, Vec3(1), 0.5f);
  Vec3 sun = rs.fog && rs.fogDensity > 0.01f ? Vec3(0) : sunColor;
  float bottom = LowestRow(viewProj, sunDir, glm::length(sun) > 0);
  if (bottom >= 1) return false;  // looking down on the land: all ground colour, cleared already
  program_.Use();
  program_.Set("uInvViewProj", glm::inverse(viewProj));
  program_.Set("uBottom", bottom);
  program_.Set("uTop", top);
  program_.Set("uHorizon", glm::mix(top, fog, 0.7f));
  program_.Set("uGround", GroundColor(rs));
  program_.Set("uSunDir", sunDir);
  program_.Set("uSunColor", sun);
  // Greyer, darker skies are more overcast: the rain's cloudy sky all but closes over.
  float hi = std::max({top.r, top.g, top.b}), lo = std::min({top.r, top.g, top.b});
  float saturation = hi > 0 ? (hi - lo) / hi : 0, brightness = (top.r + top.g + top.b) / 3;
  float cover = std::clamp(0.5f - saturation + (1 - brightness) * 0.6f, 0.12f, 0.85f);
  program_.Set("uCover", cover);
  program_.Set("uCloudColor", glm::mix(Vec3(1.0f), top, 0.12f) * (0.62f + 0.4f * brightness));
  program_.Set("uDrift", engine::Vec2(float(std::fmod(time * 0.0015, 1.0)), float(std::fmod(time * 0.0006, 1.0))));
  program_.Set("uClouds", 1);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, clouds_);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
  return true;
}

}  // namespace frontend
