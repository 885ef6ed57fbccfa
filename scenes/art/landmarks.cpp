#include "scenes/art/landmarks.h"

#include <cmath>
#include <vector>

namespace scenes::art {
namespace {

const Color kWhite{0.93f, 0.93f, 0.9f, 1};
const Color kConcrete{0.62f, 0.62f, 0.6f, 1};
const Color kSteel{0.45f, 0.47f, 0.5f, 1};
const Color kDark{0.12f, 0.12f, 0.13f, 1};
const Color kGlass{0.2f, 0.26f, 0.32f, 1};
const Color kWarm{1.0f, 0.86f, 0.55f, 1};
const Color kRed{0.82f, 0.12f, 0.1f, 1};

Mat4 At(float x, float y, float z) { return Place(Vec3(x, y, z)); }

PropMeshes Done(Mesh&& a, Mesh&& b, const char* name) {
  PropMeshes p;
  // For the distance, without the parts under kLandmarkDetail (nozzles, handles, cones, railings):
  // the canopies, walls and signs that make a stop known from afar stay.
  if (!a.vertices.empty()) p.coarseMesh = WithoutSmallParts(a, kLandmarkDetail, name);
  if (!b.vertices.empty()) p.coarseSecond = WithoutSmallParts(b, kLandmarkDetail, name);
  if (!a.vertices.empty()) p.mesh = Finish(std::move(a), name);
  if (!b.vertices.empty()) p.second = Finish(std::move(b), name);
  return p;
}

// A tall sign on a post, its panel lit, seen over the scenery from afar.
void Pylon(Mesh& m, Mesh& lit, Vec3 at, float height, Vec2 panel, Color frame, Color face) {
  AddBox(m, At(at.x, height / 2, at.z), Vec3(0.45f, height, 0.45f), kSteel);
  AddRoundedBox(m, At(at.x, height + panel.y / 2, at.z), Vec3(panel.x + 0.3f, panel.y + 0.3f, 0.5f), 0.1f, frame, 1);
  for (float side : {1.f, -1.f})
    AddPanel(lit, Place(Vec3(at.x, height + panel.y / 2, at.z + side * 0.27f), Vec3(0, side > 0 ? 0 : 180, 0)), panel, face);
}

// The symbols the stops' signs carry, drawn in white on a panel facing +z at `at`.
void Symbol(Mesh& m, const Mat4& at, int symbol, float s) {
  auto box = [&](float x, float y, float w, float h) { AddPanel(m, at * At(x * s, y * s, 0.01f), Vec2(w * s, h * s), kWhite); };
  switch (symbol) {
    case 0:  // a fuel pump with its hose
      box(-0.1f, 0, 0.4f, 0.7f);
      box(-0.1f, 0.2f, 0.26f, 0.16f);
      box(0.2f, 0.05f, 0.06f, 0.5f);
      box(0.14f, 0.3f, 0.14f, 0.05f);
      break;
    case 1:  // fork and knife
      box(-0.15f, 0, 0.06f, 0.7f);
      for (float x : {-0.22f, -0.15f, -0.08f}) box(x, 0.28f, 0.03f, 0.18f);
      box(0.15f, 0, 0.07f, 0.7f);
      box(0.17f, 0.2f, 0.1f, 0.3f);
      break;
    case 2:  // a bed
      box(0, -0.05f, 0.7f, 0.12f);
      box(-0.3f, 0.1f, 0.1f, 0.4f);
      box(-0.12f, 0.06f, 0.2f, 0.12f);
      box(0.12f, 0.08f, 0.42f, 0.1f);
      break;
    case 3:  // a badge
      box(0, 0.05f, 0.42f, 0.5f);
      box(0, -0.25f, 0.22f, 0.12f);
      break;
    default:  // a chequered flag
      box(-0.3f, 0, 0.05f, 0.75f);
      for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 2; ++j)
          if ((i + j) % 2 == 0) box(-0.15f + 0.15f * float(i), 0.22f - 0.15f * float(j), 0.15f, 0.15f);
      break;
  }
}

// A plain building block with a parapet and a band of windows per floor on its front (+z).
void Block(Mesh& m, Mesh& lit, Vec3 centre, Vec3 size, Color wall, float floor, float litShare, uint32_t seed) {
  AddBox(m, At(centre.x, centre.y, centre.z), size, wall);
  AddBox(m, At(centre.x, centre.y + size.y / 2 + 0.3f, centre.z), Vec3(size.x + 0.2f, 0.6f, size.z + 0.2f),
         Color{wall.r * 0.8f, wall.g * 0.8f, wall.b * 0.8f, 1});
  uint32_t h = seed;
  for (float y = centre.y - size.y / 2 + floor * 0.6f; y < centre.y + size.y / 2 - 0.8f; y += floor) {
    int bays = std::max(1, int(size.x / 3.2f));
    for (int b = 0; b < bays; ++b) {
      h = h * 1664525u + 1013904223u;
      bool on = float(h >> 8) / float(1u << 24) < litShare;
      float x = centre.x - size.x / 2 + size.x * (float(b) + 0.5f) / float(bays);
      AddPanel(on ? lit : m, At(x, y, centre.z + size.z / 2 + 0.02f), Vec2(size.x / float(bays) * 0.75f, floor * 0.45f),
               on ? kWarm : kGlass);
    }
  }
}

}  // namespace

