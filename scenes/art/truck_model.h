#pragma once
// The garage trucks' bodies, from data: a cab style, proportions, options and a livery become a few
// meshes for the kit's shapes. One layout serves every style, truck-local with z forward and the
// chassis centre at the origin (the wheels, the fifth wheel and the driver's seat stay where the
// truck's physics and cameras expect them): front axle z = 2.6, rear axles -1.9 and -3.1, wheel
// centres 0.7 below the origin, fifth wheel at z = -2.0, the driver's eye near (-0.55, 2.3, 2.9).
#include "engine/render.h"
#include "scenes/art/shapes.h"

namespace scenes::art {

enum class CabStyle {
  CabOver,    // flat front, the cab over the front axle
  LongNose,   // a long bonnet ahead of the cab, rounded fenders
  HeavyHaul,  // a tall square cab behind a short bonnet, bull bar, big sleeper, twin stacks
};

enum class Stripes { None, Band, Twin, Sweep, Lower };

struct TruckLook {
  CabStyle cab = CabStyle::CabOver;
  Color paint{0.8f, 0.1f, 0.1f, 1};   // cab and bonnet
  Color second{0.95f, 0.95f, 0.95f, 1};  // stripes, the lower half of a two-tone cab
  Color frame{0.1f, 0.1f, 0.11f, 1};  // chassis rails, tanks' straps, mudguards
  Stripes stripes = Stripes::Band;
  bool sleeper = false;      // a sleeper box behind the cab
  bool roofFairing = false;  // a wind deflector over the roof
  bool visor = false;        // a sun visor over the windscreen
  bool chrome = false;       // chrome grille, tanks and stacks (else painted steel)
  int stacks = 1;            // exhaust stacks behind the cab: 1 or 2
  bool roofLamps = false;    // a bar of amber lamps on the roof
};

// The truck's meshes: what never moves or lights in `body`; each lamp group its own mesh so the
// lamps can light up (the renderer draws equal meshes of every truck as instances).
struct TruckMeshes {
  engine::MeshPtr body;
  engine::MeshPtr headLamps;   // headlamps and the roof lamps: lit with the lights
  engine::MeshPtr tailLamps;   // rear lamps: dim with the lights, bright when braking
  engine::MeshPtr leftIndicators, rightIndicators;
  engine::MeshPtr wheelLeft, wheelRight;  // about their own axle (x), for the wheel models
  engine::MeshPtr coarseWheelLeft, coarseWheelRight;  // past kRigWheelCoarseDistance
  // The bonnet's box (truck-local centre and size) where the style has one, for a collider.
  Vec3 noseCentre{0}, noseSize{0};
};

// The meshes of one look (build them once per look: every truck of it can share them, since a
// dent works on the truck's own copy).
TruckMeshes BuildTruckModel(const TruckLook& look);

}  // namespace scenes::art
