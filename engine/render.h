#pragma once
// What the desktop renderer draws: materials, meshes, renderers, cameras, particles, render settings.
// Headless builds keep the same state and draw nothing.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/component.h"
#include "engine/math.h"

namespace engine {

struct Material {
  std::string name;
  Color color;
  std::string mainTexture;      // name of a procedural or shipped texture; "" for none
  std::string shader = "standard";  // "standard", "unlit", "sky", "emissive"
  Color emission{0, 0, 0, 1};
};
using MaterialPtr = std::shared_ptr<Material>;
inline MaterialPtr MakeMaterial(std::string name, Color c, std::string shader = "standard") {
  auto m = std::make_shared<Material>();
  m->name = std::move(name);
  m->color = c;
  m->shader = std::move(shader);
  return m;
}

struct Mesh {
  std::string name;
  std::vector<Vec3> vertices;
  std::vector<Vec3> normals;
  std::vector<uint32_t> indices;  // triangles
  std::vector<Color> colors;      // per vertex, multiplying the material's colour; empty: all white
  uint64_t version = 0;           // bump after editing vertices (deformation)
  // Seen only from outside (a solid): the renderer skips the faces turned away from the eye, which
  // halves the work of what fills the view. Leave it off where a face must show from both sides (a
  // free-standing panel, sign or canopy, a flat decal seen from behind).
  bool closed = false;

  void RecalculateNormals();
  static std::shared_ptr<Mesh> Box(Vec3 size, Vec3 centre = Vec3(0));
  // Along the local x axis when axisX, else y.
  static std::shared_ptr<Mesh> Cylinder(float radius, float length, int segments = 16, bool axisX = true);
  static std::shared_ptr<Mesh> Sphere(float radius, int rings = 8, int segments = 12);
  // Flat ground quad on x/z.
  static std::shared_ptr<Mesh> Plane(float width, float depth);
};
using MeshPtr = std::shared_ptr<Mesh>;

// Draws a mesh with a material at its object's transform; enabled flag is the component's.
class MeshRenderer : public Component {
 public:
  MeshPtr mesh;
  MaterialPtr material;
  // A coarser mesh of the same model, drawn in its place past coarseDistance metres from a
  // perspective camera and in map views where the model is a few pixels across (none when null).
  MeshPtr coarseMesh;
  float coarseDistance = 0;
};

class Camera : public Component {
 public:
  float fieldOfView = 60;
  float nearClip = 0.3f;
  float farClip = 3000;
  bool orthographic = false;
  float orthographicSize = 50;
  int depth = 0;
  // "" renders to the screen; otherwise into the named image a UI Image shows ("mirror", "minimap").
  std::string targetTexture;
  Color background{0.5f, 0.7f, 0.9f, 1};
  // Bit n set: the camera draws meshes on objects of layer n (a map's own marks stay off the road view).
  uint32_t cullingMask = 0xffffffffu;
  // Highest-depth enabled camera on screen with tag "MainCamera", else the first screen camera.
  static Camera* main();
  // main()'s rule, one camera at a time, for code that walks the objects anyway: the enabled screen
  // camera tagged "MainCamera" with the greatest depth (the first of equals), else the first enabled
  // screen camera. Returns whichever of the two wins.
  static Camera* PreferMain(Camera* current, Camera* candidate);
};

// Rain and similar effects: the renderer emits streaks in a box around the object while emitting.
class ParticleSystem : public Component {
 public:
  Color color{0.7f, 0.75f, 0.85f, 0.6f};
  Vec3 area{40, 20, 40};
  float rate = 2000;
  bool emitting = true;
};

// A light the renderer uses as its sun.
class Light : public Component {
 public:
  Color color{1, 0.97f, 0.9f, 1};
  float intensity = 1;
};

struct RenderSettings {
  MaterialPtr skybox;
  bool fog = true;
  Color fogColor{0.7f, 0.75f, 0.8f, 1};
  float fogDensity = 0.002f;
  Color ambientLight{0.45f, 0.45f, 0.5f, 1};
};

}  // namespace engine