PropMeshes PetrolStation() {
  Mesh m, lit;
  const Color green{0.1f, 0.55f, 0.3f, 1}, yellow{0.98f, 0.8f, 0.1f, 1};
  // The forecourt, the canopy on four columns with its lit underside and fascia.
  AddBox(m, At(0, 0.04f, 2), Vec3(22, 0.08f, 18), kConcrete);
  AddBox(m, At(0, 5.6f, 0), Vec3(15, 0.7f, 10), kWhite);
  for (float z : {-5.05f, 5.05f}) AddBox(m, At(0, 5.6f, z), Vec3(15.1f, 0.75f, 0.1f), green);
  for (float x : {-7.55f, 7.55f}) AddBox(m, At(x, 5.6f, 0), Vec3(0.1f, 0.75f, 10.1f), green);
  AddBox(m, At(0, 6.0f, 5.12f), Vec3(15.1f, 0.12f, 0.02f), yellow);
  AddPanel(lit, Place(Vec3(0, 5.24f, 0), Vec3(90, 0, 0)), Vec2(14, 9), Color{0.95f, 0.95f, 0.9f, 1});
  for (float x : {-5.f, 5.f})
    for (float z : {-3.f, 3.f}) AddBox(m, At(x, 2.65f, z), Vec3(0.35f, 5.3f, 0.35f), kWhite);
  // Two islands, two pumps each, with screens and hoses.
  for (float x : {-2.6f, 2.6f}) {
    AddRoundedBox(m, At(x, 0.15f, 0), Vec3(1.3f, 0.22f, 6), 0.08f, kConcrete, 1);
    for (float z : {-1.6f, 1.6f}) {
      AddRoundedBox(m, At(x, 1.05f, z), Vec3(0.8f, 1.7f, 0.55f), 0.06f, green, 1);
      AddBox(m, At(x, 1.75f, z), Vec3(0.82f, 0.3f, 0.57f), yellow);
      AddPanel(lit, At(x, 1.35f, z + 0.285f), Vec2(0.45f, 0.3f), Color{0.5f, 0.9f, 0.6f, 1});
      AddBox(m, At(x + 0.45f, 1.0f, z), Vec3(0.05f, 0.9f, 0.05f), kDark);
    }
  }
  // The shop behind, its glass front lit.
  AddBox(m, At(0, 2.1f, -10), Vec3(12, 4.2f, 6), kWhite);
  AddBox(m, At(0, 4.35f, -10), Vec3(12.2f, 0.5f, 6.2f), green);
  AddPanel(lit, At(-1.5f, 1.6f, -6.98f), Vec2(7, 2.4f), kWarm);
  AddPanel(m, At(3.8f, 1.2f, -6.98f), Vec2(1.6f, 2.4f), kGlass);
  // The price pylon at the road, taller than the trees.
  Pylon(m, lit, Vec3(8.5f, 0, 7), 11, Vec2(2.6f, 3.2f), green, yellow);
  for (int i = 0; i < 3; ++i)
    for (float side : {1.f, -1.f})
      AddPanel(lit, Place(Vec3(8.5f, 11.6f + 0.8f * float(i), 7 + side * 0.28f), Vec3(0, side > 0 ? 0 : 180, 0)),
               Vec2(2.0f, 0.5f), Color{0.1f, 0.15f, 0.12f, 1});
  return Done(std::move(m), std::move(lit), "petrol_station");
}

