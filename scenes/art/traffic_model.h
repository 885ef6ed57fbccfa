#pragma once
// The traffic's vehicles from data: a body shape by kind, sized by the vehicle's box, in a few meshes
// so its paint can vary (the paint mesh takes the body material's colour), its brake lamps light and
// a light bar flashes. Vehicle-local: z forward, the ground at y = 0, the body's box from y =
// clearance up; wheels about their own axle.
#include "engine/render.h"
#include "scenes/art/shapes.h"

namespace scenes::art {

enum class TrafficShape { Hatchback, Saloon, Estate, Van, Pickup, Bus, BoxLorry, Tipper };

struct TrafficLook {
  TrafficShape shape = TrafficShape::Saloon;
  Vec3 size{1.8f, 1.45f, 4.6f};  // width, height, length of the body's box
  float clearance = 0.3f;        // the box's bottom above the ground
  float wheelRadius = 0.35f;
  Color stripe{1, 1, 1, 1};      // untinted livery over the paint (police doors, ambulance band)
  bool stripeBand = false;
  bool lightBar = false;         // a roof bar of flashing lamps
  bool taxiSign = false;
  Color cargo{0.85f, 0.85f, 0.82f, 1};  // a lorry's box body, a tipper's bed
};

struct TrafficMeshes {
  engine::MeshPtr paint;   // panels in white and greys: the material's colour paints them
  engine::MeshPtr trim;    // glass, bumpers, lamps' housings, the lorry's box: never repainted
  engine::MeshPtr brake;   // the rear lamps
  engine::MeshPtr barLeft, barRight;  // the light bar's two halves (empty without one)
  engine::MeshPtr wheelLeft, wheelRight;
  engine::MeshPtr coarseWheelLeft, coarseWheelRight;  // drawn past kCoarseWheelDistance
  engine::MeshPtr coarsePaint, coarseTrim;  // without the small parts, drawn past kCoarseBodyDistance
};

// Past these distances (metres) a traffic wheel is a few pixels across and a lamp or handle under
// one: they are drawn with their coarse meshes.
inline constexpr float kCoarseWheelDistance = 50;
inline constexpr float kCoarseBodyDistance = 100;

TrafficMeshes BuildTrafficModel(const TrafficLook& look);

}  // namespace scenes::art
