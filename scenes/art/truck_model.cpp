#include "scenes/art/truck_model.h"

#include <cmath>
#include <vector>

namespace scenes::art {
namespace {

const Color kGlass{0.10f, 0.14f, 0.19f, 1};
const Color kChrome{0.80f, 0.81f, 0.84f, 1};
const Color kSteel{0.42f, 0.43f, 0.46f, 1};
const Color kRubber{0.06f, 0.06f, 0.07f, 1};
const Color kGrilleDark{0.07f, 0.07f, 0.08f, 1};
const Color kHeadLens{0.92f, 0.92f, 0.86f, 1};
const Color kTailLens{0.55f, 0.05f, 0.05f, 1};
const Color kAmberLens{0.85f, 0.5f, 0.05f, 1};

// Wheel axles and sizes the physics uses (see the header).
constexpr float kWheelY = -0.7f, kWheelR = 0.55f, kTrack = 1.1f;
constexpr float kFrontAxle = 2.6f, kRear1 = -1.9f, kRear2 = -3.1f;
constexpr float kFrameTop = -0.05f, kFrameBack = -3.75f;

Mat4 At(float x, float y, float z) { return Place(Vec3(x, y, z)); }

// The meshes a truck is drawn in while it is being built.
struct Parts {
  Mesh body, head, tail, left, right;
};

// Both sides of a part that stands at +x: placed as given and mirrored.
template <typename F>
void Pair(F&& part) {
  part(1.f);
  part(-1.f);
}

// What every style shares behind and below the cab: frame, fifth wheel, tanks, rear mudguards, lamps.
void Chassis(const TruckLook& look, Parts& p, float frameFront) {
  Mesh& body = p.body;
  const Color metal = look.chrome ? kChrome : kSteel;
  // Two rails and cross members, from the rear light bar to the bumper.
  float len = frameFront - kFrameBack, mid = (frameFront + kFrameBack) / 2;
  Pair([&](float s) { AddBox(body, At(s * 0.45f, kFrameTop - 0.2f, mid), Vec3(0.18f, 0.4f, len), look.frame); });
  for (float z : {-3.5f, -2.6f, -1.2f, 0.6f}) AddBox(body, At(0, kFrameTop - 0.25f, z), Vec3(0.75f, 0.15f, 0.12f), look.frame);
  // Fifth wheel: a greased plate with its slot, on a mounting.
  AddBox(body, At(0, 0.02f, -2.0f), Vec3(1.1f, 0.14f, 0.9f), look.frame);
  const Vec2 plate[] = {{0, -0.06f}, {0.72f, -0.06f}, {0.72f, 0.06f}, {0, 0.06f}};
  AddLathe(body, At(0, 0.15f, -2.0f), plate, Color{0.2f, 0.2f, 0.21f, 1}, 18);
  AddBox(body, At(0, 0.215f, -2.45f), Vec3(0.18f, 0.02f, 0.7f), kRubber);
  // Fuel tank (left), battery box and air tanks (right), under the cab's rear.
  Mat4 tank = Place(Vec3(-1.0f, -0.4f, 0.55f), Vec3(0, 90, 0));
  AddCylinder(body, tank, 0.32f, 1.5f, metal, 16);
  for (float z : {-0.45f, 0.45f}) AddCylinder(body, tank * At(z, 0, 0), 0.335f, 0.05f, look.frame, 16);
  AddBox(body, At(1.0f, -0.35f, 0.7f), Vec3(0.5f, 0.55f, 0.9f), look.frame);
  AddCylinder(body, Place(Vec3(0.85f, -0.55f, -0.6f), Vec3(0, 90, 0)), 0.14f, 0.9f, kSteel, 10);
  // Mudguards over the rear axles, with flaps behind them.
  Pair([&](float s) {
    AddBox(body, At(s * kTrack, kWheelY + kWheelR + 0.12f, (kRear1 + kRear2) / 2), Vec3(0.55f, 0.05f, 2.35f), look.frame);
    AddBox(body, At(s * kTrack, kWheelY + 0.05f, kRear2 - 0.72f), Vec3(0.5f, 0.75f, 0.03f), kRubber);
  });
  // The rear light bar: tail lamps inboard, indicators outboard.
  AddBox(body, At(0, -0.3f, kFrameBack - 0.05f), Vec3(2.3f, 0.2f, 0.1f), look.frame);
  Pair([&](float s) {
    AddBox(p.tail, At(s * 0.8f, -0.3f, kFrameBack - 0.12f), Vec3(0.36f, 0.14f, 0.05f), kTailLens);
    AddBox(s > 0 ? p.right : p.left, At(s * 1.06f, -0.3f, kFrameBack - 0.12f), Vec3(0.16f, 0.14f, 0.05f), kAmberLens);
  });
}

// Exhaust stacks behind the cab, each with a heat shield and a curved-off tip.
void Stacks(const TruckLook& look, Mesh& body, float z, float top) {
  const Color metal = look.chrome ? kChrome : kSteel;
  auto stack = [&](float s) {
    float x = s * 1.08f, base = 0.2f, h = top - base;
    Mat4 up = Place(Vec3(x, base + h / 2, z), Vec3(0, 0, 90));
    AddCylinder(body, up, 0.095f, h, metal, 10);
    AddCylinder(body, Place(Vec3(x, base + h * 0.45f, z), Vec3(0, 0, 90)), 0.13f, h * 0.4f, kSteel, 10);
    AddCylinder(body, Place(Vec3(x, top + 0.04f, z - 0.03f), Vec3(-30, 0, 90)), 0.1f, 0.12f, metal, 10);
  };
  if (look.stacks >= 2) Pair(stack);
  else stack(1.f);
}

// Mirrors on arms at the cab's front corners.
void Mirrors(Mesh& body, float x, float y, float z, Color arm) {
  Pair([&](float s) {
    AddBox(body, At(s * (x + 0.22f), y + 0.05f, z), Vec3(0.44f, 0.04f, 0.04f), arm);
    AddBox(body, At(s * (x + 0.22f), y - 0.45f, z), Vec3(0.44f, 0.04f, 0.04f), arm);
    AddRoundedBox(body, At(s * (x + 0.46f), y - 0.2f, z + 0.02f), Vec3(0.1f, 0.62f, 0.26f), 0.03f, kRubber, 1);
    AddBox(body, At(s * (x + 0.46f), y - 0.2f, z - 0.12f), Vec3(0.07f, 0.55f, 0.02f), Color{0.5f, 0.6f, 0.68f, 1});
  });
}

// Two steps below each door.
void Steps(Mesh& body, float x, float z, Color c) {
  Pair([&](float s) {
    AddBox(body, At(s * x, -0.05f, z), Vec3(0.34f, 0.05f, 0.55f), c);
    AddBox(body, At(s * x, 0.3f, z), Vec3(0.3f, 0.05f, 0.55f), c);
    AddBox(body, At(s * (x + 0.15f), 0.12f, z), Vec3(0.04f, 0.42f, 0.55f), c);
  });
}

// A wheel arch over the front wheels: a curved strip swept over the wheel.
void FrontArches(Mesh& body, Color c, float width) {
  std::vector<Vec3> path;
  for (int i = 0; i <= 8; ++i) {
    float a = glm::radians(180.f * float(i) / 8.f);
    path.push_back(Vec3(0, kWheelY + std::sin(a) * (kWheelR + 0.12f), kFrontAxle - std::cos(a) * (kWheelR + 0.12f)));
  }
  const Vec2 section[] = {{-width / 2, 0}, {width / 2, 0}, {width / 2, 0.05f}, {-width / 2, 0.05f}};
  Pair([&](float s) { AddSweep(body, At(s * kTrack, 0, 0), section, path, c); });
}

// Stripes on the cab's sides (and across the front for a band), standing a hair off the paint.
void Livery(const TruckLook& look, Mesh& body, float halfWidth, float zBack, float zFront, float y0, float y1,
            float frontZ) {
  const float len = zFront - zBack, mid = (zBack + zFront) / 2, t = 0.012f;
  auto side = [&](float y, float h) {
    Pair([&](float s) { AddBox(body, At(s * (halfWidth + t / 2), y, mid), Vec3(t, h, len - 0.1f), look.second); });
  };
  float h = y1 - y0;
  switch (look.stripes) {
    case Stripes::None: break;
    case Stripes::Band:
      side(y0 + h * 0.3f, h * 0.12f);
      AddBox(body, At(0, y0 + h * 0.3f, frontZ + t / 2), Vec3(halfWidth * 2 - 0.2f, h * 0.12f, t), look.second);
      break;
    case Stripes::Twin:
      side(y0 + h * 0.22f, h * 0.05f);
      side(y0 + h * 0.34f, h * 0.05f);
      break;
    case Stripes::Sweep:
      // A rising flash along each side: a leaning prism.
      Pair([&](float s) {
        const Vec2 flash[] = {{zBack + 0.1f, y0 + h * 0.15f}, {zFront - 0.1f, y0 + h * 0.45f},
                              {zFront - 0.1f, y0 + h * 0.58f}, {zBack + 0.1f, y0 + h * 0.25f}};
        AddPrism(body, Place(Vec3(s * (halfWidth + t / 2), 0, 0), Vec3(0, -90, 0)), flash, t, look.second);
      });
      break;
    case Stripes::Lower:
      side(y0 + h * 0.16f, h * 0.32f);
      break;
  }
}

// Headlamps, indicators and roof lamps at the front.
void FrontLamps(const TruckLook& look, Parts& p, float x, float y, float z, float roofY, float roofZ) {
  Pair([&](float s) {
    AddBox(p.head, At(s * x, y, z), Vec3(0.42f, 0.22f, 0.05f), kHeadLens);
    AddBox(s > 0 ? p.right : p.left, At(s * (x + 0.3f), y, z - 0.01f), Vec3(0.14f, 0.16f, 0.05f), kAmberLens);
  });
  if (!look.roofLamps) return;
  for (int i = 0; i < 5; ++i) AddBox(p.head, At(-0.7f + 0.35f * float(i), roofY, roofZ), Vec3(0.16f, 0.1f, 0.1f), kAmberLens);
}

void CabOver(const TruckLook& look, Parts& p) {
  Mesh& body = p.body;
  const float w = 2.46f, y0 = 0.25f, y1 = 2.7f, zb = 1.4f, zf = 3.68f;
  AddRoundedBox(body, At(0, (y0 + y1) / 2, (zb + zf) / 2), Vec3(w, y1 - y0, zf - zb), 0.14f, look.paint, 2);
  // The windscreen wraps a little round the corners; side windows over the doors.
  AddBox(body, At(0, 1.98f, zf + 0.005f), Vec3(2.2f, 0.92f, 0.02f), kGlass);
  Pair([&](float s) { AddBox(body, At(s * (w / 2 + 0.004f), 2.0f, 3.0f), Vec3(0.02f, 0.82f, 1.05f), kGlass); });
  // Door shut lines and handles.
  Pair([&](float s) {
    AddBox(body, At(s * (w / 2 + 0.005f), 1.2f, 2.42f), Vec3(0.012f, 1.9f, 0.02f), look.frame);
    AddBox(body, At(s * (w / 2 + 0.02f), 1.45f, 2.6f), Vec3(0.03f, 0.05f, 0.22f), kChrome);
  });
  // Grille with slats, a badge, and the bumper under it.
  AddBox(body, At(0, 0.95f, zf + 0.01f), Vec3(1.6f, 0.8f, 0.03f), kGrilleDark);
  for (int i = 0; i < 4; ++i)
    AddBox(body, At(0, 0.66f + 0.19f * float(i), zf + 0.03f), Vec3(1.58f, 0.05f, 0.03f), look.chrome ? kChrome : look.second);
  AddBox(body, At(0, 1.45f, zf + 0.03f), Vec3(0.5f, 0.09f, 0.02f), kChrome);
  AddRoundedBox(body, At(0, 0.12f, zf + 0.1f), Vec3(2.5f, 0.4f, 0.34f), 0.08f, look.chrome ? kSteel : look.frame, 1);
  FrontLamps(look, p, 0.82f, 0.18f, zf + 0.28f, y1 + 0.1f, 3.2f);
  if (look.visor) AddBox(body, Place(Vec3(0, y1 - 0.12f, zf + 0.14f), Vec3(-12, 0, 0)), Vec3(2.3f, 0.05f, 0.34f), look.paint);
  if (look.roofFairing) {
    const Vec2 fairing[] = {{zb + 0.05f, 0}, {zf - 0.35f, 0}, {zb + 0.5f, 0.85f}, {zb + 0.05f, 0.85f}};
    AddPrism(body, Place(Vec3(0, y1 - 0.02f, 0), Vec3(0, -90, 0)), fairing, w - 0.2f, look.paint);
  } else {
    AddBox(body, At(0, y1 + 0.06f, 2.2f), Vec3(1.6f, 0.12f, 1.1f), look.second);  // a roof hatch box
  }
  if (look.sleeper) AddRoundedBox(body, At(0, 1.6f, zb - 0.35f), Vec3(w - 0.1f, 2.0f, 0.7f), 0.1f, look.paint, 1);
  FrontArches(body, look.frame, 0.55f);
  Steps(body, 1.12f, 2.95f, look.frame);
  Mirrors(body, w / 2, 2.45f, 3.45f, look.frame);
  Livery(look, body, w / 2, zb, zf, y0, y1, zf);
  Stacks(look, body, zb - (look.sleeper ? 0.8f : 0.12f), y1 + (look.roofFairing ? 0.8f : 0.5f));
  Chassis(look, p, zf);
}

// The conventional cabs: a bonnet of `noseLength` ahead of a cab whose windscreen stands where the
// cab-over's does (z = 3.68), so the driver's seat and the cockpit are the same in every truck.
void Conventional(const TruckLook& look, Parts& p, TruckMeshes& out, bool heavy) {
  Mesh& body = p.body;
  const float w = heavy ? 2.45f : 2.3f, y0 = 0.35f, y1 = heavy ? 2.95f : 2.62f;
  const float zf = 3.68f, zb = heavy ? 1.3f : 1.45f;
  const float noseLength = heavy ? 1.05f : 1.55f, noseTop = heavy ? 1.75f : 1.5f;
  const float nz0 = zf, nz1 = zf + noseLength;
  AddRoundedBox(body, At(0, (y0 + y1) / 2, (zb + zf) / 2), Vec3(w, y1 - y0, zf - zb), heavy ? 0.08f : 0.2f,
                look.paint, 2);
  // Windscreen split by a pillar, side windows.
  Pair([&](float s) {
    AddBox(body, Place(Vec3(s * 0.55f, 2.1f, zf + 0.02f), Vec3(0, s * 6, 0)), Vec3(1.0f, 0.75f, 0.02f), kGlass);
    AddBox(body, At(s * (w / 2 + 0.004f), 2.05f, 2.85f), Vec3(0.02f, 0.72f, 1.1f), kGlass);
    AddBox(body, At(s * (w / 2 + 0.005f), 1.3f, 2.2f), Vec3(0.012f, 1.7f, 0.02f), look.frame);
    AddBox(body, At(s * (w / 2 + 0.02f), 1.55f, 2.4f), Vec3(0.03f, 0.05f, 0.22f), kChrome);
  });
  // The bonnet: a rounded block sloping to the grille, on the frame.
  const float nh = noseTop - 0.25f;
  AddRoundedBox(body, At(0, 0.25f + nh / 2, (nz0 + nz1) / 2), Vec3(heavy ? 1.9f : 1.7f, nh, noseLength),
                heavy ? 0.1f : 0.22f, look.paint, 2);
  // Fenders: wide curved wings over the front wheels, sweeping forward into the bumper.
  FrontArches(body, look.paint, 0.62f);
  Pair([&](float s) {
    AddRoundedBox(body, At(s * kTrack, 0.15f, (kFrontAxle + kWheelR + 0.15f + nz1) / 2),
                  Vec3(0.6f, 0.35f, nz1 - kFrontAxle - kWheelR - 0.1f), 0.1f, look.paint, 1);
  });
  // Radiator grille: tall chrome surround with dark bars.
  const float gw = heavy ? 1.45f : 1.1f, gh = nh - 0.12f, gy = 0.25f + nh / 2 + 0.02f;
  AddRoundedBox(body, At(0, gy, nz1 + 0.02f), Vec3(gw + 0.12f, gh + 0.1f, 0.06f), 0.04f, look.chrome ? kChrome : kSteel, 1);
  AddBox(body, At(0, gy, nz1 + 0.055f), Vec3(gw, gh, 0.02f), kGrilleDark);
  for (int i = 0; i < (heavy ? 7 : 5); ++i)
    AddBox(body, At(-gw / 2 + gw * (float(i) + 0.5f) / (heavy ? 7.f : 5.f), gy, nz1 + 0.07f), Vec3(0.035f, gh, 0.02f),
           look.chrome ? kChrome : kSteel);
  // Bonnet ornament and air intakes on the sides.
  AddBox(body, At(0, noseTop + 0.02f, nz1 - 0.1f), Vec3(0.06f, 0.08f, 0.2f), kChrome);
  Pair([&](float s) {
    for (int i = 0; i < 3; ++i)
      AddBox(body, At(s * ((heavy ? 0.95f : 0.85f) + 0.005f), 0.9f + 0.12f * float(i), nz0 + 0.5f),
             Vec3(0.012f, 0.05f, 0.5f), kGrilleDark);
  });
  AddRoundedBox(body, At(0, 0.05f, nz1 + 0.16f), Vec3(2.45f, 0.42f, 0.3f), 0.1f, look.chrome ? kChrome : kSteel, 1);
  FrontLamps(look, p, 0.78f, 0.1f, nz1 + 0.33f, y1 + 0.1f, zf - 0.2f);
  if (heavy) {
    // A bull bar of tube round the front.
    std::vector<Vec3> bar = {{-1.2f, -0.05f, nz1 + 0.4f}, {-1.2f, 1.1f, nz1 + 0.36f}, {-0.6f, 1.25f, nz1 + 0.38f},
                             {0.6f, 1.25f, nz1 + 0.38f},  {1.2f, 1.1f, nz1 + 0.36f},  {1.2f, -0.05f, nz1 + 0.4f}};
    std::vector<Vec2> tube;
    for (int i = 0; i < 8; ++i) {
      float a = glm::radians(45.f * float(i));
      tube.push_back(Vec2(std::cos(a), std::sin(a)) * 0.05f);
    }
    AddSweep(body, Mat4(1), tube, bar, kChrome);
    for (float x : {-0.45f, 0.45f})
      AddSweep(body, Mat4(1), tube, std::vector<Vec3>{{x, -0.05f, nz1 + 0.4f}, {x, 1.24f, nz1 + 0.38f}}, kChrome);
  }
  if (look.visor) AddBox(body, Place(Vec3(0, y1 - 0.05f, zf + 0.18f), Vec3(-10, 0, 0)), Vec3(w, 0.05f, 0.4f), look.paint);
  if (look.roofFairing) {
    const Vec2 fairing[] = {{zb + 0.05f, 0}, {zf - 0.4f, 0}, {zb + 0.55f, 0.7f}, {zb + 0.05f, 0.7f}};
    AddPrism(body, Place(Vec3(0, y1 - 0.02f, 0), Vec3(0, -90, 0)), fairing, w - 0.2f, look.paint);
  }
  float back = zb;
  if (look.sleeper || heavy) {
    // A sleeper taller than the cab on the heavy haulers.
    float sl = heavy ? 1.3f : 0.95f, top = heavy ? y1 + 0.35f : y1 - 0.05f;
    AddRoundedBox(body, At(0, (y0 + top) / 2, zb - sl / 2 + 0.05f), Vec3(w, top - y0, sl), 0.12f, look.paint, 2);
    Pair([&](float s) { AddBox(body, At(s * (w / 2 + 0.004f), 1.9f, zb - sl / 2), Vec3(0.02f, 0.35f, 0.5f), kGlass); });
    back = zb - sl;
  }
  Steps(body, 1.05f, 2.35f, look.chrome ? kChrome : look.frame);
  Mirrors(body, w / 2, 2.35f, zf - 0.1f, look.chrome ? kChrome : look.frame);
  Livery(look, body, w / 2, back + 0.1f, zf, y0, y1, zf);
  if (look.stripes == Stripes::Band)  // carried on along the bonnet
    Pair([&](float s) {
      AddBox(body, At(s * ((heavy ? 0.95f : 0.85f) + 0.006f), y0 + (y1 - y0) * 0.3f, (nz0 + nz1) / 2),
             Vec3(0.012f, (y1 - y0) * 0.12f, noseLength - 0.2f), look.second);
    });
  Stacks(look, body, back - 0.12f, y1 + (heavy ? 1.0f : 0.6f));
  Chassis(look, p, nz1);
  out.noseCentre = Vec3(0, 0.25f + nh / 2, (nz0 + nz1) / 2);
  out.noseSize = Vec3(heavy ? 1.9f : 1.7f, nh, noseLength);
}

}  // namespace

TruckMeshes BuildTruckModel(const TruckLook& look) {
  TruckMeshes out;
  Parts p;
  switch (look.cab) {
    case CabStyle::CabOver: CabOver(look, p); break;
    case CabStyle::LongNose: Conventional(look, p, out, false); break;
    case CabStyle::HeavyHaul: Conventional(look, p, out, true); break;
  }
  out.body = Finish(std::move(p.body), "truck_body");
  out.headLamps = Finish(std::move(p.head), "truck_head_lamps");
  out.tailLamps = Finish(std::move(p.tail), "truck_tail_lamps");
  out.leftIndicators = Finish(std::move(p.left), "truck_indicators_left");
  out.rightIndicators = Finish(std::move(p.right), "truck_indicators_right");
  WheelLook wheel;
  wheel.radius = kWheelR;
  wheel.rim = look.chrome ? kChrome : Color{0.78f, 0.78f, 0.8f, 1};
  Mesh wl, wr;
  AddWheel(wl, Mat4(1), wheel, -1);
  AddWheel(wr, Mat4(1), wheel, 1);
  out.wheelLeft = Finish(std::move(wl), "truck_wheel_left");
  out.wheelRight = Finish(std::move(wr), "truck_wheel_right");
  Mesh cl, cr;
  AddCoarseWheel(cl, Mat4(1), wheel, -1);
  AddCoarseWheel(cr, Mat4(1), wheel, 1);
  out.coarseWheelLeft = Finish(std::move(cl), "truck_wheel_left_coarse");
  out.coarseWheelRight = Finish(std::move(cr), "truck_wheel_right_coarse");
  return out;
}

}  // namespace scenes::art
