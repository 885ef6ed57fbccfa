#include "frontend/scene_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <tuple>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "frontend/procedural_pictures.h"

namespace frontend {
namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

// Lighting is worked out per vertex: the meshes are flat-faced boxes and cylinders, where that is
// exact for the sun's diffuse light, and software rendering pays for every instruction per pixel.
const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec3 aObject;  // the mesh's own coordinates, kept when still meshes are merged
layout(location = 3) in vec4 aColor;   // merged meshes carry their materials' colours; else white
layout(location = 4) in vec3 aEmission;
layout(location = 5) in mat4 iModel;   // per instance, when uInstanced
layout(location = 9) in mat3 iNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMat;
uniform int uInstanced;
uniform vec3 uEye;
uniform int uMode;          // 0 lit, 1 unlit, 2 emissive
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec3 vView;
out vec3 vNormal;
out vec3 vObject;
out vec4 vColor;
out vec3 vEmission;
out vec3 vLight;
out float vSpec;
void main() {
  vColor = aColor;
  vEmission = aEmission;
  mat4 model = uInstanced == 1 ? iModel : uModel;
  mat3 normalMat = uInstanced == 1 ? iNormal : mat3(uNormalMat);
  vec4 w = model * vec4(aPos, 1.0);
  vView = uEye - w.xyz;
  vObject = aObject;
  vec3 n = normalize(normalMat * aNormal);
  vec3 v = normalize(vView);
  if (dot(n, v) < 0.0) n = -n;  // the side facing the eye is lit, whichever way the mesh winds
  vNormal = n;
  if (uMode == 0) {
    float diff = max(dot(n, -uSunDir), 0.0);
    vec3 h = normalize(v - uSunDir);
    float s1 = max(dot(n, h), 0.0), s2 = s1 * s1, s4 = s2 * s2, s8 = s4 * s4, s16 = s8 * s8;
    vSpec = s16 * s16 * 0.15;
    vLight = uAmbient + uSunColor * diff;
  } else {
    vSpec = 0.0;
    vLight = vec3(1.0);
  }
  gl_Position = uViewProj * w;
}
)";

// Meshes carry no texture coordinates, so textures are projected along the surface's main axis in
// object space, 8 m to a tile (a road 8 m wide gets its lines in place).
const char* kMeshFs = R"(#version 330 core
in vec3 vView;
in vec3 vNormal;
in vec3 vObject;
in vec4 vColor;
in vec3 vEmission;
in vec3 vLight;
in float vSpec;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uMode;
uniform int uHasTex;
uniform sampler2D uTex;
uniform vec3 uSunColor;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
out vec4 frag;
void main() {
  vec4 base = uColor * vColor;
  if (uHasTex == 1) {
    vec3 a = abs(vNormal);
    vec2 uv = a.y > max(a.x, a.z) ? vObject.xz : (a.x > a.z ? vObject.zy : vObject.xy);
    base.rgb *= texture(uTex, uv / 8.0 + 0.5).rgb * 2.0;
  }
  vec3 c = base.rgb * vLight + uSunColor * vSpec + uEmission + vEmission;
  if (uMode == 2) c = max(c, base.rgb * 1.2);
  if (uFog == 1) {
    float f = clamp(exp(-dot(vView, vView) * uFogDensity * uFogDensity), 0.0, 1.0);
    c = mix(uFogColor, c, f);
  }
  frag = vec4(c, base.a);
}
)";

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

Vec3 Rgb(const engine::Color& c) { return Vec3(c.r, c.g, c.b); }

// The engine's cameras look along +z with x right (left-handed); OpenGL looks along -z.
Mat4 ViewMatrix(Vec3 pos, engine::Quat rot) {
  Mat4 world = glm::translate(Mat4(1), pos) * glm::mat4_cast(rot);
  return glm::scale(Mat4(1), Vec3(1, 1, -1)) * glm::inverse(world);
}

Mat4 Projection(const engine::Camera& cam, float aspect) {
  float nearClip = std::max(cam.nearClip, 0.01f), farClip = std::max(cam.farClip, nearClip + 1);
  if (cam.orthographic) {
    float h = cam.orthographicSize, w = h * aspect;
    return glm::ortho(-w, w, -h, h, nearClip, farClip);
  }
  float fov = std::clamp(cam.fieldOfView, 1.f, 179.f);
  return glm::perspective(glm::radians(fov), aspect, nearClip, farClip);
}

