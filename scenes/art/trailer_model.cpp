#include "scenes/art/trailer_model.h"

#include <cmath>
#include <vector>

namespace scenes::art {
namespace {

const Color kSteel{0.45f, 0.46f, 0.49f, 1};
const Color kRubber{0.06f, 0.06f, 0.07f, 1};
const Color kWood{0.55f, 0.4f, 0.24f, 1};
const Color kWoodDark{0.42f, 0.3f, 0.18f, 1};
const Color kTailLens{0.55f, 0.05f, 0.05f, 1};
const Color kAmberLens{0.85f, 0.5f, 0.05f, 1};
const Color kStrap{0.95f, 0.6f, 0.1f, 1};

constexpr float kDeckTop = 1.8f, kDeckFront = 3.5f, kDeckBack = -8.5f;
constexpr float kDeckMid = (kDeckFront + kDeckBack) / 2, kDeckLen = kDeckFront - kDeckBack;
constexpr float kAxle = -6.8f, kAxle2 = -5.6f, kWheelY = 0.45f, kWheelR = 0.55f, kTrack = 1.1f;

Mat4 At(float x, float y, float z) { return Place(Vec3(x, y, z)); }

template <typename F>
void Pair(F&& part) {
  part(1.f);
  part(-1.f);
}

struct Parts {
  Mesh body, tail, left, right;
};

// What every trailer has under its load: the main beams, the kingpin plate, landing legs, the axles'
// mudguards and underrun guards, the rear light bar.
void Running(const TrailerLook& look, Parts& p, bool deck) {
  Mesh& b = p.body;
  Pair([&](float s) { AddBox(b, At(s * 0.5f, kDeckTop - 0.45f, kDeckMid), Vec3(0.16f, 0.42f, kDeckLen), look.frame); });
  for (float z = kDeckBack + 0.5f; z < kDeckFront; z += 1.5f) AddBox(b, At(0, kDeckTop - 0.4f, z), Vec3(2.3f, 0.1f, 0.1f), look.frame);
  // The deck's edge beams (the side rails' visible part) and, for open decks, planks.
  Pair([&](float s) { AddBox(b, At(s * 1.2f, kDeckTop - 0.15f, kDeckMid), Vec3(0.1f, 0.32f, kDeckLen), look.frame); });
  if (deck) {
    AddBox(b, At(0, kDeckTop - 0.06f, kDeckMid), Vec3(2.34f, 0.12f, kDeckLen), kWood);
    for (float x = -1.0f; x <= 1.01f; x += 0.4f) AddBox(b, At(x, kDeckTop + 0.001f, kDeckMid), Vec3(0.02f, 0.01f, kDeckLen), kWoodDark);
  }
  // Kingpin plate and the kingpin.
  AddBox(b, At(0, kDeckTop - 0.4f, 2.6f), Vec3(1.6f, 0.08f, 1.6f), look.frame);
  AddCylinder(b, Place(Vec3(0, 1.3f, 3.0f), Vec3(0, 0, 90)), 0.08f, 0.2f, kSteel, 8);
  // Landing legs with their feet and the crank.
  Pair([&](float s) {
    AddBox(b, At(s * 0.9f, 0.85f, 1.2f), Vec3(0.16f, 1.3f, 0.16f), kSteel);
    AddBox(b, At(s * 0.9f, 0.25f, 1.2f), Vec3(0.12f, 0.5f, 0.12f), kSteel);
    AddBox(b, At(s * 0.9f, 0.03f, 1.2f), Vec3(0.3f, 0.05f, 0.3f), look.frame);
  });
  AddBox(b, At(0, 0.95f, 1.2f), Vec3(1.8f, 0.08f, 0.08f), kSteel);
  AddBox(b, At(1.05f, 1.1f, 1.2f), Vec3(0.2f, 0.04f, 0.04f), kSteel);
  // Mudguards over both axles, underrun guards along the sides and across the back.
  Pair([&](float s) {
    AddBox(b, At(s * kTrack, kWheelY + kWheelR + 0.12f, (kAxle + kAxle2) / 2), Vec3(0.55f, 0.05f, 2.5f), look.frame);
    AddBox(b, At(s * kTrack, kWheelY + 0.05f, kAxle - 0.75f), Vec3(0.5f, 0.7f, 0.03f), kRubber);
    AddBox(b, At(s * 1.15f, 0.9f, -1.6f), Vec3(0.05f, 0.12f, 4.6f), kSteel);
    AddBox(b, At(s * 1.15f, 0.6f, -1.6f), Vec3(0.05f, 0.12f, 4.6f), kSteel);
  });
  AddBox(b, At(0, 0.65f, kDeckBack + 0.1f), Vec3(2.2f, 0.15f, 0.12f), kSteel);
  for (float x : {-0.9f, 0.9f}) AddBox(b, At(x, 1.05f, kDeckBack + 0.15f), Vec3(0.08f, 0.7f, 0.08f), kSteel);
  // Rear light bar: tail lamps, indicators outboard, amber side markers along the deck.
  AddBox(b, At(0, kDeckTop - 0.3f, kDeckBack - 0.04f), Vec3(2.4f, 0.22f, 0.06f), look.frame);
  Pair([&](float s) {
    AddBox(p.tail, At(s * 0.75f, kDeckTop - 0.3f, kDeckBack - 0.09f), Vec3(0.34f, 0.14f, 0.05f), kTailLens);
    AddBox(s > 0 ? p.right : p.left, At(s * 1.05f, kDeckTop - 0.3f, kDeckBack - 0.09f), Vec3(0.16f, 0.14f, 0.05f), kAmberLens);
    for (float z = kDeckBack + 1.5f; z < kDeckFront; z += 3.0f)
      AddBox(b, At(s * 1.26f, kDeckTop - 0.2f, z), Vec3(0.02f, 0.08f, 0.14f), kAmberLens);
  });
}

void CurtainSide(const TrailerLook& look, Parts& p) {
  Mesh& b = p.body;
  const float top = kDeckTop + 1.95f, h = top - kDeckTop, mid = kDeckTop + h / 2;
  // Headboard, roof, rear doors and the curtains between posts.
  AddBox(b, At(0, mid, kDeckFront - 0.05f), Vec3(2.5f, h, 0.1f), look.paint);
  AddRoundedBox(b, At(0, top + 0.04f, kDeckMid), Vec3(2.52f, 0.1f, kDeckLen), 0.04f, look.frame, 1);
  Pair([&](float s) {
    AddBox(b, At(s * 0.62f, mid, kDeckBack + 0.04f), Vec3(1.2f, h, 0.06f), look.second);
    AddBox(b, At(s * 1.23f, mid, kDeckMid), Vec3(0.04f, h - 0.1f, kDeckLen - 0.2f), look.paint);
    // Pleats of the curtain and the tensioning straps at its foot.
    for (float z = kDeckBack + 0.6f; z < kDeckFront - 0.3f; z += 0.6f)
      AddBox(b, At(s * 1.255f, mid, z), Vec3(0.01f, h - 0.2f, 0.05f), Color{look.paint.r * 0.8f, look.paint.g * 0.8f, look.paint.b * 0.8f, 1});
    AddBox(b, At(s * 1.26f, mid + 0.35f, kDeckMid), Vec3(0.012f, 0.45f, kDeckLen - 1.2f), look.second);
  });
  for (float x : {-0.02f, 0.02f}) AddBox(b, At(x, mid, kDeckBack + 0.0f), Vec3(0.02f, h, 0.07f), look.frame);
  for (float y : {kDeckTop + 0.4f, top - 0.4f})
    Pair([&](float s) { AddBox(b, At(s * 0.95f, y, kDeckBack - 0.01f), Vec3(0.2f, 0.06f, 0.04f), kSteel); });
}

void LogCarrier(const TrailerLook& look, Parts& p) {
  Mesh& b = p.body;
  AddBox(b, At(0, kDeckTop + 1.0f, kDeckFront - 0.1f), Vec3(2.4f, 2.0f, 0.12f), look.paint);  // headboard
  for (float z = kDeckFront - 1.5f; z > kDeckBack; z -= 2.4f) {
    AddBox(b, At(0, kDeckTop + 0.06f, z), Vec3(2.5f, 0.14f, 0.2f), look.frame);  // bolster
    Pair([&](float s) { AddBox(b, At(s * 1.2f, kDeckTop + 1.1f, z), Vec3(0.1f, 2.2f, 0.12f), look.paint); });
  }
}

void Tanker(const TrailerLook& look, Parts& p) {
  Mesh& b = p.body;
  // A tank of rounded ends along z, on saddles.
  const float r = 1.3f, len = kDeckLen - 0.4f, cy = kDeckTop + r - 0.1f;
  std::vector<Vec2> profile = {{0, -len / 2}, {r * 0.75f, -len / 2 + 0.05f}, {r, -len / 2 + 0.35f},
                               {r, len / 2 - 0.35f}, {r * 0.75f, len / 2 - 0.05f}, {0, len / 2}};
  Mat4 along = Place(Vec3(0, cy, kDeckMid), Vec3(90, 0, 0));
  AddLathe(b, along, profile, look.paint, 20);
  // Bands round the tank, a walkway with a rail on top, hatches, a ladder at the back.
  for (float z = kDeckBack + 1.5f; z < kDeckFront - 1; z += 2.8f) {
    const Vec2 band[] = {{r + 0.015f, -0.06f}, {r + 0.015f, 0.06f}};
    AddLathe(b, Place(Vec3(0, cy, z), Vec3(90, 0, 0)), band, look.second, 20);
    AddBox(b, At(0, kDeckTop + 0.1f, z), Vec3(2.2f, 0.2f, 0.3f), look.frame);
  }
  // Skirts along the tank's lower flanks, over the deck's edge.
  Pair([&](float s) { AddBox(b, At(s * 1.2f, (kDeckTop + cy) / 2, kDeckMid), Vec3(0.05f, cy - kDeckTop, len - 1.0f), look.paint); });
  AddBox(b, At(0, cy + r + 0.02f, kDeckMid), Vec3(0.6f, 0.04f, len - 1.5f), kSteel);
  for (float z : {-5.5f, -2.0f, 1.5f}) AddCylinder(b, Place(Vec3(0, cy + r + 0.05f, z), Vec3(0, 0, 90)), 0.3f, 0.08f, kSteel, 12);
  for (float y = kDeckTop + 0.3f; y < cy + r; y += 0.35f) AddBox(b, At(0, y, kDeckBack - 0.08f), Vec3(0.5f, 0.04f, 0.04f), kSteel);
  Pair([&](float s) { AddBox(b, At(s * 0.25f, cy, kDeckBack - 0.1f), Vec3(0.04f, 2 * r - 0.2f, 0.04f), kSteel); });
}

void Flatbed(const TrailerLook& look, Parts& p, std::span<const LoadBox> goods) {
  Mesh& b = p.body;
  AddBox(b, At(0, kDeckTop + 0.6f, kDeckFront - 0.1f), Vec3(2.45f, 1.2f, 0.1f), look.paint);  // headboard
  for (float x = -1.0f; x <= 1.01f; x += 0.5f) AddBox(b, At(x, kDeckTop + 0.6f, kDeckFront - 0.04f), Vec3(0.05f, 1.1f, 0.04f), look.frame);
  // A strap over each load box (or every 2 m along long ones), to the deck's edges.
  for (const LoadBox& g : goods) {
    std::vector<float> at;
    if (g.size.z > 3) for (float z = g.centre.z - g.size.z / 2 + 1; z < g.centre.z + g.size.z / 2 - 0.5f; z += 2.2f) at.push_back(z);
    else at.push_back(g.centre.z);
    float top = g.centre.y + g.size.y / 2 + 0.01f, half = g.size.x / 2 + 0.01f;
    for (float z : at) {
      std::vector<Vec3> path = {{-1.22f, kDeckTop, z}, {-half, top, z}, {half, top, z}, {1.22f, kDeckTop, z}};
      const Vec2 strap[] = {{0.025f, -0.004f}, {0.025f, 0.004f}, {-0.025f, 0.004f}, {-0.025f, -0.004f}};
      (void)strap;
      const Vec2 flat[] = {{-0.025f, 0}, {0.025f, 0}, {0.025f, 0.008f}, {-0.025f, 0.008f}};
      // The strap's section lies across the path's direction; its width runs along z.
      for (size_t k = 0; k + 1 < path.size(); ++k) {
        Vec3 a = path[k], c = path[k + 1], m = (a + c) * 0.5f, d = c - a;
        float len = glm::length(d), tilt = glm::degrees(std::atan2(d.y, d.x));
        AddBox(b, Place(m, Vec3(0, 0, tilt)), Vec3(len, 0.012f, 0.06f), kStrap);
      }
      (void)flat;
    }
  }
}

void Skeletal(const TrailerLook& look, Parts& p) {
  Mesh& b = p.body;
  // Twist-locks at the corners of each container slot and a headboard frame.
  AddBox(b, At(0, kDeckTop + 0.05f, kDeckFront - 0.1f), Vec3(2.4f, 0.1f, 0.15f), look.frame);
  Pair([&](float s) {
    for (float z : {kDeckFront - 0.15f, kDeckBack + 0.15f}) AddBox(b, At(s * 1.1f, kDeckTop + 0.03f, z), Vec3(0.18f, 0.06f, 0.18f), kSteel);
  });
}

}  // namespace

TrailerMeshes BuildTrailerModel(const TrailerLook& look, std::span<const LoadBox> goods) {
  Parts p;
  Running(look, p, look.kind == TrailerKind::Flatbed || look.kind == TrailerKind::LogCarrier);
  switch (look.kind) {
    case TrailerKind::CurtainSide: CurtainSide(look, p); break;
    case TrailerKind::LogCarrier: LogCarrier(look, p); break;
    case TrailerKind::Tanker: Tanker(look, p); break;
    case TrailerKind::Flatbed: Flatbed(look, p, goods); break;
    case TrailerKind::Container: Skeletal(look, p); break;
  }
  TrailerMeshes out;
  out.body = Finish(std::move(p.body), "trailer_body");
  out.tailLamps = Finish(std::move(p.tail), "trailer_tail_lamps");
  out.leftIndicators = Finish(std::move(p.left), "trailer_indicators_left");
  out.rightIndicators = Finish(std::move(p.right), "trailer_indicators_right");
  WheelLook wheel;
  wheel.radius = kWheelR;
  Mesh wl, wr;
  AddWheel(wl, Mat4(1), wheel, -1);
  AddWheel(wr, Mat4(1), wheel, 1);
  out.wheelLeft = Finish(std::move(wl), "trailer_wheel_left");
  out.wheelRight = Finish(std::move(wr), "trailer_wheel_right");
  return out;
}

engine::MeshPtr CrateMesh(Vec3 s) {
  Mesh m;
  AddBox(m, Mat4(1), s, kWood);
  // Planks: darker battens round each face's edges and across the middle.
  const float t = 0.012f, w = 0.1f;
  for (float y : {-s.y / 2 + w / 2, s.y / 2 - w / 2, 0.f})
    for (float sz : {-1.f, 1.f}) AddBox(m, At(0, y, sz * (s.z / 2 + t / 2)), Vec3(s.x, w, t), kWoodDark);
  for (float y : {-s.y / 2 + w / 2, s.y / 2 - w / 2, 0.f})
    for (float sx : {-1.f, 1.f}) AddBox(m, At(sx * (s.x / 2 + t / 2), y, 0), Vec3(t, w, s.z), kWoodDark);
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f}) AddBox(m, At(sx * (s.x / 2 - w / 2), 0, sz * (s.z / 2 + t / 2)), Vec3(w, s.y, t), kWoodDark);
  return Finish(std::move(m), "crate");
}

