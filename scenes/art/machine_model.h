#pragma once
// The low-loader's load: a tracked excavator in construction yellow, made in code. Machine-local, the
// origin at the centre of the box its physics uses (undercarriage and house), z towards the truck: it
// travels with its boom to the rear, the arm folded down and the bucket lowered onto the trailer's
// rear deck, as excavators are carried.
#include "engine/render.h"
#include "scenes/art/shapes.h"

namespace scenes::art {

// The undercarriage and house: what stands on the deck and what the physics holds.
inline const Vec3 kExcavatorBox{2.2f, 1.8f, 3.6f};
// The bucket's underside, from the box's centre (it rests 0.5 m below the box's floor: the bogie's
// deck is that much higher than the well's).
inline const Vec3 kExcavatorBucket{0.2f, -0.4f, -4.45f};
inline constexpr float kExcavatorBucketWidth = 1.0f, kExcavatorBucketHeight = 0.85f;

engine::MeshPtr ExcavatorMesh();

}  // namespace scenes::art