// Still meshes are merged per area of this size, so the view can still skip areas it does not see.
constexpr float kBatchCell = 96;
// Frames a renderer must keep its place and look before it is merged, and how often it may leave a
// merged mesh again before it is drawn on its own for good (blinking lamps, doors).
constexpr int kStillFrames = 30;
constexpr int kMaxLeaves = 3;
constexpr int kBatchFloats = 16;     // position, normal, mesh coordinates, colour, emission
constexpr int kInstanceFloats = 32;  // colour, emission, model matrix, normal matrix

bool ColorLess(const engine::Color& a, const engine::Color& b) {
  return std::tie(a.r, a.g, a.b, a.a) < std::tie(b.r, b.g, b.b, b.a);
}

// The mesh shader's uMode for a material's shader name.
int ShadingMode(const std::string& shader) { return shader == "unlit" ? 1 : shader == "emissive" ? 2 : 0; }

float Hash01(uint32_t i, uint32_t salt) {
  uint32_t h = i * 2654435761u ^ (salt * 40503u + 0x9e3779b9u);
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return float(h & 0xffffff) / float(0xffffff);
}

}  // namespace

bool SceneRenderer::Look::operator<(const Look& o) const {
  if (ColorLess(color, o.color)) return true;
  if (ColorLess(o.color, color)) return false;
  if (ColorLess(emission, o.emission)) return true;
  if (ColorLess(o.emission, emission)) return false;
  return std::tie(shader, texture) < std::tie(o.shader, o.texture);
}

bool SceneRenderer::BatchKey::operator<(const BatchKey& o) const {
  if (std::tie(cellX, cellZ) != std::tie(o.cellX, o.cellZ)) return std::tie(cellX, cellZ) < std::tie(o.cellX, o.cellZ);
  return look < o.look;
}

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
  for (auto& [_, m] : shapes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  if (instanceVbo_) glDeleteBuffers(1, &instanceVbo_);
  for (auto& [_, t] : textures_) glDeleteTextures(1, &t);
  for (auto& [_, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  for (auto& b : batches_) FreeBatch(b);
  if (skyVao_) glDeleteVertexArrays(1, &skyVao_);
  if (lineVao_) glDeleteVertexArrays(1, &lineVao_);
  if (lineVbo_) glDeleteBuffers(1, &lineVbo_);
}

bool SceneRenderer::Init() {
  if (!meshProgram_.Build("mesh", kMeshVs, kMeshFs) || !skyProgram_.Build("sky", kSkyVs, kSkyFs) ||
      !lineProgram_.Build("lines", kLineVs, kLineFs))
    return false;
  perDraw_.model = meshProgram_.Uniform("uModel");
  perDraw_.normalMat = meshProgram_.Uniform("uNormalMat");
  perDraw_.color = meshProgram_.Uniform("uColor");
  perDraw_.emission = meshProgram_.Uniform("uEmission");
  perDraw_.mode = meshProgram_.Uniform("uMode");
  perDraw_.hasTex = meshProgram_.Uniform("uHasTex");
  perDraw_.instanced = meshProgram_.Uniform("uInstanced");
  glGenBuffers(1, &instanceVbo_);
  glGenVertexArrays(1, &skyVao_);
  glGenVertexArrays(1, &lineVao_);
  glGenBuffers(1, &lineVbo_);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 7 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, 7 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  return true;
}

void SceneRenderer::Collect(engine::Engine& engine) {
  items_.clear();
  particles_.clear();
  cameras_.clear();
  canvases_.clear();
  bool sunFound = false;
  // Walk each scene's trees once, carrying the parent's matrix, and skip inactive branches whole.
  auto visit = [&](auto&& self, engine::GameObject* o, const Mat4& parent) -> void {
    if (!o->activeSelf() || o->destroyed()) return;
    Mat4 m = parent * glm::translate(Mat4(1), o->localPosition()) * glm::mat4_cast(o->localRotation()) *
             glm::scale(Mat4(1), o->localScale());
    for (auto& c : o->components()) {
      if (!c->enabled()) continue;
      engine::Component* comp = c.get();
      if (auto* r = dynamic_cast<engine::MeshRenderer*>(comp)) {
        if (r->mesh && r->material && !r->mesh->indices.empty()) {
          items_.push_back({m, r->mesh.get(), r, nullptr});
          TrackStill(items_.back());
        }
      } else if (auto* cam = dynamic_cast<engine::Camera*>(comp)) {
        cameras_.push_back({m, cam});
      } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(comp)) {
        if (ps->emitting) particles_.push_back({m, ps});
      } else if (auto* cv = dynamic_cast<engine::Canvas*>(comp)) {
        canvases_.push_back(cv);
      } else if (auto* l = dynamic_cast<engine::Light*>(comp)) {
        if (!sunFound) {
          sunFound = true;
          sunDir_ = glm::normalize(Vec3(m * Vec4(0, 0, 1, 0)));
          sunColor_ = Rgb(l->color) * l->intensity;
        }
      }
    }
    for (auto* k : o->children()) self(self, k, m);
  };
  for (auto* s : engine.openScenes())
    for (auto* root : s->roots) visit(visit, root, Mat4(1));
  if (!sunFound) {
    sunDir_ = glm::normalize(Vec3(0.3f, -1, 0.4f));
    sunColor_ = Vec3(1, 0.97f, 0.9f);
  }
}

void SceneRenderer::Render(engine::Engine& engine, int width, int height, bool everyFrame) {
  ++frame_;
  stats_ = {};
  Collect(engine);
  UpdateBatches();
  GLint screenFbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screenFbo);
  std::stable_sort(cameras_.begin(), cameras_.end(), [](auto& a, auto& b) { return a.second->depth < b.second->depth; });
  auto offscreenStart = std::chrono::steady_clock::now();
  for (auto& [m, cam] : cameras_) {
    if (cam->targetTexture.empty()) continue;
    // Mirrors and the minimap are small on screen: mirrors every other frame, the map (which only
    // scrolls) every fourth, on frames the mirrors leave free.
    bool fresh = !targets_.count(cam->targetTexture);
    bool due = cam->orthographic ? frame_ % 4 == 1 : frame_ % 2 == 0;
    if (!fresh && !due && !everyFrame) continue;
    Target& t = TargetFor(cam->targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    DrawView(engine, cam, t.width, t.height, false);
  }
  stats_.offscreenDrawCalls = stats_.drawCalls;
  stats_.offscreenSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - offscreenStart).count();
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFbo));
  // The main camera as Camera::main() chooses it, from the cameras just collected (no second walk).
  engine::Camera* main = nullptr;
  for (auto& [m, cam] : cameras_) main = engine::Camera::PreferMain(main, cam);
  DrawView(engine, main, width, height, true);
  ForgetUnused();
}

