// The frame: walk the open scenes once, draw the offscreen cameras, then the main camera's view in
// its passes (opaque meshes, sky, transparent meshes, rain). The passes live in frontend/render/.
#include "frontend/scene_renderer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <utility>

#include "engine/engine.h"
#include "frontend/render/mesh_shader.h"
#include "frontend/render/view_math.h"
#include "frontend/small_sort.h"

namespace frontend {
namespace {

using engine::Mat4;
using engine::Vec3;
using engine::Vec4;

}  // namespace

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
    glDeleteFramebuffers(2, t.fbo);
    glDeleteTextures(2, t.color);
    glDeleteRenderbuffers(1, &t.depth);
  }
  for (auto& b : batches_) FreeBatch(b);
}

bool SceneRenderer::Init() {
  const char* builds[3][2] = {{"", "mesh"}, {"#define TEXTURED 1\n", "mesh (textured)"}, {"#define TREAD 1\n", "mesh (tread)"}};
  for (int mapping = 0; mapping < 3; ++mapping) {
    const std::string head = std::string("#version 330 core\n") + builds[mapping][0];
    MeshProgram& p = meshPrograms_[mapping];
    if (!p.program.Build(builds[mapping][1], (head + kMeshVertexShader).c_str(), (head + kMeshFragmentShader).c_str()))
      return false;
    p.model = p.program.Uniform("uModel");
    p.normalMat = p.program.Uniform("uNormalMat");
    p.color = p.program.Uniform("uColor");
    p.emission = p.program.Uniform("uEmission");
    p.mode = p.program.Uniform("uMode");
    p.instanced = p.program.Uniform("uInstanced");
  }
  if (!sky_.Init() || !rain_.Init()) return false;
  glGenBuffers(1, &instanceVbo_);
  // Where a vertex array leaves the tint attribute off, it reads this constant.
  glVertexAttrib4f(kTintAttribute, 1, 1, 1, 1);
  return true;
}

SceneRenderer::MeshProgram& SceneRenderer::UseMeshProgram(int mapping) {
  MeshProgram& p = meshPrograms_[std::clamp(mapping, 0, 2)];
  p.program.Use();
  return p;
}

void SceneRenderer::SetFrameUniforms(engine::Engine& engine, const Mat4& viewProj, Vec3 eye) {
  const engine::RenderSettings& rs = engine.renderSettings();
  for (MeshProgram& m : meshPrograms_) {
    GlProgram& p = m.program;
    p.Use();
    p.Set("uViewProj", viewProj);
    p.Set("uAmbient", Rgb(rs.ambientLight));
    p.Set("uSunDir", sunDir_);
    p.Set("uSunColor", sunColor_);
    p.Set("uFog", rs.fog && !orthographic_ ? 1 : 0);  // map views look straight down through no haze
    p.Set("uFogColor", Rgb(rs.fogColor));
    p.Set("uFogDensity", rs.fogDensity);
    p.Set("uEye", eye);
    p.Set("uTex", 0);
  }
}

void SceneRenderer::Render(engine::Engine& engine, int width, int height, bool everyFrame) {
  ++frame_;
  stats_ = {};
  Collect(engine);
  UpdateBatches();
  GLint screenFbo = 0;
  glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &screenFbo);
  StableSortInPlace(cameras_.begin(), cameras_.end(), [](auto& a, auto& b) { return a.second->depth < b.second->depth; });
  auto offscreenStart = std::chrono::steady_clock::now();
  for (auto& [_, t] : targets_)
    if (std::exchange(t.drawn, false)) t.front ^= 1;
  for (auto& [m, cam] : cameras_) {
    if (cam->targetTexture.empty()) continue;
    // Mirrors and the minimap are small on screen: mirrors every other frame, the map (which only
    // scrolls) every fourth, on frames the mirrors leave free.
    bool fresh = !targets_.count(cam->targetTexture);
    bool due = cam->orthographic ? frame_ % 4 == 1 : frame_ % 2 == 0;
    if (!fresh && !due && !everyFrame) continue;
    Target& t = TargetFor(cam->targetTexture);
    // Into the image not shown; at once into the shown one when there is nothing else to show.
    const bool now = t.blank;
    glBindFramebuffer(GL_FRAMEBUFFER, t.fbo[now ? t.front : 1 - t.front]);
    DrawView(engine, cam, t.width, t.height, false);
    t.drawn = !now;
    t.blank = false;
  }
  stats_.offscreenDrawCalls = stats_.drawCalls;
  stats_.offscreenSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - offscreenStart).count();
  glBindFramebuffer(GL_FRAMEBUFFER, GLuint(screenFbo));
  // The main camera as Camera::main() chooses it, from the cameras just collected (no second walk).
  engine::Camera* main = nullptr;
  for (auto& [m, cam] : cameras_) main = engine::Camera::PreferMain(main, cam);
  DrawView(engine, main, width, height, true);
  ForgetUnused();
  stats_.textureBytes = textureBytes_;
}

