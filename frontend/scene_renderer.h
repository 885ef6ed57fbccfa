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
#include "engine/ui.h"
#include "frontend/gl_program.h"
#include "frontend/render/rain_pass.h"
#include "frontend/render/sky_pass.h"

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
  int offscreenDrawCalls = 0;  // of drawCalls, those into mirror and map images
  int batches = 0;             // merged still meshes drawn (each one draw call)
  int coarse = 0;              // meshes and merged areas drawn with their coarse meshes
  int batchRebuilds = 0;
  double offscreenSeconds = 0;
  int64_t textureBytes = 0;  // textures with their mip levels, and the offscreen targets
};

class SceneRenderer {
 public:
  SceneRenderer();
  ~SceneRenderer();
  SceneRenderer(const SceneRenderer&) = delete;
  SceneRenderer& operator=(const SceneRenderer&) = delete;

  bool Init();
  // Renders the offscreen cameras (every other frame unless everyFrame), then the main camera into
  // the current framebuffer's viewport. The interface shows an offscreen image from the frame after
  // it was drawn (the first one at once).
  void Render(engine::Engine& engine, int width, int height, bool everyFrame = false);
  // The colour texture of a camera's target ("mirror", "minimap") to show; 0 until that camera has drawn.
  GLuint TargetTexture(const std::string& name) const;
  // The interface tells which shape the image showing a target has, so the target is drawn to fit.
  void SetTargetAspect(const std::string& name, float aspect) { targetAspect_[name] = aspect; }
  // And how many window pixels it covers: the target is drawn at that size, not larger.
  void SetTargetPixels(const std::string& name, int width, int height) { targetPixels_[name] = {width, height}; }
  const RenderStats& stats() const { return stats_; }
  // The canvases of the active objects this frame, in tree order (the interface draws them).
  const std::vector<engine::Canvas*>& canvases() const { return canvases_; }
  // A new scene: forget which meshes stood still (addresses of freed renderers come back).
  void ResetBatches();

 private:
  struct DrawItem;
  // Geometry on the GPU, shared by every mesh with the same content (each traffic car builds its own
  // wheels), so equal meshes are drawn together, one draw call for all their instances.
  struct Shape {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    engine::Vec3 centre{0};  // bounding sphere in mesh space
    float radius = 0;
    int refs = 0;
    bool closed = false;  // wound to its normals and drawn without its back faces
  };
  struct GpuMesh {
    std::weak_ptr<engine::Mesh> mesh;
    uint64_t version = ~0ull;
    uint64_t shape = 0;  // content hash, the key in shapes_
    bool hasShape = false;
    int64_t lastUsed = 0;
  };
  struct InstanceDraw {
    Shape* shape;
    int mode;
    GLuint texture;
    int mapping;  // TextureMapping of the material's texture
    bool mirrored;  // placed by a matrix that turns the mesh inside out (a negative scale)
    const DrawItem* item;
  };
  // Two images a target: the camera draws into one while the interface shows the other, drawn a
  // frame or more before. Mesa's software renderer makes a frame that samples an image drawn in the
  // same frame wait until that drawing is done, which cost 4-5 ms a frame on 2 cores.
  struct Target {
    GLuint fbo[2] = {0, 0}, color[2] = {0, 0}, depth = 0;
    int width = 0, height = 0;
    int front = 0;         // the image shown
    bool blank = true;     // new or resized: nothing drawn in either image yet
    bool drawn = false;    // the other image was drawn this frame: shown from the next
  };
  // What a material looks like; still meshes that look the same in one area share a draw call.
  struct Look {
    engine::Color color, emission;
    std::string shader, texture;
    bool operator==(const Look&) const = default;
    bool operator<(const Look& o) const;
  };
  // A mesh renderer over the frames: how long it has stood still and which batch it is drawn in.
  struct Track {
    engine::Mat4 model{1};
    const engine::Mesh* mesh = nullptr;
    uint64_t version = 0;
    const engine::Mesh* coarse = nullptr;  // the renderer's coarse mesh, if any
    Look look;
    int stillFrames = 0;
    int leaves = 0;  // a renderer that keeps changing stays out of batches
    int64_t seen = -1;
    int batch = -1;
    bool small = false;  // set when merged: drawn at the end of its batch (kSmallRadius)
  };
  struct BatchKey {
    int cellX = 0, cellZ = 0;
    Look look;
    int layer = -1;  // set for layers some camera leaves out, so they merge apart from the rest
    bool wide = false;  // in the wide areas of meshes larger than an area
    bool operator<(const BatchKey& o) const;
  };
  struct Batch {
    BatchKey key;
    std::vector<std::pair<const engine::MeshRenderer*, Track*>> members;
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei count = 0;
    GLsizei largeCount = 0;  // indices before the small members'
    // Then, when some member has a coarse mesh, every member again for the distance (coarse where
    // it has one): the large from farStart, the small from farSmallStart. Large members switch past
    // largeCoarseDistance from the batch, small ones past coarseDistance from their own extent.
    GLsizei farStart = 0, farSmallStart = 0;
    float coarseDistance = 0, largeCoarseDistance = 0;
    bool largeCoarse = false, smallCoarse = false;
    // This frame's index ranges (first, count): the large members', then the small members'.
    GLsizei drawRanges[2][2] = {};
    engine::Vec3 centre{0}, smallCentre{0};
    float radius = 0, smallRadius = 0;
    bool dirty = false, used = false;
  };
  struct DrawItem {
    engine::Mat4 model;
    engine::Mesh* mesh;
    const engine::MeshRenderer* renderer;
    Track* track;
    int layer;
  };