void SceneRenderer::DrawView(engine::Engine& engine, engine::Camera* cam, int width, int height, bool toScreen) {
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  engine::Color bg = cam ? cam->background : engine::Color{0.05f, 0.05f, 0.07f, 1};
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam) return;  // a page with no camera is all interface
  engine::GameObject* o = cam->gameObject();
  Vec3 eye = o->position();
  Mat4 viewProj = Projection(*cam, float(width) / float(std::max(height, 1))) * ViewMatrix(eye, o->rotation());
  orthographic_ = cam->orthographic;
  eye_ = eye;
  const engine::RenderSettings& rs = engine.renderSettings();
  // The fog factor exp(-(d * density)^2) falls under 1/255 at 2.354 / density.
  cullDistance_ = rs.fog && rs.fogDensity > 1e-5f ? 2.354f / rs.fogDensity : 1e30f;
  pixelsPerUnit_ = float(height) * 0.5f / std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.f, 179.f)) * 0.5f);
  // The view's six planes (Gribb and Hartmann), for skipping what lies outside it.
  Mat4 t = glm::transpose(viewProj);
  planes_[0] = t[3] + t[0];
  planes_[1] = t[3] - t[0];
  planes_[2] = t[3] + t[1];
  planes_[3] = t[3] - t[1];
  planes_[4] = t[3] + t[2];
  planes_[5] = t[3] - t[2];
  for (auto& p : planes_) p /= glm::length(Vec3(p));
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glDisable(GL_CULL_FACE);  // procedural meshes do not agree on winding
  glDisable(GL_BLEND);
  DrawOpaque(engine, viewProj, eye);
  DrawSky(engine, viewProj, cam);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawMeshes(engine, viewProj, eye, true);
  DrawRain(engine, viewProj, eye);
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawSky(engine::Engine& engine, const Mat4& viewProj, const engine::Camera* cam) {
  const engine::RenderSettings& rs = engine.renderSettings();
  if (!rs.skybox) return;  // the camera's background colour stands
  Vec3 top = Rgb(rs.skybox->color);
  Vec3 fog = rs.fog ? Rgb(rs.fogColor) : glm::mix(top, Vec3(1), 0.5f);
  skyProgram_.Use();
  skyProgram_.Set("uInvViewProj", glm::inverse(viewProj));
  skyProgram_.Set("uTop", top);
  skyProgram_.Set("uHorizon", glm::mix(top, fog, 0.7f));
  skyProgram_.Set("uGround", fog * 0.9f);
  skyProgram_.Set("uSunDir", sunDir_);
  skyProgram_.Set("uSunColor", rs.fog && rs.fogDensity > 0.01f ? Vec3(0) : sunColor_);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  ++stats_.drawCalls;
}