engine::MeshPtr LogMesh(float r, float len) {
  Mesh m;
  const Color bark{0.36f, 0.24f, 0.14f, 1}, cut{0.85f, 0.7f, 0.45f, 1};
  const Vec2 side[] = {{r, -len / 2}, {r * 0.96f, len / 2}};
  AddLathe(m, Mat4(1), side, bark, 9);
  const Vec2 top[] = {{r * 0.96f, len / 2}, {0, len / 2}};
  const Vec2 bottom[] = {{0, -len / 2}, {r, -len / 2}};
  AddLathe(m, Mat4(1), top, cut, 9);
  AddLathe(m, Mat4(1), bottom, cut, 9);
  return Finish(std::move(m), "log");
}

engine::MeshPtr DrumMesh(float r, float h, Color c) {
  Mesh m;
  const Vec2 body[] = {{0, -h / 2}, {r * 0.97f, -h / 2}, {r * 0.97f, h / 2}, {0, h / 2}};
  AddLathe(m, Mat4(1), body, c, 14);
  for (float y : {-h * 0.3f, h * 0.3f}) {
    const Vec2 rib[] = {{r * 0.97f, y - 0.03f}, {r, y - 0.015f}, {r, y + 0.015f}, {r * 0.97f, y + 0.03f}};
    AddLathe(m, Mat4(1), rib, c, 14);
  }
  AddCylinder(m, Place(Vec3(r * 0.5f, h / 2 + 0.01f, 0), Vec3(0, 0, 90)), 0.05f, 0.02f, Color{0.2f, 0.2f, 0.2f, 1}, 8);
  return Finish(std::move(m), "drum");
}