  // The open scenes' active objects in tree order, as flat lists kept from frame to frame: a walk
  // of the object tree reads every object and component scattered over the heap, which cost a level
  // 2-3 ms a frame in cache misses. Rebuilt when an object is activated, deactivated, re-parented,
  // destroyed or gains a component; in between, a frame reads each object's pose version and each
  // kept component (render/scene_walk.cpp).
  struct WalkNode {
    engine::GameObject* object;
    int parent;           // index in walkNodes_, -1 for a root
    int firstPart, endPart;  // its components of interest in walkParts_, in component order
    uint64_t pose;        // the object's poseVersion() when world was computed
    bool moved;           // world recomputed this frame (its children's too)
    engine::Mat4 world;
  };
  enum class PartKind : uint8_t { kMesh, kCamera, kParticles, kCanvas, kLight };
  struct WalkPart {
    engine::Component* component;
    PartKind kind;
    Track* track;  // a mesh renderer's, once looked up (nodes of tracks_ stay put)
  };
  struct WalkKey {
    const engine::Engine* engine = nullptr;
    uint64_t hierarchy = 0, components = 0;
    int scenes = -1;
    bool operator==(const WalkKey&) const = default;
  };
  void RebuildWalk(engine::Engine& engine);
  // Tracks were forgotten: the parts look theirs up again.
  void DropWalkTracks();
  std::vector<WalkNode> walkNodes_;
  std::vector<WalkPart> walkParts_;
  WalkKey walkKey_;