void SceneRenderer::DrawMeshes(engine::Engine& engine, const Mat4& viewProj, Vec3 eye, bool transparent) {
  const engine::RenderSettings& rs = engine.renderSettings();
  meshProgram_.Use();
  meshProgram_.Set("uViewProj", viewProj);
  meshProgram_.Set("uAmbient", Rgb(rs.ambientLight));
  meshProgram_.Set("uSunDir", sunDir_);
  meshProgram_.Set("uSunColor", sunColor_);
  meshProgram_.Set("uFog", rs.fog && !orthographic_ ? 1 : 0);  // map views look straight down through no haze
  meshProgram_.Set("uFogColor", Rgb(rs.fogColor));
  meshProgram_.Set("uFogDensity", rs.fogDensity);
  meshProgram_.Set("uEye", eye);
  meshProgram_.Set("uTex", 0);
  glActiveTexture(GL_TEXTURE0);
  draws_.clear();
  for (auto& it : items_) {
    if (it.track && it.track->batch >= 0) continue;  // drawn with its merged mesh
    const engine::Material& mat = *it.renderer->material;
    if ((mat.color.a < 0.999f) != transparent) continue;
    if (mat.shader == "sky") continue;
    Shape* g = Upload(it.renderer->mesh);
    if (!g || !g->count) continue;
    if (!Visible(*g, it.model)) {
      ++stats_.culled;
      continue;
    }
    draws_.push_back({g, ShadingMode(mat.shader), mat.mainTexture.empty() ? 0 : TextureFor(mat.mainTexture), &it});
  }
  if (draws_.empty()) return;
  // Opaque meshes go in any order, so equal ones are gathered; transparent ones keep theirs.
  if (!transparent)
    std::stable_sort(draws_.begin(), draws_.end(), [](const InstanceDraw& a, const InstanceDraw& b) {
      return std::tie(a.shape, a.mode, a.texture) < std::tie(b.shape, b.mode, b.texture);
    });
  instanceData_.clear();
  for (const InstanceDraw& d : draws_) {
    const engine::Material& mat = *d.item->renderer->material;
    const Mat4& m = d.item->model;
    glm::mat3 n = glm::inverseTranspose(glm::mat3(m));
    instanceData_.insert(instanceData_.end(), {mat.color.r, mat.color.g, mat.color.b, mat.color.a, mat.emission.r,
                                               mat.emission.g, mat.emission.b});
    instanceData_.insert(instanceData_.end(), &m[0][0], &m[0][0] + 16);
    instanceData_.insert(instanceData_.end(), &n[0][0], &n[0][0] + 9);
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instanceData_.size() * sizeof(float)), instanceData_.data(), GL_STREAM_DRAW);
  glUniform1i(perDraw_.instanced, 1);
  glUniform4f(perDraw_.color, 1, 1, 1, 1);
  glUniform3f(perDraw_.emission, 0, 0, 0);
  for (size_t i = 0; i < draws_.size();) {
    size_t j = i + 1;
    while (j < draws_.size() && draws_[j].shape == draws_[i].shape && draws_[j].mode == draws_[i].mode &&
           draws_[j].texture == draws_[i].texture)
      ++j;
    const InstanceDraw& d = draws_[i];
    glUniform1i(perDraw_.mode, d.mode);
    glUniform1i(perDraw_.hasTex, d.texture ? 1 : 0);
    if (d.texture) glBindTexture(GL_TEXTURE_2D, d.texture);
    glBindVertexArray(d.shape->vao);
    // The instance attributes of this run: colour, emission, model matrix, normal matrix.
    const GLsizei stride = kInstanceFloats * sizeof(float);
    const GLint sizes[9] = {4, 3, 4, 4, 4, 4, 3, 3, 3};
    size_t offset = i * kInstanceFloats;
    for (GLuint a = 0; a < 9; ++a) {
      glVertexAttribPointer(3 + a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
      offset += size_t(sizes[a]);
    }
    glDrawElementsInstanced(GL_TRIANGLES, d.shape->count, GL_UNSIGNED_INT, nullptr, GLsizei(j - i));
    ++stats_.drawCalls;
    stats_.triangles += d.shape->count / 3 * int(j - i);
    i = j;
  }
  glUniform1i(perDraw_.instanced, 0);
  glBindVertexArray(0);
}