engine::MeshPtr PipeMesh(float r, float len) {
  Mesh m;
  const Vec2 outer[] = {{r, -len / 2}, {r, len / 2}};
  const Vec2 endTop[] = {{r, len / 2}, {r * 0.8f, len / 2}};
  const Vec2 endBottom[] = {{r * 0.8f, -len / 2}, {r, -len / 2}};
  const Vec2 inner[] = {{r * 0.8f, len / 2}, {r * 0.8f, -len / 2}};
  AddLathe(m, Mat4(1), outer, Color{0.55f, 0.57f, 0.6f, 1}, 12);
  AddLathe(m, Mat4(1), endTop, Color{0.7f, 0.72f, 0.75f, 1}, 12);
  AddLathe(m, Mat4(1), endBottom, Color{0.7f, 0.72f, 0.75f, 1}, 12);
  AddLathe(m, Mat4(1), inner, Color{0.15f, 0.15f, 0.16f, 1}, 12);
  return Finish(std::move(m), "pipe");
}

engine::MeshPtr ContainerMesh(Vec3 s, Color c) {
  Mesh m;
  const Color dark{c.r * 0.75f, c.g * 0.75f, c.b * 0.75f, 1};
  AddBox(m, Mat4(1), s - Vec3(0.04f), c);
  // Corner posts and rails, ribs along the sides, two doors at the back with their locking bars.
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f}) AddBox(m, At(sx * (s.x / 2 - 0.06f), 0, sz * (s.z / 2 - 0.06f)), Vec3(0.12f, s.y, 0.12f), dark);
  for (float sy : {-1.f, 1.f}) {
    for (float sx : {-1.f, 1.f}) AddBox(m, At(sx * (s.x / 2 - 0.06f), sy * (s.y / 2 - 0.06f), 0), Vec3(0.12f, 0.12f, s.z), dark);
    for (float sz : {-1.f, 1.f}) AddBox(m, At(0, sy * (s.y / 2 - 0.06f), sz * (s.z / 2 - 0.06f)), Vec3(s.x, 0.12f, 0.12f), dark);
  }
  for (float z = -s.z / 2 + 0.3f; z < s.z / 2 - 0.2f; z += 0.28f)
    for (float sx : {-1.f, 1.f}) AddBox(m, At(sx * (s.x / 2 - 0.005f), 0, z), Vec3(0.03f, s.y - 0.25f, 0.1f), dark);
  const float back = -s.z / 2 - 0.005f;
  AddBox(m, At(0, 0, back), Vec3(0.02f, s.y - 0.25f, 0.03f), dark);
  for (float x : {-0.75f, -0.3f, 0.3f, 0.75f}) AddBox(m, At(x * s.x / 2.2f, 0, back - 0.02f), Vec3(0.04f, s.y - 0.3f, 0.04f), Color{0.6f, 0.6f, 0.62f, 1});
  return Finish(std::move(m), "container");
}

}  // namespace scenes::art
