#pragma once
// The worlds' props from the kit, each a mesh (or two, where a part must keep a shared material of its
// own: the foliage that rain darkens, windows lit at night) built once per variant and shared by every
// copy. Object-local: y up from the ground at 0, sized in metres before the copy's own scale.
#include "engine/render.h"
#include "scenes/art/shapes.h"

namespace scenes::art {

// A prop drawn in up to two looks: `mesh` in vertex colours on a white material, `second` on the
// material its kind names (foliage, lit windows); either may be empty.
struct PropMeshes {
  engine::MeshPtr mesh, second;
  engine::MeshPtr coarseMesh, coarseSecond;  // the same built under CoarseFacets (see WithCoarse)
  // `mesh` without its parts thinner than kThinPart (a crane's bracing, a tank's ladder), null unless
  // that leaves out at least half its triangles: the far mesh of a prop too large for the coarse ones.
  engine::MeshPtr thinMesh;
};

// Past this distance (metres, where the haze has taken a third of its colour) a prop is drawn with its
// coarse meshes.
inline constexpr float kPropCoarseDistance = 300;
// Only props reaching no further than this many metres from their foot get the coarse meshes: on a big boulder or a
// building the halved facets show at any distance the haze leaves it to be seen.
inline constexpr float kCoarsePropReach = 10;
// Metres: past kPropCoarseDistance a part this thin is a third of a pixel across.
inline constexpr float kThinPart = 0.15f;
// The prop `make` builds, with its coarse meshes made by building it again under CoarseFacets.
PropMeshes WithCoarse(const std::function<PropMeshes()>& make);

// Trees and plants. `variant` picks one of a few shapes.
PropMeshes BroadleafTree(int variant);   // trunk; a crown of lumps for the foliage material
PropMeshes Birch(int variant);           // white trunk, a slim crown for the foliage material
PropMeshes Conifer(int variant, bool snowy);  // trunk and tiers in vertex colours (snow on top when snowy)
PropMeshes Bush(int variant);            // a low lumpy crown for the foliage material
PropMeshes Cactus(int variant);
PropMeshes Palm(int variant);
PropMeshes Rock(int variant, bool snowy);  // a faceted boulder about 1 m across
PropMeshes Snowbank(int variant);        // a long low drift about 6 m
PropMeshes Fence(float length);          // wooden posts and two rails along +z from 0

// Buildings: lit windows on the second mesh (for an emissive material).
PropMeshes Tower(float width, float height, float depth, int variant);   // offices and flats
PropMeshes Warehouse(float width, float height, float depth, Color wall);
PropMeshes AdobeHouse(float width, float depth, int variant);  // a sand-coloured flat-roofed house
PropMeshes Barn(int variant);
PropMeshes TowerCrane(float height);
PropMeshes StorageTank(float radius);
PropMeshes StreetLamp();                 // the lamp's head is the second mesh
// A crash barrier of `length` along x, 1.2 m high and 0.9 m deep: red and white blocks on a footing.
PropMeshes RunOffBarrier(float length);

}  // namespace scenes::art