  // The frame (scene_renderer.cpp): one walk of the scenes, the views, culling.
  void Collect(engine::Engine& engine);
  void DrawView(engine::Engine& engine, engine::Camera* camera, int width, int height, bool toScreen);
  void DrawOpaque(engine::Engine& engine, const engine::Mat4& viewProj, engine::Vec3 eye, uint32_t layers);
  // Whether a mesh with a coarse one is drawn with that: past its distance in perspective, under
  // kCoarsePixels across in a map view.
  bool Coarse(const engine::MeshRenderer& r, const Shape& g, const engine::Mat4& model) const;
  static constexpr float kCoarsePixels = 4;
  // Whether a mesh's bounding sphere, placed by the model matrix, touches the view.
  bool Visible(const Shape& g, const engine::Mat4& model) const;
  bool VisibleSphere(engine::Vec3 centre, float radius) const;
  void ForgetUnused();
  // Meshes drawn one by one, as instances (render/mesh_draws.cpp).
  void DrawMeshes(bool transparent, uint32_t layers);
  Shape* Upload(const std::shared_ptr<engine::Mesh>& mesh);
  void Release(uint64_t shape);
  // Still meshes merged per area and look (render/still_batches.cpp).
  // Whether the item's renderer is drawn in a merged mesh (and so not one by one); track is the
  // renderer's, looked up when null.
  bool TrackStill(DrawItem& item, Track*& track);
  void UpdateBatches();
  void BuildBatch(int index);
  void FreeBatch(Batch& b);
  void DrawBatches(uint32_t layers);
  // Which of a batch's index ranges this view draws, by distance (fine, coarse or none).
  void ChooseRanges(Batch& b) const;
  // Textures and offscreen targets (render/images.cpp).
  GLuint TextureFor(const std::string& name);
  Target& TargetFor(const std::string& name);

  // The mesh shader's builds by texture mapping (render/mesh_shader.h, TextureMapping), with the
  // locations of their per-draw uniforms, looked up once.
  struct MeshProgram {
    GlProgram program;
    GLint model = -1, normalMat = -1, color = -1, emission = -1, mode = -1, instanced = -1;
  };
  MeshProgram meshPrograms_[3];
  // The program for a texture mapping, in use from here on.
  MeshProgram& UseMeshProgram(int mapping);
  // The view's and the light's uniforms, the same in every program.
  void SetFrameUniforms(engine::Engine& engine, const engine::Mat4& viewProj, engine::Vec3 eye);
  SkyPass sky_;
  RainPass rain_;
  std::unordered_map<const engine::Mesh*, GpuMesh> meshes_;
  std::unordered_map<uint64_t, Shape> shapes_;
  std::vector<InstanceDraw> draws_;
  std::vector<float> instanceData_;
  GLuint instanceVbo_ = 0;
  std::unordered_map<std::string, GLuint> textures_;
  std::map<std::string, Target> targets_;
  std::map<std::string, float> targetAspect_;
  std::map<std::string, std::pair<int, int>> targetPixels_;
  std::vector<DrawItem> items_;
  std::vector<engine::Canvas*> canvases_;
  std::unordered_map<const engine::MeshRenderer*, Track> tracks_;  // nodes stay put: batches point at them
  std::vector<Batch> batches_;
  std::vector<int> freeBatches_;
  std::map<BatchKey, int> batchIndex_;
  std::vector<std::pair<float, Batch*>> batchOrder_;
  std::vector<float> batchVerts_;
  std::vector<uint32_t> batchIdx_;
  std::vector<std::pair<engine::Mat4, const engine::ParticleSystem*>> particles_;
  std::vector<std::pair<engine::Mat4, engine::Camera*>> cameras_;
  engine::Vec3 sunDir_{0.3f, -1, 0.4f};
  engine::Vec3 sunColor_{1, 0.97f, 0.9f};
  int64_t frame_ = 0;
  uint32_t sharedLayers_ = 0xffffffffu;  // the layers every camera draws
  engine::Vec4 planes_[6];
  bool orthographic_ = false;
  bool handOver_ = false;  // the view being drawn hands its still world to the driver in parts
  engine::Vec3 eye_{0};
  // Meshes no larger than kSmallRadius (bounding radius in metres: trees, rocks, posts, huts, cars)
  // are drawn only up to smallDistance_, where the fog leaves them a trace no player makes out.
  static constexpr float kSmallRadius = 10;
  float cullDistance_ = 1e30f, smallDistance_ = 1e30f, pixelsPerUnit_ = 600;
  RenderStats stats_;
  int64_t textureBytes_ = 0;
};

}  // namespace frontend
