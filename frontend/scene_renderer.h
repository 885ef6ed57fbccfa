#pragma once
// Draws the open scenes' meshes with their materials, the sky, fog, ambient and sun light, and rain
// streaks, from the main camera to the screen and from every camera with a target texture into an
// offscreen image ("rt:<name>" on a UI Image shows it).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>

#include "engine/render.h"
#include "frontend/gl_program.h"

namespace engine {
class Engine;
}

namespace frontend {

struct RenderStats {
  int drawCalls = 0;
  int culled = 0;
  int triangles = 0;
  int meshUploads = 0;
  int streaks = 0;
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init();
  // Renders the offscreen cameras (every other frame unless everyFrame), then the main camera into
  // the current framebuffer's viewport.
  void Render(engine::Engine& engine, int width, int height, bool everyFrame = false);
  // The colour texture of a camera's target ("mirror", "minimap"); 0 until that camera has drawn.
  GLuint TargetTexture(const std::string& name) const;
  // The interface tells which shape the image showing a target has, so the target is drawn to fit.
  void SetTargetAspect(const std::string& name, float aspect) { targetAspect_[name] = aspect; }
  const RenderStats& stats() const { return stats_; }

 private:
  struct GpuMesh {
    std::weak_ptr<engine::Mesh> mesh;
    uint64_t version = ~0ull;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    int64_t lastUsed = 0;
    engine::Vec3 centre{0};  // bounding sphere in mesh space
    float radius = 0;
  };
  struct Target {
    GLuint fbo = 0, color = 0, depth = 0;
    int width = 0, height = 0;
  };
  struct DrawItem {
    engine::Mat4 model;
    engine::Mesh* mesh;
    const engine::MeshRenderer* renderer;
  };

  void Collect(engine::Engine& engine);
  void DrawView(engine::Engine& engine, engine::Camera* camera, int width, int height, bool toScreen);
  void DrawSky(engine::Engine& engine, const engine::Mat4& viewProj, const engine::Camera* camera);
  void DrawMeshes(engine::Engine& engine, const engine::Mat4& viewProj, engine::Vec3 eye, bool transparent);
  // Whether a mesh's bounding sphere, placed by the model matrix, touches the view.
  bool Visible(const GpuMesh& g, const engine::Mat4& model) const;
  void DrawRain(engine::Engine& engine, const engine::Mat4& viewProj, engine::Vec3 eye);
  GpuMesh* Upload(const std::shared_ptr<engine::Mesh>& mesh);
  GLuint TextureFor(const std::string& name);
  Target& TargetFor(const std::string& name);
  void ForgetUnused();

  GlProgram meshProgram_, skyProgram_, lineProgram_;
  // Locations of the per-draw uniforms, looked up once.
  struct {
    GLint model = -1, normalMat = -1, color = -1, emission = -1, mode = -1, hasTex = -1;
  } perDraw_;
  GLuint skyVao_ = 0, lineVao_ = 0, lineVbo_ = 0;
  std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
  std::unordered_map<std::string, GLuint> textures_;
  std::map<std::string, Target> targets_;
  std::map<std::string, float> targetAspect_;
  std::vector<DrawItem> items_;
  std::vector<std::pair<engine::Mat4, const engine::ParticleSystem*>> particles_;
  std::vector<std::pair<engine::Mat4, engine::Camera*>> cameras_;
  engine::Vec3 sunDir_{0.3f, -1, 0.4f};
  engine::Vec3 sunColor_{1, 0.97f, 0.9f};
  int64_t frame_ = 0;
  engine::Vec4 planes_[6];
  bool orthographic_ = false;
  RenderStats stats_;
  std::vector<float> lineScratch_;
};

}  // namespace frontend
