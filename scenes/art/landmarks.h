#pragma once
// The stops along the road, each recognisable from afar: a tall lit sign, then the place itself. Site
// layout is local with the road along the site's -x side (the site stands right of the road, facing
// it: +z runs along the road, x away from it). Each returns the unlit model and its lit parts.
#include "scenes/art/props.h"

namespace scenes::art {

// Past this distance (metres) a landmark is drawn with its coarse meshes, without its parts smaller
// than kLandmarkDetail across.
inline constexpr float kLandmarkCoarseDistance = 350;
inline constexpr float kLandmarkDetail = 0.35f;

PropMeshes PetrolStation();  // canopy over two pump islands, a shop, the price pylon
PropMeshes Restaurant();     // a diner with big windows and a striped awning, a tall sign
PropMeshes Hotel();          // a five-storey block with balconies, an entrance canopy, a roof sign
PropMeshes PoliceCheck();    // a booth with its light bar, a striped barrier arm, cones, a stop sign
PropMeshes Depot();          // the finish: a warehouse with loading bays, a fence and the company's sign
// A sign on a post beside the road telling of a stop ahead: its colour by the stop, a symbol.
PropMeshes StopSign(Color panel, int symbol);

}  // namespace scenes::art
