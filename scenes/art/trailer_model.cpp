#include "scenes/art/trailer_model.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "scenes/art/machine_model.h"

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
constexpr float kWheelY = 0.45f, kWheelR = 0.55f, kTrack = 1.1f;
// Two axles under the others; three under the low-loader's heavier bogie, close-coupled.
constexpr float kTwoAxles[] = {-6.8f, -5.6f};
constexpr float kThreeAxles[] = {-6.8f, -5.65f, -7.95f};
const Color kChain{0.62f, 0.63f, 0.66f, 1};  // galvanised, to read against the tracks
const Color kBinder{0.85f, 0.12f, 0.1f, 1};

Mat4 At(float x, float y, float z) { return Place(Vec3(x, y, z)); }

template <typename F>
void Pair(F&& part) {
  part(1.f);
  part(-1.f);
}

struct Parts {
  Mesh body, tail, left, right;
};

// Landing legs at `z` up to `top`, with their feet, the cross brace and the crank.
void LandingLegs(const TrailerLook& look, Mesh& b, float z, float top) {
  Pair([&](float s) {
    AddBox(b, At(s * 0.9f, (0.2f + top) / 2, z), Vec3(0.16f, top - 0.2f, 0.16f), kSteel);
    AddBox(b, At(s * 0.9f, 0.25f, z), Vec3(0.12f, 0.5f, 0.12f), kSteel);
    AddBox(b, At(s * 0.9f, 0.03f, z), Vec3(0.3f, 0.05f, 0.3f), look.frame);
  });
  AddBox(b, At(0, top - 0.55f, z), Vec3(1.8f, 0.08f, 0.08f), kSteel);
  AddBox(b, At(1.05f, top - 0.4f, z), Vec3(0.2f, 0.04f, 0.04f), kSteel);
}

// One mudguard each side over all the axles, a flap behind the last hung from an arm off the main
// beam, its top held in a clamp bar level with the mudguard, so it reads as fixed to the frame.
void Mudguards(const TrailerLook& look, Mesh& b, std::span<const float> axles) {
  float lo = axles.front(), hi = lo;
  for (float z : axles) lo = std::min(lo, z), hi = std::max(hi, z);
  const float guardY = kWheelY + kWheelR + 0.12f, flapZ = std::max(lo - 0.62f, kDeckBack + 0.1f);
  const float flapTop = guardY - 0.03f, flapBottom = 0.2f;
  Pair([&](float s) {
    AddBox(b, At(s * kTrack, guardY, (lo + hi) / 2), Vec3(0.55f, 0.05f, hi - lo + 1.3f), look.frame);
    AddBox(b, At(s * kTrack, (flapTop + flapBottom) / 2, flapZ), Vec3(0.5f, flapTop - flapBottom, 0.03f), kRubber);
    AddBox(b, At(s * kTrack, flapTop, flapZ + 0.01f), Vec3(0.54f, 0.07f, 0.06f), kSteel);
    // The arm runs from the main beam's side out over the tyre to the clamp bar's middle.
    const float inner = 0.58f, outer = kTrack;
    AddBox(b, At(s * (inner + outer) / 2, flapTop + 0.05f, flapZ + 0.02f), Vec3(outer - inner, 0.06f, 0.06f), kSteel);
    AddBox(b, At(s * inner, (flapTop + kDeckTop - 0.45f) / 2 + 0.03f, flapZ + 0.02f), Vec3(0.06f, kDeckTop - 0.45f - flapTop, 0.06f), kSteel);
  });
}

// The underrun bar across the back on two posts `height` tall.
void RearUnderrun(Mesh& b, float height) {
  AddBox(b, At(0, 0.65f, kDeckBack + 0.1f), Vec3(2.2f, 0.15f, 0.12f), kSteel);
  for (float x : {-0.9f, 0.9f}) AddBox(b, At(x, 0.7f + height / 2, kDeckBack + 0.15f), Vec3(0.08f, height, 0.08f), kSteel);
}

