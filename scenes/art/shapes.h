#pragma once
// The kit every model of the game is built from: a few shape generators that append coloured
// triangles to one mesh, each part placed by a matrix. A truck, a tree or a petrol station is data
// for these (sizes, colours, where each part goes), merged into as few meshes as its moving parts
// and its lamps need, so the renderer draws a whole model in a handful of calls.
//
// Flat faces get their own vertices (crisp low-poly edges); round surfaces share vertices around
// their circumference (soft shading across the facets, hard edges between profile segments).
#include <functional>
#include <span>

#include "engine/render.h"

namespace scenes::art {

using engine::Color;
using engine::Mat4;
using engine::Mesh;
using engine::Vec2;
using engine::Vec3;

// While one is alive (on this thread), the kit's round shapes come out coarser: lathes and cylinders
// in about half their facets (at least 4), rounded boxes with one facet less in their rounding. The
// coarse meshes drawn far away are the same models built again under one.
class CoarseFacets {
 public:
  CoarseFacets();
  ~CoarseFacets();
  CoarseFacets(const CoarseFacets&) = delete;
  CoarseFacets& operator=(const CoarseFacets&) = delete;
};

// A part's placement: translation, then Euler rotation (degrees, as GameObject uses), then scale.
Mat4 Place(Vec3 position, Vec3 eulerDeg = Vec3(0), Vec3 scale = Vec3(1));
// A placement halfway between `a` and `b` with its x axis along b - a, turned `rollDeg` about that
// axis (y stays as near up as it can): beams, rods, chain links and straps between two points.
Mat4 Between(Vec3 a, Vec3 b, float rollDeg = 0);

// An axis-aligned box of `size` centred at the placement's origin.
void AddBox(Mesh& m, const Mat4& at, Vec3 size, Color c);
// A single face of `size` (x across, y up) at the placement's origin, facing +z: windows, doors, signs.
void AddPanel(Mesh& m, const Mat4& at, Vec2 size, Color c);
// A box with its edges and corners rounded by `radius` (clamped to half the smallest side), the
// rounding cut in `segments` facets (1 is a chamfer).
void AddRoundedBox(Mesh& m, const Mat4& at, Vec3 size, float radius, Color c, int segments = 2);
// A prism between two parallel faces: `section` (x, y, counter-clockwise) extruded along z over `depth`,
// centred. Wedges, ramps, windscreen visors and roof fairings.
void AddPrism(Mesh& m, const Mat4& at, std::span<const Vec2> section, float depth, Color c);
// A cylinder along the placement's x axis, centred, with both ends capped.
void AddCylinder(Mesh& m, const Mat4& at, float radius, float length, Color c, int segments = 16);
// A surface of revolution about the placement's y axis: `profile` runs (radius, height) from one end
// to the other; a point at radius 0 closes the surface there.
void AddLathe(Mesh& m, const Mat4& at, std::span<const Vec2> profile, Color c, int segments = 16);
// `section` (x across, y up) swept along `path` (3D points, at least two), kept upright: rails,
// pipes, kerbs, fences, road edges. Ends are capped when `capped`.
void AddSweep(Mesh& m, const Mat4& at, std::span<const Vec2> section, std::span<const Vec3> path, Color c,
              bool capped = true);
// A grid of `cellsX` by `cellsZ` cells of `cell` metres centred at the placement's origin, its height
// and colour from functions of the local (x, z); faceted (each triangle shades flat).
void AddHeightfield(Mesh& m, const Mat4& at, int cellsX, int cellsZ, float cell,
                    const std::function<float(float, float)>& height,
                    const std::function<Color(Vec3 position, Vec3 normal)>& color);
// The same square grid of `cells` cells drawn coarse, `step` cells to a facet (cells a multiple of
// step), for the distance: its rim keeps every point of the fine grid, so it meets a fine grid
// beside it (or another coarse one) without a crack.
void AddCoarseHeightfield(Mesh& m, const Mat4& at, int cells, float cell, int step,
                          const std::function<float(float, float)>& height,
                          const std::function<Color(Vec3 position, Vec3 normal)>& color);

// A road wheel about the placement's x axis: tyre with tread lugs and rounded shoulders, a dished
// rim, a hub with wheel nuts. `outward` is +1 when the outer face looks along +x.
struct WheelLook {
  float radius = 0.55f, width = 0.45f;
  float rimRadius = 0.34f;
  Color tyre{0.1f, 0.1f, 0.11f, 1}, rim{0.72f, 0.73f, 0.76f, 1}, hub{0.35f, 0.36f, 0.38f, 1};
  int lugs = 20;
  int nuts = 8;
};
void AddWheel(Mesh& m, const Mat4& at, const WheelLook& look, float outward);
// The same wheel for the distance, where it is a few pixels across: tyre and rim faces in 6 facets.
void AddCoarseWheel(Mesh& m, const Mat4& at, const WheelLook& look, float outward);
// Past this distance a truck's or a trailer's wheel is drawn coarse: the chase and mirror views are
// nearer, so only the map view (where it is a pixel or two across) and a far look take it.
inline constexpr float kRigWheelCoarseDistance = 60;
// The material texture a wheel's material names for the tread pattern round its tyre (the renderer
// wraps it round the mesh's x axis, so the wheel mesh must be built about its own origin).
inline constexpr const char* kTreadTexture = "tread";

// A fresh mesh with its normals checked and its version set, ready for a renderer. The kit's shapes
// are solids and its panels lie on them, so a model is closed (drawn from outside only) unless
// `closed` says it has faces that must show from behind.
engine::MeshPtr Finish(Mesh&& m, const char* name, bool closed = true);
// The model for the distance: `m` without its small parts (each part the kit adds is its own group of
// joined triangles; one whose middle side is under `minSize` metres goes: lamps, handles, plates, thin
// pillars), or null when no part goes.
engine::MeshPtr WithoutSmallParts(const Mesh& m, float minSize, const char* name);

}  // namespace scenes::art