void SceneRenderer::DrawOpaque(engine::Engine& engine, const Mat4& viewProj, Vec3 eye) {
  // Moving things first (the player's truck fills much of the view), then the still world near to
  // far: hidden pixels fail the depth test before they are shaded.
  DrawMeshes(engine, viewProj, eye, false);
  DrawBatches();
}

void SceneRenderer::DrawRain(engine::Engine& engine, const Mat4& viewProj, Vec3 eye) {
  if (particles_.empty()) return;
  lineScratch_.clear();
  float t = float(engine.time().realTime);
  for (auto& [m, ps] : particles_) {
    Vec3 centre(m[3]);
    Vec3 area = glm::max(ps->area, Vec3(0.1f));
    // The system's rate fills its box; keep the streak count bounded for software rendering.
    int count = std::clamp(int(ps->rate * 0.5f), 0, 3000);
    const float fall = 14.f, len = 0.6f;
    for (int i = 0; i < count; ++i) {
      float x = (Hash01(uint32_t(i), 1) - 0.5f) * area.x;
      float z = (Hash01(uint32_t(i), 2) - 0.5f) * area.z;
      float phase = Hash01(uint32_t(i), 3) * area.y;
      float y = area.y * 0.5f - std::fmod(phase + t * fall, area.y);
      Vec3 p = centre + Vec3(x, y, z);
      Vec3 q = p + Vec3(0.05f, -len, 0.02f);
      const engine::Color& c = ps->color;
      // The streak's head fades in, so it reads as a falling drop rather than a stick.
      lineScratch_.insert(lineScratch_.end(), {p.x, p.y, p.z, c.r, c.g, c.b, c.a * 0.2f});
      lineScratch_.insert(lineScratch_.end(), {q.x, q.y, q.z, c.r, c.g, c.b, c.a});
    }
  }
  stats_.streaks += int(lineScratch_.size() / 14);
  lineProgram_.Use();
  lineProgram_.Set("uViewProj", viewProj);
  glBindVertexArray(lineVao_);
  glBindBuffer(GL_ARRAY_BUFFER, lineVbo_);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(lineScratch_.size() * sizeof(float)), lineScratch_.data(), GL_STREAM_DRAW);
  glDrawArrays(GL_LINES, 0, GLsizei(lineScratch_.size() / 7));
  glBindVertexArray(0);
  ++stats_.drawCalls;
}

bool SceneRenderer::Visible(const Shape& g, const Mat4& model) const {
  Vec3 c(model * Vec4(g.centre, 1));
  float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  return VisibleSphere(c, g.radius * scale);
}

bool SceneRenderer::VisibleSphere(Vec3 c, float r) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  if (orthographic_) return true;
  // Past the fog's reach nothing shows, and a mesh smaller than a pixel shows as nothing.
  float d = glm::length(c - eye_);
  if (d - r > cullDistance_) return false;
  return d <= r || r * pixelsPerUnit_ / d >= 0.6f;
}

// ---------------------------------------------------------------- merged still meshes
// Software rendering pays for every draw call on the main thread, and most of a level (road,
// scenery, buildings, zones) never moves: meshes that have kept their place and look for a while are
// merged, per material look and area, into one mesh in world space. A renderer that moves, changes
// its mesh or material, or goes away leaves its merged mesh, which is rebuilt without it.

