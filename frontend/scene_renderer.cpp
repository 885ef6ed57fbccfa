#include "frontend/scene_renderer.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_inverse.hpp>

#include "engine/engine.h"
#include "engine/log.h"
#include "frontend/procedural_pictures.h"

namespace frontend {
namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

const char* kMeshVs = R"(#version 330 core
layout(location = 0) in vec3 aPos;
layout(location = 1) in vec3 aNormal;
uniform mat4 uModel;
uniform mat4 uViewProj;
uniform mat4 uNormalMat;
out vec3 vWorld;
out vec3 vNormal;
out vec3 vObject;
void main() {
  vec4 w = uModel * vec4(aPos, 1.0);
  vWorld = w.xyz;
  vObject = aPos;
  vNormal = mat3(uNormalMat) * aNormal;
  gl_Position = uViewProj * w;
}
)";

// Meshes carry no texture coordinates, so textures are projected along the surface's main axis in
// object space, 8 m to a tile (a road 8 m wide gets its lines in place).
const char* kMeshFs = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec3 vObject;
uniform vec4 uColor;
uniform vec3 uEmission;
uniform int uMode;          // 0 lit, 1 unlit, 2 emissive
uniform int uHasTex;
uniform sampler2D uTex;
uniform vec3 uAmbient;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
uniform int uFog;
uniform vec3 uFogColor;
uniform float uFogDensity;
uniform vec3 uEye;
out vec4 frag;
void main() {
  vec3 n = normalize(vNormal);
  if (!gl_FrontFacing) n = -n;
  vec4 base = uColor;
  if (uHasTex == 1) {
    vec3 a = abs(n);
    vec2 uv = a.y > max(a.x, a.z) ? vObject.xz : (a.x > a.z ? vObject.zy : vObject.xy);
    base.rgb *= texture(uTex, uv / 8.0 + 0.5).rgb * 2.0;
  }
  vec3 c;
  if (uMode == 0) {
    float diff = max(dot(n, -uSunDir), 0.0);
    vec3 v = normalize(uEye - vWorld);
    vec3 h = normalize(v - uSunDir);
    float spec = pow(max(dot(n, h), 0.0), 32.0) * 0.15;
    c = base.rgb * (uAmbient + uSunColor * diff) + uSunColor * spec;
  } else {
    c = base.rgb;
  }
  c += uEmission;
  if (uMode == 2) c = max(c, base.rgb * 1.2);
  if (uFog == 1) {
    float d = length(uEye - vWorld) * uFogDensity;
    float f = clamp(exp(-d * d), 0.0, 1.0);
    c = mix(uFogColor, c, f);
  }
  frag = vec4(c, base.a);
}
)";

const char* kSkyVs = R"(#version 330 core
out vec2 vNdc;
void main() {
  vec2 p = vec2((gl_VertexID == 1) ? 3.0 : -1.0, (gl_VertexID == 2) ? 3.0 : -1.0);
  vNdc = p;
  gl_Position = vec4(p, 0.9999, 1.0);
}
)";

// A gradient sky: the sky colour overhead fading into the fog colour at the horizon and below it.
const char* kSkyFs = R"(#version 330 core
in vec2 vNdc;
uniform mat4 uInvViewProj;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uGround;
uniform vec3 uSunDir;
uniform vec3 uSunColor;
out vec4 frag;
void main() {
  vec4 a = uInvViewProj * vec4(vNdc, -1.0, 1.0);
  vec4 b = uInvViewProj * vec4(vNdc, 1.0, 1.0);
  vec3 d = normalize(b.xyz / b.w - a.xyz / a.w);
  float t = d.y;
  vec3 c = t > 0.0 ? mix(uHorizon, uTop, pow(clamp(t, 0.0, 1.0), 0.6)) : mix(uHorizon, uGround, clamp(-t * 6.0, 0.0, 1.0));
  float s = max(dot(d, -uSunDir), 0.0);
  c += uSunColor * pow(s, 400.0) * 0.8 + uSunColor * pow(s, 12.0) * 0.08;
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

float Hash01(uint32_t i, uint32_t salt) {
  uint32_t h = i * 2654435761u ^ (salt * 40503u + 0x9e3779b9u);
  h ^= h >> 15;
  h *= 2246822519u;
  h ^= h >> 13;
  return float(h & 0xffffff) / float(0xffffff);
}

}  // namespace

SceneRenderer::SceneRenderer() = default;