PropMeshes Restaurant() {
  Mesh m, lit;
  const Color red{0.85f, 0.22f, 0.12f, 1}, cream{0.96f, 0.9f, 0.75f, 1};
  AddBox(m, At(0, 0.04f, 1), Vec3(24, 0.08f, 16), kConcrete);
  // A long diner with a rounded roof, a window band lit warm, an awning of stripes.
  AddRoundedBox(m, At(0, 2.3f, -4), Vec3(17, 4.6f, 8), 0.3f, cream, 2);
  AddRoundedBox(m, At(0, 4.8f, -4), Vec3(17.6f, 0.9f, 8.6f), 0.4f, red, 2);
  AddPanel(lit, At(-1.5f, 2.2f, 0.02f), Vec2(12, 1.9f), kWarm);
  AddPanel(m, At(6.5f, 1.4f, 0.02f), Vec2(1.6f, 2.8f), kGlass);
  for (int i = 0; i < 14; ++i)
    AddBox(m, Place(Vec3(-8 + 1.2f * float(i) + 0.6f, 3.55f, 0.7f), Vec3(25, 0, 0)), Vec3(1.2f, 0.06f, 1.5f),
           i % 2 ? kWhite : red);
  // Tables with parasols on the terrace.
  for (float x : {-6.f, -2.f, 2.f}) {
    AddBox(m, At(x, 0.75f, 4), Vec3(1.2f, 0.08f, 1.2f), kWhite);
    AddBox(m, At(x, 1.4f, 4), Vec3(0.06f, 2.8f, 0.06f), kSteel);
    const Vec2 parasol[] = {{0, 2.4f}, {1.4f, 2.4f}, {0, 3.0f}};
    AddLathe(m, At(x, 0, 4), parasol, red, 8);
  }
  // The sign: a lit disc on a tall post.
  AddBox(m, At(9.5f, 7, 6), Vec3(0.45f, 14, 0.45f), kSteel);
  AddCylinder(m, Place(Vec3(9.5f, 15, 6), Vec3(0, 90, 0)), 2.2f, 0.5f, red, 20);
  for (float side : {1.f, -1.f}) {
    Mat4 face = Place(Vec3(9.5f, 15, 6 + side * 0.27f), Vec3(0, side > 0 ? 0 : 180, 0));
    AddPanel(lit, face, Vec2(2.6f, 1.2f), Color{1, 0.85f, 0.2f, 1});
    Symbol(lit, face * At(0, 0, 0.01f), 1, 1.8f);
  }
  return Done(std::move(m), std::move(lit), "restaurant");
}