void SceneRenderer::TrackStill(DrawItem& it) {
  const engine::Material& mat = *it.renderer->material;
  // Transparent meshes are drawn after the rest, one by one; very large ones gain nothing.
  if (mat.color.a < 0.999f || mat.shader == "sky" || it.mesh->vertices.size() > 8192) return;
  Track& t = tracks_[it.renderer];
  it.track = &t;
  bool sameLook = t.look.color == mat.color && t.look.emission == mat.emission && t.look.shader == mat.shader &&
                  t.look.texture == mat.mainTexture;
  bool same = t.seen == frame_ - 1 && t.mesh == it.mesh && t.version == it.mesh->version && sameLook &&
              t.model == it.model;
  t.seen = frame_;
  if (same) {
    ++t.stillFrames;
  } else {
    if (t.batch >= 0) {
      batches_[size_t(t.batch)].dirty = true;
      t.batch = -1;
      ++t.leaves;
    }
    t.stillFrames = 0;
    t.mesh = it.mesh;
    t.version = it.mesh->version;
    t.model = it.model;
    if (!sameLook) t.look = Look{mat.color, mat.emission, mat.shader, mat.mainTexture};
  }
  if (t.batch >= 0 || t.stillFrames < kStillFrames || t.leaves >= kMaxLeaves) return;
  Vec3 at(it.model[3]);
  // Colours travel in the vertices, so only the shading and the texture split an area's mesh.
  Look shading{{1, 1, 1, 1}, {0, 0, 0, 1}, t.look.shader, t.look.texture};
  BatchKey key{int(std::floor(at.x / kBatchCell)), int(std::floor(at.z / kBatchCell)), std::move(shading)};
  auto [pos, inserted] = batchIndex_.try_emplace(key, -1);
  if (inserted) {
    if (!freeBatches_.empty()) {
      pos->second = freeBatches_.back();
      freeBatches_.pop_back();
    } else {
      pos->second = int(batches_.size());
      batches_.emplace_back();
    }
    Batch& fresh = batches_[size_t(pos->second)];
    fresh = Batch{};
    fresh.key = key;
    fresh.used = true;
  }
  Batch& b = batches_[size_t(pos->second)];
  b.members.push_back({it.renderer, &t});
  b.dirty = true;
  t.batch = pos->second;
}

void SceneRenderer::UpdateBatches() {
  for (size_t i = 0; i < batches_.size(); ++i) {
    Batch& b = batches_[i];
    if (!b.used) continue;
    if (!b.dirty)
      for (auto& [r, t] : b.members)
        if (t->seen != frame_ || t->batch != int(i)) {
          b.dirty = true;  // gone inactive or destroyed since the last frame
          break;
        }
    if (b.dirty) BuildBatch(int(i));
  }
}

void SceneRenderer::BuildBatch(int index) {
  Batch& b = batches_[size_t(index)];
  b.dirty = false;
  std::erase_if(b.members, [&](auto& m) {
    Track* t = m.second;
    if (t->batch != index) return true;
    if (t->seen == frame_) return false;
    t->batch = -1;
    ++t->leaves;
    return true;
  });
  if (b.members.empty()) {
    FreeBatch(b);
    batchIndex_.erase(b.key);
    b = Batch{};
    freeBatches_.push_back(index);
    return;
  }
  batchVerts_.clear();
  batchIdx_.clear();
  Vec3 lo(1e30f), hi(-1e30f);
  for (auto& [renderer, t] : b.members) {
    const engine::Mesh& mesh = *renderer->mesh;  // seen this frame, so still alive
    const auto& v = mesh.vertices;
    const auto& n = mesh.normals;
    glm::mat3 normalMat = glm::inverseTranspose(glm::mat3(t->model));
    uint32_t base = uint32_t(batchVerts_.size() / kBatchFloats);
    const engine::Color& col = t->look.color;
    const engine::Color& em = t->look.emission;
    for (size_t i = 0; i < v.size(); ++i) {
      Vec3 w(t->model * Vec4(v[i], 1));
      Vec3 nn = normalMat * (i < n.size() ? n[i] : Vec3(0, 1, 0));
      lo = glm::min(lo, w);
      hi = glm::max(hi, w);
      batchVerts_.insert(batchVerts_.end(), {w.x, w.y, w.z, nn.x, nn.y, nn.z, v[i].x, v[i].y, v[i].z, col.r, col.g,
                                             col.b, col.a, em.r, em.g, em.b});
    }
    for (size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
      uint32_t a = mesh.indices[i], c = mesh.indices[i + 1], d = mesh.indices[i + 2];
      if (!(a < v.size() && c < v.size() && d < v.size())) continue;
      // Wind every triangle to face the way its normals point, so the merged mesh can skip back faces
      // (the meshes are built in either winding).
      auto at = [&](uint32_t k, int field) {
        const float* f = &batchVerts_[size_t(base + k) * kBatchFloats + size_t(field)];
        return Vec3(f[0], f[1], f[2]);
      };
      Vec3 face = glm::cross(at(c, 0) - at(a, 0), at(d, 0) - at(a, 0));
      if (glm::dot(face, at(a, 3) + at(c, 3) + at(d, 3)) < 0) std::swap(c, d);
      batchIdx_.insert(batchIdx_.end(), {base + a, base + c, base + d});
    }
  }
  b.centre = (lo + hi) * 0.5f;
  b.radius = glm::length(hi - lo) * 0.5f;
  if (!b.vao) {
    glGenVertexArrays(1, &b.vao);
    glGenBuffers(1, &b.vbo);
    glGenBuffers(1, &b.ibo);
  }
  glBindVertexArray(b.vao);
  glBindBuffer(GL_ARRAY_BUFFER, b.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(batchVerts_.size() * sizeof(float)), batchVerts_.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, b.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(batchIdx_.size() * sizeof(uint32_t)), batchIdx_.data(),
               GL_STATIC_DRAW);
  const GLsizei stride = kBatchFloats * sizeof(float);
  const GLint sizes[5] = {3, 3, 3, 4, 3};
  size_t offset = 0;
  for (GLuint a = 0; a < 5; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribPointer(a, sizes[a], GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offset * sizeof(float)));
    offset += size_t(sizes[a]);
  }
  glBindVertexArray(0);
  b.count = GLsizei(batchIdx_.size());
  ++stats_.batchRebuilds;
}