SceneRenderer::~SceneRenderer() {
  for (auto& [_, m] : meshes_) {
    glDeleteVertexArrays(1, &m.vao);
    glDeleteBuffers(1, &m.vbo);
    glDeleteBuffers(1, &m.ibo);
  }
  for (auto& [_, t] : textures_) glDeleteTextures(1, &t);
  for (auto& [_, t] : targets_) {
    glDeleteFramebuffers(1, &t.fbo);
    glDeleteTextures(1, &t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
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
        if (r->mesh && r->material && !r->mesh->indices.empty()) items_.push_back({m, r->mesh.get(), r});
      } else if (auto* cam = dynamic_cast<engine::Camera*>(comp)) {
        cameras_.push_back({m, cam});
      } else if (auto* ps = dynamic_cast<engine::ParticleSystem*>(comp)) {
        if (ps->emitting) particles_.push_back({m, ps});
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
  GLint screenFbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screenFbo);
  std::stable_sort(cameras_.begin(), cameras_.end(), [](auto& a, auto& b) { return a.second->depth < b.second->depth; });
  for (auto& [m, cam] : cameras_) {
    if (cam->targetTexture.empty()) continue;
    // Mirrors and the minimap are small on screen: every other frame is enough for them.
    bool fresh = !targets_.count(cam->targetTexture);
    if (!fresh && (frame_ % 2) && !everyFrame) continue;
    Target& t = TargetFor(cam->targetTexture);
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo);
    DrawView(engine, cam, t.width, t.height, false);
  }
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFbo));
  engine::Camera* main = engine::Camera::main();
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
  DrawMeshes(engine, viewProj, eye, false);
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
  for (auto& it : items_) {
    const engine::Material& mat = *it.renderer->material;
    if ((mat.color.a < 0.999f) != transparent) continue;
    if (mat.shader == "sky") continue;
    GpuMesh* g = Upload(it.renderer->mesh);
    if (!g) continue;
    if (!Visible(*g, it.model)) {
      ++stats_.culled;
      continue;
    }
    glUniformMatrix4fv(perDraw_.model, 1, GL_FALSE, &it.model[0][0]);
    Mat4 normalMat = glm::inverseTranspose(it.model);
    glUniformMatrix4fv(perDraw_.normalMat, 1, GL_FALSE, &normalMat[0][0]);
    glUniform4f(perDraw_.color, mat.color.r, mat.color.g, mat.color.b, mat.color.a);
    glUniform3f(perDraw_.emission, mat.emission.r, mat.emission.g, mat.emission.b);
    glUniform1i(perDraw_.mode, mat.shader == "unlit" ? 1 : (mat.shader == "emissive" ? 2 : 0));
    GLuint tex = mat.mainTexture.empty() ? 0 : TextureFor(mat.mainTexture);
    glUniform1i(perDraw_.hasTex, tex ? 1 : 0);
    if (tex) glBindTexture(GL_TEXTURE_2D, tex);
    glBindVertexArray(g->vao);
    glDrawElements(GL_TRIANGLES, g->count, GL_UNSIGNED_INT, nullptr);
    ++stats_.drawCalls;
    stats_.triangles += g->count / 3;
  }
  glBindVertexArray(0);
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

bool SceneRenderer::Visible(const GpuMesh& g, const Mat4& model) const {
  Vec3 c(model * Vec4(g.centre, 1));
  float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  float r = g.radius * scale;
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  return true;
}

SceneRenderer::GpuMesh* SceneRenderer::Upload(const std::shared_ptr<engine::Mesh>& mesh) {
  GpuMesh& g = meshes_[mesh.get()];
  // A freed mesh whose address came back is a different mesh.
  if (g.vao && g.mesh.lock() != mesh) g.version = ~0ull;
  g.lastUsed = frame_;
  if (g.vao && g.version == mesh->version) return &g;
  if (!g.vao) {
    glGenVertexArrays(1, &g.vao);
    glGenBuffers(1, &g.vbo);
    glGenBuffers(1, &g.ibo);
  }
  g.mesh = mesh;
  g.version = mesh->version;
  const auto& v = mesh->vertices;
  const auto& n = mesh->normals;
  Vec3 lo(1e30f), hi(-1e30f);
  for (const Vec3& p : v) {
    lo = glm::min(lo, p);
    hi = glm::max(hi, p);
  }
  g.centre = v.empty() ? Vec3(0) : (lo + hi) * 0.5f;
  g.radius = v.empty() ? 0 : glm::length(hi - lo) * 0.5f;
  std::vector<float> data;
  data.reserve(v.size() * 6);
  for (size_t i = 0; i < v.size(); ++i) {
    Vec3 nn = i < n.size() ? n[i] : Vec3(0, 1, 0);
    data.insert(data.end(), {v[i].x, v[i].y, v[i].z, nn.x, nn.y, nn.z});
  }
  // Indices past the vertex list would read outside the buffer; drop such triangles.
  std::vector<uint32_t> idx;
  idx.reserve(mesh->indices.size());
  for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
    uint32_t a = mesh->indices[i], b = mesh->indices[i + 1], c = mesh->indices[i + 2];
    if (a < v.size() && b < v.size() && c < v.size()) idx.insert(idx.end(), {a, b, c});
  }
  glBindVertexArray(g.vao);
  glBindBuffer(GL_ARRAY_BUFFER, g.vbo);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.size() * sizeof(float)), data.data(), GL_STATIC_DRAW);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, g.ibo);
  glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(idx.size() * sizeof(uint32_t)), idx.data(), GL_STATIC_DRAW);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 6 * sizeof(float), reinterpret_cast<void*>(3 * sizeof(float)));
  glBindVertexArray(0);
  g.count = GLsizei(idx.size());
  ++stats_.meshUploads;
  return &g;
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
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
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
  for (auto it = meshes_.begin(); it != meshes_.end();) {
    if (frame_ - it->second.lastUsed > 240) {
      glDeleteVertexArrays(1, &it->second.vao);
      glDeleteBuffers(1, &it->second.vbo);
      glDeleteBuffers(1, &it->second.ibo);
      it = meshes_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace frontend
