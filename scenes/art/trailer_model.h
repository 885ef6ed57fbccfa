#pragma once
// The level trailers' bodies by the kind of load they carry, from data, on the one chassis layout the
// trailer's physics uses (trailer-local, z forward, the road at y = 0 when coupled): the deck's top at
// 1.8 between z = -8.5 and 3.5, the kingpin at (0, 1.45, 3.0), the axle at z = -6.8. The low-loader
// steps its deck down between the gooseneck and the bogie (below).
#include "engine/render.h"
#include "scenes/art/shapes.h"

namespace scenes::art {

enum class TrailerKind {
  CurtainSide,  // a tall box with curtain sides over the crates
  LogCarrier,   // stakes along both sides holding the logs
  Tanker,       // a round tank over the deck (its drums ride inside)
  Flatbed,      // the load strapped down on the open deck
  Container,    // a skeletal chassis under ribbed containers with doors at the back
  LowLoader,    // a gooseneck, a low well for a machine, a bogie deck with the ramps raised behind it
};

// The low-loader's steps, trailer-local: the gooseneck's deck over the truck's fifth wheel and back
// over its rear, sloping down to the well; the well's deck; the bogie's deck over the axles.
namespace lowloader {
inline constexpr float kNeckTop = 2.0f, kNeckBottom = 1.6f, kNeckBack = 1.05f;
inline constexpr float kWellTop = 0.95f, kWellFront = 0.45f, kWellBack = -4.4f;
inline constexpr float kBogieTop = 1.45f;
}  // namespace lowloader

// The axles' positions along the trailer: the first carries the wheel colliders, the others are drawn
// turning with it.
std::span<const float> TrailerAxles(TrailerKind kind);

struct TrailerLook {
  TrailerKind kind = TrailerKind::Flatbed;
  Color paint{0.25f, 0.3f, 0.55f, 1};   // curtains, tank, headboard
  Color second{0.95f, 0.95f, 0.95f, 1}; // stripe, lettering band
  Color frame{0.12f, 0.12f, 0.13f, 1};
};

struct TrailerMeshes {
  engine::MeshPtr body;
  engine::MeshPtr tailLamps, leftIndicators, rightIndicators;
  engine::MeshPtr wheelLeft, wheelRight;
  engine::MeshPtr coarseWheelLeft, coarseWheelRight;  // past kRigWheelCoarseDistance
};

// The deck, walls and rails are drawn here; their colliders stay the trailer builder's. `goods`
// lists the load's boxes (trailer-local centre and size) for straps laid over them (chains over the
// low-loader's machine).
struct LoadBox {
  Vec3 centre, size;
};
TrailerMeshes BuildTrailerModel(const TrailerLook& look, std::span<const LoadBox> goods);

// The cargo's own looks: a crate with planks, a log with its bark and cut ends, a ribbed drum, a pipe,
// a ribbed shipping container with doors (all centred, sized as given; logs and pipes along y, as the
// turned cargo objects hold them).
engine::MeshPtr CrateMesh(Vec3 size);
engine::MeshPtr LogMesh(float radius, float length);
engine::MeshPtr DrumMesh(float radius, float height, Color c);
engine::MeshPtr PipeMesh(float radius, float length);
engine::MeshPtr ContainerMesh(Vec3 size, Color c);

}  // namespace scenes::art
