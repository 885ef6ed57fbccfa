#include "scenes/art/machine_model.h"

#include <cmath>
#include <vector>

namespace scenes::art {
namespace {

const Color kYellow{0.96f, 0.7f, 0.08f, 1};
const Color kYellowDark{0.8f, 0.56f, 0.05f, 1};
const Color kTrackSteel{0.14f, 0.14f, 0.15f, 1};
const Color kIron{0.26f, 0.26f, 0.28f, 1};
const Color kBlack{0.08f, 0.08f, 0.09f, 1};
const Color kRod{0.8f, 0.81f, 0.84f, 1};
const Color kGlass{0.12f, 0.17f, 0.22f, 1};
const Color kBeacon{0.95f, 0.5f, 0.05f, 1};

Mat4 At(float x, float y, float z) { return Place(Vec3(x, y, z)); }

template <typename F>
void Pair(F&& part) {
  part(1.f);
  part(-1.f);
}

// A side profile (z forward, y up; counter-clockwise, convex) extruded across the machine over `width`
// at `x`: track loops, the bucket's shell.
void SideProfile(Mesh& m, float x, std::span<const Vec2> zy, float width, Color c) {
  // The prism's section x runs along the machine's z; its depth across the machine.
  Mat4 at(1);
  at[0] = engine::Vec4(0, 0, 1, 0);
  at[1] = engine::Vec4(0, 1, 0, 0);
  at[2] = engine::Vec4(-1, 0, 0, 0);
  at[3] = engine::Vec4(x, 0, 0, 1);
  AddPrism(m, at, zy, width, c);
}

// A hydraulic ram from its barrel's end `a` to its rod's eye `b`.
void Ram(Mesh& m, Vec3 a, Vec3 b, float r) {
  Vec3 mid = a + (b - a) * 0.58f;
  AddCylinder(m, Between(a, mid), r, glm::length(mid - a), kYellowDark, 6);
  AddCylinder(m, Between(mid - (b - a) * 0.02f, b), r * 0.55f, glm::length(b - mid), kRod, 6);
}

// A pin across the machine at a joint.
void Pin(Mesh& m, Vec3 at, float r, float width, Color c) { AddCylinder(m, Place(at), r, width, c, 8); }

void Undercarriage(Mesh& m) {
  const float half = kExcavatorBox.z / 2, floor = -kExcavatorBox.y / 2, top = floor + 0.72f;
  // Each track loop: the top run longer than the bottom one, sloping round the idler and sprocket.
  const Vec2 loop[] = {{-half + 0.35f, floor},      {half - 0.35f, floor},       {half, floor + 0.36f},
                       {half - 0.06f, top - 0.04f}, {-half + 0.06f, top - 0.04f}, {-half, floor + 0.36f}};
  Pair([&](float s) {
    const float x = s * 0.8f;
    SideProfile(m, x, loop, 0.6f, kTrackSteel);
    // Grousers across the top run.
    for (float z = -half + 0.25f; z < half - 0.1f; z += 0.3f) AddBox(m, At(x, top - 0.02f, z), Vec3(0.62f, 0.05f, 0.07f), kBlack);
    // The track frame between the runs, its rollers, the idler ahead and the drive sprocket behind.
    const float face = s * 1.1f;
    AddBox(m, At(face + s * 0.01f, floor + 0.36f, 0), Vec3(0.03f, 0.22f, kExcavatorBox.z - 1.2f), kYellow);
    for (float z = -0.9f; z <= 0.91f; z += 0.6f) AddCylinder(m, At(face + s * 0.02f, floor + 0.14f, z), 0.1f, 0.03f, kIron, 6);
    AddCylinder(m, At(face + s * 0.02f, floor + 0.36f, -half + 0.32f), 0.26f, 0.04f, kIron, 8);
    AddCylinder(m, At(face + s * 0.02f, floor + 0.36f, half - 0.32f), 0.28f, 0.04f, kBlack, 8);
    AddCylinder(m, At(face + s * 0.04f, floor + 0.36f, half - 0.32f), 0.1f, 0.03f, kIron, 6);
  });
  // The car body between the tracks and the slewing ring under the house.
  AddBox(m, At(0, top - 0.25f, 0), Vec3(1.05f, 0.4f, 1.8f), kIron);
  AddCylinder(m, Place(Vec3(0, top + 0.07f, 0.1f), Vec3(0, 0, 90)), 0.8f, 0.18f, kBlack, 10);
}

void House(Mesh& m) {
  const float base = kExcavatorBox.y / 2 - 0.98f;  // the house's floor, on the slewing ring
  const float deck = base + 0.3f;
  // The turntable frame, the counterweight at the back (towards the truck), the engine hood beside
  // and behind the cab.
  AddRoundedBox(m, At(0, base + 0.15f, 0.3f), Vec3(2.1f, 0.3f, 2.5f), 0.05f, kYellow, 1);
  AddRoundedBox(m, At(0, base + 0.46f, 1.33f), Vec3(2.12f, 0.92f, 0.55f), 0.22f, kYellow, 1);
  AddBox(m, At(0, base + 0.52f, 1.612f), Vec3(1.6f, 0.16f, 0.02f), kBlack);
  AddRoundedBox(m, At(0.47f, deck + 0.28f, 0.25f), Vec3(1.15f, 0.56f, 1.6f), 0.06f, kYellow, 1);
  AddRoundedBox(m, At(-0.57f, deck + 0.24f, 0.78f), Vec3(0.95f, 0.48f, 0.55f), 0.06f, kYellow, 1);
  // The hood's grille, the exhaust stack, a handrail along its top.
  AddBox(m, At(1.052f, deck + 0.3f, 0.45f), Vec3(0.02f, 0.32f, 0.9f), kBlack);
  for (float z = 0.1f; z < 0.85f; z += 0.12f) AddBox(m, At(1.062f, deck + 0.3f, z), Vec3(0.01f, 0.3f, 0.03f), kIron);
  AddCylinder(m, Place(Vec3(0.75f, deck + 0.7f, 0.75f), Vec3(0, 0, 90)), 0.055f, 0.3f, kBlack, 8);
  const Vec3 rail[] = {{1.0f, deck + 0.56f, -0.45f}, {1.0f, deck + 0.75f, -0.35f}, {1.0f, deck + 0.75f, 0.9f},
                       {1.0f, deck + 0.56f, 1.0f}};
  for (int i = 0; i + 1 < 4; ++i) AddBox(m, Between(rail[i], rail[i + 1]), Vec3(glm::length(rail[i + 1] - rail[i]), 0.035f, 0.035f), kBlack);

  // The cab on the operator's left, facing the boom: a frame round tall windows, a roof with a
  // beacon and work lamps.
  const float cx = -0.57f, cz = -0.4f, w = 0.95f, len = 1.3f, h = 1.45f, cy = deck + h / 2;
  AddRoundedBox(m, At(cx, cy, cz), Vec3(w, h, len), 0.06f, kYellow, 1);
  AddRoundedBox(m, At(cx, deck + h + 0.03f, cz), Vec3(w + 0.04f, 0.07f, len + 0.06f), 0.03f, kIron, 1);
  const float front = cz - len / 2 - 0.006f;
  AddBox(m, At(cx, cy + 0.12f, front), Vec3(w - 0.14f, h - 0.45f, 0.02f), kGlass);
  AddBox(m, At(cx, deck + 0.22f, front), Vec3(w - 0.14f, 0.26f, 0.02f), kGlass);
  AddBox(m, At(cx, cy + 0.2f, cz + len / 2 + 0.006f), Vec3(w - 0.2f, 0.55f, 0.02f), kGlass);
  Pair([&](float s) {
    const float side = cx + s * (w / 2 + 0.006f);
    // The door and the window behind it on the left; the right side sees over the hood.
    if (s < 0) {
      AddBox(m, At(side, cy + 0.1f, cz - 0.2f), Vec3(0.02f, h - 0.4f, 0.7f), kGlass);
      AddBox(m, At(side, cy + 0.25f, cz + 0.42f), Vec3(0.02f, 0.6f, 0.3f), kGlass);
      AddBox(m, At(side - 0.02f, cy - 0.05f, cz + 0.18f), Vec3(0.03f, 0.05f, 0.14f), kIron);  // door handle
    } else {
      AddBox(m, At(side, cy + 0.2f, cz), Vec3(0.02f, h - 0.7f, len - 0.2f), kGlass);
    }
  });
  AddCylinder(m, Place(Vec3(cx + 0.3f, deck + h + 0.12f, cz + 0.45f), Vec3(0, 0, 90)), 0.07f, 0.12f, kBeacon, 8);
  for (float x : {cx - 0.3f, cx + 0.3f}) AddBox(m, At(x, deck + h + 0.02f, front - 0.05f), Vec3(0.14f, 0.09f, 0.08f), kIron);
}

// The boom from the house's front, the arm folded down behind it, the bucket on the rear deck.
void Digging(Mesh& m) {
  const float base = kExcavatorBox.y / 2 - 0.98f, x = kExcavatorBucket.x;
  const Vec3 foot(x, base + 0.45f, -1.0f), knee(x, base + 1.85f, -2.45f), tip(x, base + 1.75f, -3.55f);
  const Vec3 bucket = kExcavatorBucket, pivot = bucket + Vec3(0, kExcavatorBucketHeight - 0.2f, 0.35f);
  const Vec3 armTop = tip + glm::normalize(tip - pivot) * 0.45f;
  auto beam = [&](Vec3 a, Vec3 b, float height, float width) {
    AddBox(m, Between(a, b), Vec3(glm::length(b - a), height, width), kYellow);
  };
  // The foot's bracket on the house, the boom's two limbs with their joints rounded.
  AddBox(m, At(x, base + 0.42f, -1.05f), Vec3(0.55f, 0.5f, 0.35f), kYellowDark);
  beam(foot, knee, 0.46f, 0.4f);
  beam(knee, tip, 0.4f, 0.38f);
  Pin(m, knee, 0.23f, 0.4f, kYellow);
  Pin(m, tip, 0.2f, 0.46f, kIron);
  Pin(m, foot, 0.16f, 0.5f, kIron);
  // The arm, its rams and the bucket's linkage.
  beam(armTop, pivot, 0.36f, 0.32f);
  Pin(m, pivot, 0.12f, 0.42f, kIron);
  Pair([&](float s) { Ram(m, Vec3(x + s * 0.3f, base + 0.28f, -1.25f), Vec3(x + s * 0.3f, base + 1.2f, -2.1f), 0.1f); });
  Ram(m, knee + Vec3(0, 0.3f, 0.55f), armTop + Vec3(0, 0.1f, 0.05f), 0.09f);
  const Vec3 link = pivot + Vec3(0, 0.1f, 0.42f);
  Ram(m, armTop + Vec3(0, -0.15f, 0.25f), link, 0.08f);
  AddBox(m, Between(link, pivot + Vec3(0, -0.2f, 0.3f)), Vec3(0.4f, 0.08f, 0.36f), kIron);
  // The bucket: a curled shell with its cutting edge towards the truck, teeth along it.
  const float z0 = bucket.z, y0 = bucket.y, bh = kExcavatorBucketHeight;
  const Vec2 shell[] = {{z0 - 0.35f, y0},          {z0 + 0.45f, y0},          {z0 + 0.55f, y0 + 0.18f},
                        {z0 + 0.45f, y0 + bh - 0.1f}, {z0 + 0.1f, y0 + bh},   {z0 - 0.3f, y0 + bh - 0.2f},
                        {z0 - 0.45f, y0 + 0.3f}};
  SideProfile(m, x, shell, kExcavatorBucketWidth, kYellow);
  Pair([&](float s) { AddBox(m, At(x + s * (kExcavatorBucketWidth / 2 + 0.01f), y0 + bh / 2, z0), Vec3(0.03f, bh - 0.2f, 0.8f), kYellowDark); });
  for (float t = -0.4f; t <= 0.41f; t += 0.2f)
    AddBox(m, At(x + t, y0 + 0.06f, z0 + 0.6f), Vec3(0.09f, 0.1f, 0.18f), kIron);
}

}  // namespace

engine::MeshPtr ExcavatorMesh() {
  Mesh m;
  Undercarriage(m);
  House(m);
  Digging(m);
  return Finish(std::move(m), "excavator");
}

}  // namespace scenes::art