void SceneRenderer::DrawView(engine::Engine& engine, engine::Camera* cam, int width, int height, bool toScreen) {
  glViewport(0, 0, width, height);
  glDepthMask(GL_TRUE);
  engine::Color bg = cam ? cam->background : engine::Color{0.05f, 0.05f, 0.07f, 1};
  // Under a sky, what no mesh covers is the sky's ground colour, which the sky pass leaves to the clear.
  if (cam && engine.renderSettings().skybox) {
    Vec3 ground = SkyPass::GroundColor(engine.renderSettings());
    bg = {ground.r, ground.g, ground.b, 1};
  }
  glClearColor(bg.r, bg.g, bg.b, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  if (!cam) return;  // a page with no camera is all interface
  engine::GameObject* o = cam->gameObject();
  Vec3 eye = o->position();
  Mat4 viewProj = Projection(*cam, float(width) / float(std::max(height, 1))) * ViewMatrix(eye, o->rotation());
  orthographic_ = cam->orthographic;
  handOver_ = toScreen;
  eye_ = eye;
  const engine::RenderSettings& rs = engine.renderSettings();
  // The fog factor exp(-(d * density)^2) falls under 1/255 at 2.354 / density.
  cullDistance_ = rs.fog && rs.fogDensity > 1e-5f ? 2.354f / rs.fogDensity : 1e30f;
  // Past 1.8 / density the fog leaves 4%: a tree there is a few pixels a few shades off the land
  // behind it, and the props are most of a level's triangles.
  smallDistance_ = rs.fog && rs.fogDensity > 1e-5f ? 1.8f / rs.fogDensity : 1e30f;
  // Pixels a metre covers: at 1 m from a perspective camera, anywhere in a map view.
  pixelsPerUnit_ = cam->orthographic
                       ? float(height) * 0.5f / std::max(cam->orthographicSize, 0.01f)
                       : float(height) * 0.5f / std::tan(glm::radians(std::clamp(cam->fieldOfView, 1.f, 179.f)) * 0.5f);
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
  DrawOpaque(engine, viewProj, eye, cam->cullingMask);
  if (sky_.Draw(rs, viewProj, sunDir_, sunColor_, engine.time().realTime)) ++stats_.drawCalls;
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glDepthMask(GL_FALSE);
  DrawMeshes(true, cam->cullingMask);
  if (int streaks = rain_.Draw(particles_, float(engine.time().realTime), viewProj); streaks >= 0) {
    stats_.streaks += streaks;
    ++stats_.drawCalls;
  }
  glDepthMask(GL_TRUE);
  glDisable(GL_DEPTH_TEST);
}

void SceneRenderer::DrawOpaque(engine::Engine& engine, const Mat4& viewProj, Vec3 eye, uint32_t layers) {
  SetFrameUniforms(engine, viewProj, eye);
  // Moving things first (the player's truck fills much of the view), then the still world near to
  // far: hidden pixels fail the depth test before they are shaded.
  DrawMeshes(false, layers);
  DrawBatches(layers);
}

bool SceneRenderer::Coarse(const engine::MeshRenderer& r, const Shape& g, const Mat4& model) const {
  Vec3 c(model * Vec4(g.centre, 1));
  if (!orthographic_) return glm::length(c - eye_) > r.coarseDistance;
  float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  return g.radius * scale * pixelsPerUnit_ < kCoarsePixels;
}

bool SceneRenderer::Visible(const Shape& g, const Mat4& model) const {
  Vec3 c(model * Vec4(g.centre, 1));
  float scale = std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
  float r = g.radius * scale;
  if (r <= kSmallRadius && !orthographic_ && glm::length(c - eye_) - r > smallDistance_) return false;
  return VisibleSphere(c, r);
}

bool SceneRenderer::VisibleSphere(Vec3 c, float r) const {
  for (const Vec4& p : planes_)
    if (glm::dot(Vec3(p), c) + p.w < -r) return false;
  // A mesh smaller than a pixel shows as nothing: the map's wide view holds the traffic's wheels.
  if (orthographic_) return r * pixelsPerUnit_ >= 0.6f;
  // Past the fog's reach nothing shows, and a mesh smaller than a pixel shows as nothing.
  float d = glm::length(c - eye_);
  if (d - r > cullDistance_) return false;
  return d <= r || r * pixelsPerUnit_ / d >= 0.6f;
}

void SceneRenderer::ForgetUnused() {
  // Meshes of unloaded scenes: free their buffers a few seconds after they were last drawn.
  if (frame_ % 120) return;
  if (std::erase_if(tracks_, [&](auto& kv) { return kv.second.batch < 0 && frame_ - kv.second.seen > 240; }))
    DropWalkTracks();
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