void SceneRenderer::FreeBatch(Batch& b) {
  if (!b.vao) return;
  glDeleteVertexArrays(1, &b.vao);
  glDeleteBuffers(1, &b.vbo);
  glDeleteBuffers(1, &b.ibo);
  b.vao = b.vbo = b.ibo = 0;
}

void SceneRenderer::DrawBatches() {
  const Mat4 identity(1);
  meshProgram_.Use();
  glUniformMatrix4fv(perDraw_.model, 1, GL_FALSE, &identity[0][0]);
  glUniformMatrix4fv(perDraw_.normalMat, 1, GL_FALSE, &identity[0][0]);
  batchOrder_.clear();
  for (auto& b : batches_) {
    if (!b.used || !b.count) continue;
    if (!VisibleSphere(b.centre, b.radius)) {
      ++stats_.culled;
      continue;
    }
    batchOrder_.push_back({glm::length(b.centre - eye_) - b.radius, &b});
  }
  std::sort(batchOrder_.begin(), batchOrder_.end(), [](auto& x, auto& y) { return x.first < y.first; });
  // The still world is wound to its normals (see BuildBatch); the view's flip of z turns the
  // outside's counter-clockwise turn clockwise on screen.
  glEnable(GL_CULL_FACE);
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  for (auto& [distance, bp] : batchOrder_) {
    Batch& b = *bp;
    const Look& look = b.key.look;
    glUniform4f(perDraw_.color, 1, 1, 1, 1);
    glUniform3f(perDraw_.emission, 0, 0, 0);
    glUniform1i(perDraw_.mode, ShadingMode(look.shader));
    GLuint tex = look.texture.empty() ? 0 : TextureFor(look.texture);
    glUniform1i(perDraw_.hasTex, tex ? 1 : 0);
    if (tex) glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(b.vao);
    glDrawElements(GL_TRIANGLES, b.count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    ++stats_.batches;
    stats_.triangles += b.count / 3;
  }
  glDisable(GL_CULL_FACE);
}

void SceneRenderer::ResetBatches() {
  for (auto& b : batches_) FreeBatch(b);
  batches_.clear();
  freeBatches_.clear();
  batchIndex_.clear();
  tracks_.clear();
}

SceneRenderer::Shape* SceneRenderer::Upload(const std::shared_ptr<engine::Mesh>& mesh) {
  GpuMesh& g = meshes_[mesh.get()];
  // A freed mesh whose address came back is a different mesh.
  if (g.hasShape && g.mesh.lock() != mesh) g.version = ~0ull;
  g.lastUsed = frame_;
  if (g.hasShape && g.version == mesh->version) return &shapes_[g.shape];
  const auto& v = mesh->vertices;
  const auto& n = mesh->normals;
  const auto& ix = mesh->indices;
  // FNV-1a over the content: equal meshes share one shape.
  uint64_t h = 1469598103934665603ull;
  auto mix = [&](const void* p, size_t bytes) {
    auto* c = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < bytes; ++i) h = (h ^ c[i]) * 1099511628211ull;
  };
  size_t sizes[3] = {v.size(), n.size(), ix.size()};
  mix(sizes, sizeof sizes);
  mix(v.data(), v.size() * sizeof(Vec3));
  mix(n.data(), n.size() * sizeof(Vec3));
  mix(ix.data(), ix.size() * sizeof(uint32_t));
  if (g.hasShape) Release(g.shape);
  g.mesh = mesh;
  g.version = mesh->version;
  g.shape = h;
  g.hasShape = true;
  ++stats_.meshUploads;
  Shape& s = shapes_[h];
  ++s.refs;
  if (s.vao) return &s;
  glGenVertexArrays(1, &s.vao);
  glGenBuffers(1, &s.vbo);
  glGenBuffers(1, &s.ibo);
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : v) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  s.centre = v.empty() ? Vec3(0) : (lo + hi) * 0.5f;
  s.radius = v.empty() ? 0 : glm::length(hi - lo) * 0.5f;
  std::vector<float> data;
  data.reserve(v.size() * 6);
  for (size_t i = 0; i < v.size(); ++i) {
    Vec3 nn = i < n.size() ? n[i] : Vec3(0, 1, 0);
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z});
  }
  // Indices past the vertex list would read outside the buffer; drop such triangles.
  std::vector<uint32_t> idx;
  idx.reserve(ix.size());
  for (size_t i = 0; i + 2 < ix.size(); i += 3) {
    uint32_t a = ix[i], b = ix[i + 1], c = ix[i + 2];
    if (a < v.size() && b < v.size() && c < v.size()) idx.insert(idx.end(), {a, b, c});
  }
  glBindVertexArray(s.vao);
  glBindBuffer(GL_ARRAY_BUFFER, s.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, s.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  // Colour, emission and the two matrices come per instance; their pointers are set at each draw.
  for (GLuint a = 3; a < 12; ++a) {
    glEnableVertexAttribArray(a);
    glVertexAttribDivisor(a, 1);
  }
  glBindVertexArray(0);
  s.count = GLsizei(idx.size());
  return &s;
}