// The rear light bar under the deck's end at `top`: tail lamps inboard, indicators outboard.
void RearLights(const TrailerLook& look, Parts& p, float top) {
  AddBox(p.body, At(0, top - 0.3f, kDeckBack - 0.04f), Vec3(2.4f, 0.22f, 0.06f), look.frame);
  Pair([&](float s) {
    AddBox(p.tail, At(s * 0.75f, top - 0.3f, kDeckBack - 0.09f), Vec3(0.34f, 0.14f, 0.05f), kTailLens);
    AddBox(s > 0 ? p.right : p.left, At(s * 1.05f, top - 0.3f, kDeckBack - 0.09f), Vec3(0.16f, 0.14f, 0.05f), kAmberLens);
  });
}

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
  LandingLegs(look, b, 1.2f, 1.5f);
  // Mudguards over both axles, underrun guards along the sides and across the back.
  Mudguards(look, b, TrailerAxles(look.kind));
  Pair([&](float s) {
    AddBox(b, At(s * 1.15f, 0.9f, -1.6f), Vec3(0.05f, 0.12f, 4.6f), kSteel);
    AddBox(b, At(s * 1.15f, 0.6f, -1.6f), Vec3(0.05f, 0.12f, 4.6f), kSteel);
  });
  RearUnderrun(b, 0.7f);
  // Rear light bar: tail lamps, indicators outboard, amber side markers along the deck.
  RearLights(look, p, kDeckTop);
  Pair([&](float s) {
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

void Skeletal(const TrailerLook& look, Parts& p, std::span<const LoadBox> goods) {
  Mesh& b = p.body;
  // A headboard frame, and twist-locks under each container's four corner castings with a cross
  // member under each pair, so every box is seen to sit locked on the chassis.
  AddBox(b, At(0, kDeckTop + 0.05f, kDeckFront - 0.1f), Vec3(2.4f, 0.1f, 0.15f), look.frame);
  for (const LoadBox& g : goods) {
    const float half = g.size.z / 2 - 0.12f;
    for (float z : {g.centre.z - half, g.centre.z + half}) {
      AddBox(b, At(0, kDeckTop - 0.08f, z), Vec3(2.3f, 0.16f, 0.2f), look.frame);
      Pair([&](float s) {
        AddBox(b, At(s * (g.size.x / 2 - 0.06f), kDeckTop + 0.02f, z), Vec3(0.2f, 0.08f, 0.2f), kSteel);
        AddBox(b, At(s * (g.size.x / 2 + 0.05f), kDeckTop - 0.02f, z), Vec3(0.06f, 0.05f, 0.08f), kSteel);  // its handle
      });
    }
  }
}


// A chain from `a` to `b`, its links turned alternately, with a binder's lever halfway.
void Chain(Mesh& b, Vec3 a, Vec3 c) {
  const Vec3 d = c - a;
  const float len = glm::length(d);
  const int links = std::max(2, int(len / 0.15f));
  for (int i = 0; i < links; ++i) {
    Vec3 p = a + d * (float(i) / float(links)), q = a + d * (float(i + 1) / float(links));
    AddBox(b, Between(p, q, i % 2 ? 90.f : 0.f), Vec3(len / float(links) + 0.03f, 0.065f, 0.02f), kChain);
  }
  AddBox(b, Between(a + d * 0.42f, a + d * 0.58f), Vec3(len * 0.16f, 0.06f, 0.06f), kBinder);
  AddBox(b, Between(a + d * 0.5f, a + d * 0.5f + Vec3(0, 0.05f, 0) + glm::normalize(d) * 0.22f), Vec3(0.23f, 0.03f, 0.03f), kBinder);
}

// The low-loader: a gooseneck over the truck, the well between it and the bogie with rails and stake
// pockets along its beams, three axles under the bogie's deck, the loading ramps standing raised at
// the back; the machine in the well chained down at its tracks' ends and over its bucket.
void LowLoader(const TrailerLook& look, Parts& p, std::span<const LoadBox> goods) {
  using namespace lowloader;
  Mesh& b = p.body;
  const Color plate{0.38f, 0.39f, 0.42f, 1};
  // The gooseneck: its deck, the swan neck sloping down to the well, the kingpin under it.
  const float neckLen = kDeckFront - kNeckBack, neckMid = (kDeckFront + kNeckBack) / 2;
  AddRoundedBox(b, At(0, (kNeckTop + kNeckBottom) / 2, neckMid), Vec3(2.4f, kNeckTop - kNeckBottom, neckLen), 0.05f, look.paint, 1);
  AddBox(b, At(0, kNeckTop + 0.01f, neckMid - 0.05f), Vec3(2.3f, 0.02f, neckLen - 0.2f), plate);
  const Vec2 swan[] = {{kWellFront, kWellTop - 0.3f}, {kNeckBack + 0.05f, kNeckBottom}, {kNeckBack + 0.05f, kNeckTop},
                       {kWellFront, kWellTop}};
  Mat4 across(1);  // the section's x along the trailer's z, extruded across it
  across[0] = engine::Vec4(0, 0, 1, 0);
  across[2] = engine::Vec4(-1, 0, 0, 0);
  AddPrism(b, across, swan, 2.4f, look.paint);
  AddBox(b, At(0, kNeckBottom - 0.03f, 2.6f), Vec3(1.6f, 0.06f, 1.6f), look.frame);
  AddCylinder(b, Place(Vec3(0, kNeckBottom - 0.13f, 3.0f), Vec3(0, 0, 90)), 0.08f, 0.2f, kSteel, 8);
  Pair([&](float s) {
    AddBox(b, At(s * 1.21f, kNeckTop - 0.12f, neckMid), Vec3(0.02f, 0.06f, neckLen - 0.3f), look.second);
    AddBox(b, At(s * 1.21f, kNeckTop - 0.2f, kDeckFront - 0.6f), Vec3(0.02f, 0.08f, 0.14f), kAmberLens);
  });
  LandingLegs(look, b, kWellFront + 0.3f, kWellTop + 0.2f);

  // The well: deep outer beams, a planked deck, cross members, rails on short posts, stake pockets.
  const float wellLen = kWellFront - kWellBack, wellMid = (kWellFront + kWellBack) / 2;
  Pair([&](float s) {
    AddBox(b, At(s * 1.175f, kWellTop - 0.2f, wellMid), Vec3(0.15f, 0.4f, wellLen), look.paint);
    AddBox(b, At(s * 1.2f, kWellTop + 0.26f, wellMid), Vec3(0.07f, 0.07f, wellLen - 0.2f), kSteel);
    for (float z = kWellFront - 0.3f; z > kWellBack; z -= 1.1f) {
      AddBox(b, At(s * 1.2f, kWellTop + 0.12f, z), Vec3(0.07f, 0.24f, 0.07f), kSteel);
      AddBox(b, At(s * 1.255f, kWellTop - 0.1f, z - 0.55f), Vec3(0.03f, 0.12f, 0.12f), look.frame);
    }
    AddBox(b, At(s * 1.255f, kWellTop - 0.25f, wellMid), Vec3(0.02f, 0.08f, 0.14f), kAmberLens);
  });
  AddBox(b, At(0, kWellTop - 0.06f, wellMid), Vec3(2.2f, 0.12f, wellLen), kWood);
  for (float x = -0.9f; x <= 0.91f; x += 0.3f) AddBox(b, At(x, kWellTop + 0.001f, wellMid), Vec3(0.02f, 0.01f, wellLen), kWoodDark);
  for (float z = kWellFront - 0.5f; z > kWellBack; z -= 1.0f) AddBox(b, At(0, kWellTop - 0.3f, z), Vec3(2.2f, 0.1f, 0.1f), look.frame);

  // The bogie: the step up from the well, its deck over the axles, a spine between the wheels.
  const float bogieLen = kWellBack - kDeckBack, bogieMid = (kWellBack + kDeckBack) / 2;
  AddBox(b, At(0, (kWellTop - 0.3f + kBogieTop) / 2, kWellBack - 0.2f), Vec3(2.5f, kBogieTop - kWellTop + 0.3f, 0.4f), look.paint);
  Pair([&](float s) { AddBox(b, At(s * 1.2f, kBogieTop - 0.15f, bogieMid), Vec3(0.1f, 0.3f, bogieLen), look.paint); });
  AddBox(b, At(0, kBogieTop - 0.06f, bogieMid), Vec3(2.3f, 0.12f, bogieLen), plate);
  for (float z = kWellBack - 0.7f; z > kDeckBack; z -= 0.9f) AddBox(b, At(0, kBogieTop + 0.002f, z), Vec3(2.3f, 0.01f, 0.04f), kSteel);
  AddBox(b, At(0, kBogieTop - 0.45f, bogieMid), Vec3(1.0f, 0.3f, bogieLen), look.frame);
  Mudguards(look, b, TrailerAxles(TrailerKind::LowLoader));
  RearUnderrun(b, kBogieTop - 0.95f);
  RearLights(look, p, kBogieTop);
  Pair([&](float s) { AddBox(b, At(s * 1.26f, kBogieTop - 0.15f, bogieMid), Vec3(0.02f, 0.08f, 0.14f), kAmberLens); });

  // The ramps, hinged at the deck's end and standing raised, leaning a little forward.
  const Vec3 up(0, std::cos(glm::radians(12.f)), std::sin(glm::radians(12.f)));
  const float rampLen = 1.6f;
  Pair([&](float s) {
    Vec3 hinge(s * 0.72f, kBogieTop, kDeckBack + 0.05f), top = hinge + up * rampLen;
    AddBox(b, Between(hinge, top), Vec3(rampLen, 0.72f, 0.06f), look.frame);
    for (float e : {-0.34f, 0.34f})
      AddBox(b, Between(hinge + Vec3(e, 0, -0.03f), top + Vec3(e, 0, -0.03f)), Vec3(rampLen, 0.05f, 0.1f), look.paint);
    for (float t = 0.15f; t < rampLen; t += 0.3f) {
      Vec3 at = hinge + up * t - Vec3(0, 0, 0.045f);
      AddBox(b, At(at.x, at.y, at.z), Vec3(0.66f, 0.03f, 0.04f), kSteel);
    }
    AddCylinder(b, Between(hinge + Vec3(0, 0.02f, 0.15f), hinge + up * 0.7f + Vec3(0, 0, 0.08f)), 0.035f, 0.7f, kSteel, 6);
  });

  // Chains from the tracks' ends to rings in the well's deck fore and aft, and over the bucket to the bogie's edges.
  for (const LoadBox& g : goods) {
    const float floor = g.centre.y - g.size.y / 2;
    for (float e : {-1.f, 1.f})
      Pair([&](float s) {
        Vec3 eye(s * (g.size.x / 2 - 0.3f), floor + 0.5f, g.centre.z + e * (g.size.z / 2 - 0.01f));
        Vec3 pocket(s * 0.95f, kWellTop + 0.02f, std::clamp(eye.z + e * 0.6f, kWellBack + 0.08f, kWellFront - 0.08f));
        Chain(b, eye, pocket);
      });
    const Vec3 bucket = g.centre + kExcavatorBucket;
    if (bucket.z < kWellBack) {
      const float top = bucket.y + kExcavatorBucketHeight - 0.02f, z = bucket.z + 0.05f, hw = kExcavatorBucketWidth / 2 + 0.02f;
      Chain(b, Vec3(-1.2f, kBogieTop + 0.02f, z), Vec3(bucket.x - hw, top, z));
      AddBox(b, At(bucket.x, top + 0.01f, z), Vec3(2 * hw, 0.03f, 0.05f), kChain);
      Chain(b, Vec3(bucket.x + hw, top, z), Vec3(1.2f, kBogieTop + 0.02f, z));
    }
  }
}

}  // namespace

std::span<const float> TrailerAxles(TrailerKind kind) {
  if (kind == TrailerKind::LowLoader) return kThreeAxles;
  return kTwoAxles;
}

TrailerMeshes BuildTrailerModel(const TrailerLook& look, std::span<const LoadBox> goods) {
  Parts p;
  if (look.kind != TrailerKind::LowLoader)
    Running(look, p, look.kind == TrailerKind::Flatbed || look.kind == TrailerKind::LogCarrier);
  switch (look.kind) {
    case TrailerKind::CurtainSide: CurtainSide(look, p); break;
    case TrailerKind::LogCarrier: LogCarrier(look, p); break;
    case TrailerKind::Tanker: Tanker(look, p); break;
    case TrailerKind::Flatbed: Flatbed(look, p, goods); break;
    case TrailerKind::Container: Skeletal(look, p, goods); break;
    case TrailerKind::LowLoader: LowLoader(look, p, goods); break;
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
  Mesh cl, cr;
  AddCoarseWheel(cl, Mat4(1), wheel, -1);
  AddCoarseWheel(cr, Mat4(1), wheel, 1);
  out.coarseWheelLeft = Finish(std::move(cl), "trailer_wheel_left_coarse");
  out.coarseWheelRight = Finish(std::move(cr), "trailer_wheel_right_coarse");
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