PropMeshes Hotel() {
  Mesh m, lit;
  const Color wall{0.78f, 0.8f, 0.88f, 1}, blue{0.2f, 0.3f, 0.7f, 1};
  AddBox(m, At(0, 0.04f, 1), Vec3(26, 0.08f, 16), kConcrete);
  Block(m, lit, Vec3(0, 8.5f, -7), Vec3(18, 17, 10), wall, 3.3f, 0.35f, 77);
  // Balconies on each floor, an entrance canopy, flags, and the lit sign on the roof.
  for (float y = 3.3f; y < 16; y += 3.3f)
    for (int b = 0; b < 5; ++b) {
      float x = -7.2f + 3.6f * float(b);
      AddBox(m, At(x, y - 0.1f, -1.6f), Vec3(2.6f, 0.15f, 1.2f), kWhite);
      AddBox(m, At(x, y + 0.4f, -1.05f), Vec3(2.6f, 0.9f, 0.06f), Color{0.6f, 0.65f, 0.75f, 1});
    }
  AddBox(m, At(0, 3.4f, 0.5f), Vec3(7, 0.3f, 4), blue);
  for (float x : {-3.2f, 3.2f}) AddBox(m, At(x, 1.7f, 2.2f), Vec3(0.2f, 3.4f, 0.2f), kSteel);
  AddPanel(lit, At(0, 1.6f, -1.97f), Vec2(4, 2.8f), kWarm);
  for (int f = 0; f < 3; ++f) {
    float x = 8 + 1.5f * float(f);
    AddBox(m, At(x, 4, 4), Vec3(0.08f, 8, 0.08f), kSteel);
    AddBox(m, At(x + 0.5f, 7.4f, 4), Vec3(1.0f, 0.7f, 0.02f), f == 1 ? kWhite : blue);
  }
  AddBox(m, At(0, 18.5f, -4), Vec3(9, 2.6f, 0.4f), blue);
  AddPanel(lit, At(0, 18.5f, -3.78f), Vec2(8.4f, 2.1f), Color{0.55f, 0.75f, 1, 1});
  Symbol(lit, At(-2.8f, 18.5f, -3.76f), 2, 2.0f);
  return Done(std::move(m), std::move(lit), "hotel");
}

PropMeshes PoliceCheck() {
  Mesh m, lit;
  const Color blue{0.1f, 0.22f, 0.62f, 1}, orange{0.95f, 0.45f, 0.1f, 1};
  AddBox(m, At(0, 0.04f, 2), Vec3(12, 0.08f, 14), kConcrete);
  // The booth: white with a blue band, glazed all round, a light bar on its roof.
  AddBox(m, At(0, 1.6f, -3), Vec3(4.2f, 3.2f, 4), kWhite);
  for (float z : {-5.01f, -0.99f}) AddPanel(m, Place(Vec3(0, 2.5f, z), Vec3(0, z < -3 ? 180 : 0, 0)), Vec2(4.2f, 0.4f), blue);
  AddPanel(lit, At(0, 1.8f, -0.98f), Vec2(3.2f, 1.1f), kWarm);
  AddBox(m, At(0, 3.35f, -3), Vec3(4.5f, 0.3f, 4.3f), blue);
  AddBox(lit, At(-0.4f, 3.65f, -3), Vec3(0.7f, 0.2f, 0.3f), Color{0.2f, 0.4f, 1, 1});
  AddBox(lit, At(0.4f, 3.65f, -3), Vec3(0.7f, 0.2f, 0.3f), Color{1, 0.15f, 0.1f, 1});
  // The barrier post and its arm, raised beside the lane, in red and white.
  AddBox(m, At(-3, 0.6f, 11), Vec3(0.45f, 1.2f, 0.45f), kRed);
  for (int i = 0; i < 7; ++i) AddBox(m, At(-3, 1.7f + float(i), 11), Vec3(0.2f, 1.0f, 0.2f), i % 2 ? kWhite : kRed);
  // Cones along the lane's edge and a stop sign.
  for (int i = 0; i < 5; ++i) {
    const Vec2 cone[] = {{0.22f, 0}, {0.05f, 0.7f}, {0, 0.72f}};
    AddLathe(m, At(5.5f, 0, -4.f + 3.f * float(i)), cone, orange, 8);
    AddBox(m, At(5.5f, 0.03f, -4.f + 3.f * float(i)), Vec3(0.5f, 0.06f, 0.5f), orange);
  }
  AddBox(m, At(6.5f, 1.3f, 9), Vec3(0.1f, 2.6f, 0.1f), kSteel);
  const Vec2 octagon[] = {{0, -0.03f}, {0.55f, -0.03f}, {0.55f, 0.03f}, {0, 0.03f}};
  Mat4 stop = Place(Vec3(6.5f, 2.9f, 9), Vec3(90, 0, 22.5f));
  AddLathe(m, stop, octagon, kRed, 8);
  return Done(std::move(m), std::move(lit), "police_check");
}