void SceneRenderer::Release(uint64_t shape) {
  auto it = shapes_.find(shape);
  if (it == shapes_.end() || --it->second.refs > 0) return;
  glDeleteVertexArrays(1, &it->second.vao);
  glDeleteBuffers(1, &it->second.vbo);
  glDeleteBuffers(1, &it->second.ibo);
  shapes_.erase(it);
}

GLuint SceneRenderer::TextureFor(const std::string& name) {
  auto it = textures_.find(name);
  if (it != textures_.end()) return it->second;
  PixelImage img = ProceduralPictures::Texture(name);
  GLuint t = 0;
  glGenTextures(1, &t);
  glBindTexture(GL_TEXTURE_2D, t);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, img.width, img.height, 0, GL_RGBA, GL_UNSIGNED_BYTE, img.rgba.data());
  glGenerateMipmap(GL_TEXTURE_2D);
  // Nearest mip level, filtered within it: a third of trilinear's cost in software.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
  textures_[name] = t;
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
  if (t.fbo && t.width == w && t.height == h) return t;
  if (!t.fbo) {
    glGenFramebuffers(1, &t.fbo);
    glGenTextures(1, &t.color);
    glGenRenderbuffers(1, &t.depth);
  }
  t.width = w;
  t.height = h;
  glBindTexture(GL_TEXTURE_2D, t.color);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glBindRenderbuffer(GL_RENDERBUFFER, t.depth);
  glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, w, h);
  glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
  glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, t.color, 0);
  glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, t.depth);
  if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
    engine::LogWarning("Render target \"" + name + "\" is incomplete; its image stays blank");
  return t;
}

GLuint SceneRenderer::TargetTexture(const std::string& name) const {
  auto it = targets_.find(name);
  return it == targets_.end() ? 0 : it->second.color;
}

void SceneRenderer::ForgetUnused() {
  // Meshes of unloaded scenes: free their buffers a few seconds after they were last drawn.
  if (frame_ % 120) return;
  std::erase_if(tracks_, [&](auto& kv) { return kv.second.batch < 0 && frame_ - kv.second.seen > 240; });
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > 240) {
      if (it->second.hasShape) Release(it->second.shape);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace frontend