PropMeshes Depot() {
  Mesh m, lit;
  const Color wall{0.55f, 0.6f, 0.68f, 1}, orange{0.95f, 0.55f, 0.1f, 1};
  AddBox(m, At(0, 0.04f, -4), Vec3(46, 0.08f, 36), kConcrete);
  AddBox(m, At(0, 5.5f, -16), Vec3(34, 11, 16), wall);
  const Vec2 gable[] = {{-17.3f, 0}, {17.3f, 0}, {0, 2.4f}};
  AddPrism(m, Place(Vec3(0, 11, -16), Vec3(0, 90, 0)), gable, 16.4f, Color{0.4f, 0.42f, 0.45f, 1});
  // Loading bays with their doors and dock bumpers, the company's lit sign over them.
  for (int i = 0; i < 5; ++i) {
    float x = -12 + 6 * float(i);
    AddPanel(m, At(x, 2.6f, -7.97f), Vec2(3.6f, 4.2f), Color{0.35f, 0.37f, 0.4f, 1});
    AddBox(m, At(x, 0.7f, -7.6f), Vec3(3.8f, 1.4f, 0.8f), kDark);
    for (float s : {-1.f, 1.f}) AddBox(m, At(x + s * 1.7f, 1.1f, -7.15f), Vec3(0.3f, 0.4f, 0.1f), Color{0.1f, 0.1f, 0.1f, 1});
  }
  AddBox(m, At(0, 8.6f, -7.8f), Vec3(16, 2.4f, 0.3f), orange);
  AddPanel(lit, At(0, 8.6f, -7.63f), Vec2(15, 1.8f), Color{1, 0.92f, 0.7f, 1});
  Symbol(lit, At(-5.5f, 8.6f, -7.6f), 4, 2.2f);
  // A fence round the yard, with the gate's gap on the road side.
  for (float x = -23; x <= 23; x += 2.5f) {
    AddBox(m, At(x, 1, -22.5f), Vec3(0.1f, 2, 0.1f), kSteel);
  }
  AddBox(m, At(0, 1.8f, -22.5f), Vec3(46, 0.06f, 0.06f), kSteel);
  for (float x : {-23.f, 23.f}) {
    for (float z = -22.5f; z <= 10; z += 2.5f) AddBox(m, At(x, 1, z), Vec3(0.1f, 2, 0.1f), kSteel);
    AddBox(m, At(x, 1.8f, -6.25f), Vec3(0.06f, 0.06f, 32.5f), kSteel);
  }
  // Parked trailers and a stack of containers in the yard.
  for (int i = 0; i < 2; ++i) AddBox(m, At(-18 + 5 * float(i), 2.4f, 3), Vec3(2.5f, 3.2f, 12), i ? kWhite : orange);
  const Color boxes[] = {{0.15f, 0.35f, 0.7f, 1}, {0.7f, 0.15f, 0.15f, 1}, {0.2f, 0.55f, 0.3f, 1}};
  for (int i = 0; i < 3; ++i) AddBox(m, At(16, 1.3f + 2.6f * float(i % 2), -2 + 3 * float(i / 2)), Vec3(6, 2.5f, 2.5f), boxes[i]);
  return Done(std::move(m), std::move(lit), "depot");
}

PropMeshes StopSign(Color panel, int symbol) {
  Mesh m, lit;
  AddBox(m, At(0, 1.6f, 0), Vec3(0.12f, 3.2f, 0.12f), kSteel);
  AddRoundedBox(m, At(0, 3.5f, 0), Vec3(1.9f, 1.5f, 0.08f), 0.12f, kWhite, 1);
  AddPanel(m, At(0, 3.5f, 0.045f), Vec2(1.72f, 1.32f), panel);
  Symbol(m, At(0, 3.5f, 0.05f), symbol, 1.5f);
  return Done(std::move(m), std::move(lit), "stop_sign");
}

}  // namespace scenes::art
