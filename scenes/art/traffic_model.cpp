/*
 * Turns a TrafficLook into the meshes of one vehicle, with x across, y up and the front at +z.
 * BuildTrafficModel picks a body builder by shape; that builder and the shared helpers append
 * boxes and prisms to one Parts, then the livery band, light bar and taxi sign are added to the
 * same meshes. The distance versions are copied from paint and trim before Finish moves those out.
 * Wheels are built separately about their own origin, so the body meshes contain none.
 */
#include "scenes/art/traffic_model.h"

#include <cmath>
#include <vector>

namespace scenes::art {
namespace {

const Color kPanel{1, 1, 1, 1};  // painted by the material
const Color kPanelShade{0.78f, 0.78f, 0.78f, 1};
const Color kGlass{0.12f, 0.16f, 0.21f, 1};
const Color kBlack{0.07f, 0.07f, 0.08f, 1};
const Color kGrey{0.35f, 0.36f, 0.38f, 1};
const Color kHeadLens{0.92f, 0.92f, 0.86f, 1};
const Color kTailLens{0.55f, 0.05f, 0.05f, 1};

Mat4 At(float x, float y, float z) { return Place(Vec3(x, y, z)); }

// Calls `part` with +1 and then -1 as the sign of x. Parts are mirrored by moving them, not by a
// negative scale, so their winding stays outward; a tilt about z must be multiplied by the sign
// too, as the tipper's ribs do.
template <typename F>
void Pair(F&& part) {
  part(1.f);
  part(-1.f);
}

// Painted panels are kept apart from trim, which carries its own colours, so the material's paint
// tints only the former. The bar halves stay empty unless the look has a light bar.
struct Parts {
  Mesh paint, trim, brake, barL, barR;
};

// A side profile (z along the vehicle, y up; counter-clockwise, convex) extruded across `width`.
void Profile(Mesh& m, std::vector<Vec2> zy, float width, Color c) {
  // AddPrism extrudes an x, y section along z. The -90 degree yaw turns the section's x onto +z
  // and the extrusion across the vehicle, so points can be written as (z, y).
  AddPrism(m, Place(Vec3(0), Vec3(0, -90, 0)), zy, width, c);
}

// A thin panel between two points of the side profile, across `width`: windscreens, rear windows.
void Slab(Mesh& m, Vec2 a, Vec2 b, float width, float thickness, Color c) {
  Vec2 d = b - a, mid = (a + b) * 0.5f;
  // The points are (z, y), so this is the slope's angle from +z towards +y. A positive turn about
  // x would lower +z, hence the minus sign below: d = (-1, 1) gives 135 degrees, and turning by
  // -135 points the box's length up and back.
  float tilt = glm::degrees(std::atan2(d.y, d.x));
  AddBox(m, Place(Vec3(0, mid.y, mid.x), Vec3(-tilt, 0, 0)), Vec3(width, thickness, glm::length(d)), c);
}

// Lamps, bumpers and number plates at both ends of a body from z0 (rear) to z1 (front).
void Ends(Parts& p, float w, float z0, float z1, float lampY, float bumperY) {
  // The bumper is 0.16 deep and centred 0.04 outside the body, so it sinks 0.04 in and ends 0.12
  // out. The number plate starts exactly there, 0.01 thick; a deeper bumper would swallow it.
  AddRoundedBox(p.trim, At(0, bumperY, z1 + 0.04f), Vec3(w + 0.04f, 0.22f, 0.16f), 0.06f, kBlack, 1);
  AddRoundedBox(p.trim, At(0, bumperY, z0 - 0.04f), Vec3(w + 0.04f, 0.22f, 0.16f), 0.06f, kBlack, 1);
  AddBox(p.trim, At(0, bumperY + 0.02f, z1 + 0.125f), Vec3(0.5f, 0.12f, 0.01f), Color{0.9f, 0.9f, 0.85f, 1});
  AddBox(p.trim, At(0, bumperY + 0.02f, z0 - 0.125f), Vec3(0.5f, 0.12f, 0.01f), Color{0.95f, 0.8f, 0.2f, 1});
  Pair([&](float s) {
    AddBox(p.trim, At(s * (w / 2 - 0.22f), lampY, z1 + 0.005f), Vec3(0.32f, 0.13f, 0.03f), kHeadLens);
    // Tail lamps go to their own mesh so they can be drawn apart from the trim; the head lamps
    // stay in the trim.
    AddBox(p.brake, At(s * (w / 2 - 0.2f), lampY, z0 - 0.005f), Vec3(0.34f, 0.2f, 0.03f), kTailLens);
  });
}

// Cars: a lower body to the belt line, a glass house on it under a painted roof, pillars.
void Car(const TrafficLook& k, Parts& p) {
  const float w = k.size.x, h = k.size.y, L = k.size.z, c = k.clearance;
  const float z0 = -L / 2, z1 = L / 2, belt = c + h * 0.52f, top = c + h;
  Profile(p.paint, {{z0 + 0.08f, c}, {z1 - 0.12f, c}, {z1, c + 0.22f}, {z1 - 0.05f, belt - 0.1f}, {z0 + 0.02f, belt},
                    {z0, c + 0.2f}},
          w, kPanel);
  // Where the glass house starts and ends along the car, and its roof.
  float screen = z1 - L * 0.3f, back = z0 + L * 0.24f, roofFront = screen - 0.75f, roofBack = back + 0.5f;
  // The values above are the saloon's; these shapes move only the tail, leaving the windscreen
  // alone. With L = 4.5 the saloon's glass starts at z -1.17 and its roof at -0.67, behind a boot,
  // while the hatchback's start at -2.13 and -1.8. The saloon's roof length is 0.46 L - 1.25, so L
  // must stay well above 2.7.
  if (k.shape == TrafficShape::Hatchback) back = z0 + 0.12f, roofBack = z0 + 0.45f;
  if (k.shape == TrafficShape::Estate) back = z0 + 0.08f, roofBack = z0 + 0.15f;
  // A solid block, not a hollow cabin. Its top at top - 0.05 ends inside the roof panel, whose
  // underside is at top - 0.065, so no gap shows between them.
  Profile(p.trim, {{back, belt}, {screen, belt}, {roofFront, top - 0.05f}, {roofBack, top - 0.05f}}, w * 0.9f, kGlass);
  AddRoundedBox(p.paint, At(0, top - 0.03f, (roofFront + roofBack) / 2), Vec3(w * 0.9f, 0.07f, roofFront - roofBack + 0.05f),
                0.03f, kPanel, 1);
  // Pillars: A along the windscreen's edges, B in the middle, C at the back.
  Pair([&](float s) {
    // The pillars are 0.07 wide, so their outer sides stand 5 mm outside the glass, which ends at
    // 0.45 w.
    const float x = s * (w * 0.45f - 0.03f);
    Vec2 a(screen, belt), b(roofFront, top - 0.05f), d = b - a;
    AddBox(p.paint, Place(Vec3(x, (a.y + b.y) / 2, (a.x + b.x) / 2), Vec3(-glm::degrees(std::atan2(d.y, d.x)), 0, 0)),
           Vec3(0.07f, 0.07f, glm::length(d)), kPanel);
    // The middle pillar's place also sets the door line and the handle, so all three move
    // together.
    float mid = (screen + back) / 2 - 0.1f;
    AddBox(p.paint, At(x, (belt + top) / 2, mid), Vec3(0.07f, top - belt, 0.12f), kPanel);
    Vec2 e(back, belt), f(roofBack, top - 0.05f), g = f - e;
    AddBox(p.paint, Place(Vec3(x, (e.y + f.y) / 2, (e.x + f.x) / 2), Vec3(-glm::degrees(std::atan2(g.y, g.x)), 0, 0)),
           Vec3(0.07f, 0.1f, glm::length(g)), kPanel);
    // Door lines, handles and the mirrors.
    AddBox(p.trim, At(s * (w / 2 + 0.004f), (c + belt) / 2 + 0.05f, mid), Vec3(0.01f, belt - c - 0.2f, 0.02f), kBlack);
    AddBox(p.trim, At(s * (w / 2 + 0.01f), belt - 0.12f, mid + 0.4f), Vec3(0.02f, 0.03f, 0.14f), kGrey);
    // The mirrors reach 0.15 past the body on each side, so size.x is the body's width and not the
    // overall one.
    AddRoundedBox(p.paint, At(s * (w / 2 + 0.08f), belt + 0.08f, screen - 0.1f), Vec3(0.14f, 0.12f, 0.08f), 0.03f, kPanel, 1);
  });
  // Grille and the wheel arches' dark shadows.
  AddBox(p.trim, At(0, c + 0.32f, z1 + 0.005f), Vec3(w * 0.4f, 0.14f, 0.02f), kBlack);
  Ends(p, w, z0, z1, c + h * 0.38f, c + 0.1f);
}

// Vans and the ambulance: one tall box with a sloping nose and a cab's windows.
void Van(const TrafficLook& k, Parts& p) {
  const float w = k.size.x, h = k.size.y, L = k.size.z, c = k.clearance;
  const float z0 = -L / 2, z1 = L / 2, nose = c + h * 0.42f, top = c + h;
  Profile(p.paint, {{z0, c}, {z1 - 0.1f, c}, {z1, c + 0.2f}, {z1, nose}, {z1 - 0.95f, top}, {z0, top}}, w, kPanel);
  Slab(p.trim, {z1 - 0.02f, nose + 0.12f}, {z1 - 0.88f, top - 0.08f}, w * 0.9f, 0.05f, kGlass);
  Pair([&](float s) {
    // Glass and door lines sit slightly proud of the panel, here by 14 mm, so the faces do not
    // coincide and flicker. With h = 2 the nose's slope passes z1 - 0.78 at the window's top edge;
    // the window starts at z1 - 0.85, so it stays on the body's side.
    AddBox(p.trim, At(s * (w / 2 + 0.004f), (nose + top) / 2 + 0.02f, z1 - 1.2f), Vec3(0.02f, (top - nose) * 0.6f, 0.7f), kGlass);
    AddBox(p.trim, At(s * (w / 2 + 0.004f), (c + top) / 2, z1 - 1.65f), Vec3(0.01f, h * 0.85f, 0.02f), kBlack);
    AddRoundedBox(p.paint, At(s * (w / 2 + 0.1f), nose + 0.25f, z1 - 0.9f), Vec3(0.12f, 0.3f, 0.1f), 0.03f, kPanel, 1);
  });
  // The rear doors' split and windows.
  AddBox(p.trim, At(0, (c + top) / 2, z0 - 0.004f), Vec3(0.02f, h * 0.85f, 0.01f), kBlack);
  Pair([&](float s) { AddBox(p.trim, At(s * w * 0.25f, top - h * 0.28f, z0 - 0.006f), Vec3(w * 0.38f, h * 0.25f, 0.01f), kGlass); });
  Ends(p, w, z0, z1, c + 0.45f, c + 0.1f);
}

// The cab takes a fixed 2.6 from the front and the bed gets the rest: L = 5.2 leaves a bed of 2.6.
// L must be greater than 2.6 for there to be a bed.
void Pickup(const TrafficLook& k, Parts& p) {
  const float w = k.size.x, h = k.size.y, L = k.size.z, c = k.clearance;
  const float z0 = -L / 2, z1 = L / 2, belt = c + h * 0.5f, top = c + h, cabBack = z1 - 2.6f;
  Profile(p.paint, {{z0, c}, {z1 - 0.12f, c}, {z1, c + 0.25f}, {z1 - 0.05f, belt - 0.08f}, {z0, belt}}, w, kPanel);
  Profile(p.paint, {{cabBack, belt}, {z1 - 1.15f, belt}, {z1 - 1.75f, top}, {cabBack, top}}, w * 0.94f, kPanel);
  Slab(p.trim, {z1 - 1.16f, belt + 0.06f}, {z1 - 1.72f, top - 0.05f}, w * 0.86f, 0.05f, kGlass);
  Pair([&](float s) {
    AddBox(p.trim, At(s * (w * 0.47f + 0.004f), (belt + top) / 2 + 0.04f, cabBack + 0.55f), Vec3(0.02f, (top - belt) * 0.6f, 0.6f), kGlass);
    // The bed's sides above the belt line.
    AddBox(p.paint, At(s * (w / 2 - 0.04f), belt + 0.2f, (z0 + cabBack) / 2), Vec3(0.08f, 0.4f, cabBack - z0), kPanel);
  });
  AddBox(p.paint, At(0, belt + 0.2f, z0 + 0.04f), Vec3(w, 0.4f, 0.08f), kPanel);
  // The lower body is solid, so the bed is only as deep as its 0.4 walls and this dark plate
  // serves as its floor. Its width, w - 0.16, just fits between two walls 0.08 thick.
  AddBox(p.trim, At(0, belt + 0.01f, (z0 + cabBack) / 2), Vec3(w - 0.16f, 0.02f, cabBack - z0 - 0.1f), kBlack);
  AddBox(p.trim, At(0, top - 0.1f, cabBack - 0.05f), Vec3(w * 0.8f, 0.1f, 0.05f), kGrey);  // headache rack
  Ends(p, w, z0, z1, c + h * 0.36f, c + 0.1f);
}

void Bus(const TrafficLook& k, Parts& p) {
  const float w = k.size.x, h = k.size.y, L = k.size.z, c = k.clearance;
  const float z0 = -L / 2, z1 = L / 2, top = c + h;
  AddRoundedBox(p.paint, At(0, c + h / 2, 0), Vec3(w, h, L), 0.18f, kPanel, 2);
  const float winLo = c + h * 0.45f, winHi = c + h * 0.86f;
  Pair([&](float s) {
    AddBox(p.trim, At(s * (w / 2 + 0.004f), (winLo + winHi) / 2, -0.3f), Vec3(0.02f, winHi - winLo, L - 2.2f), kGlass);
    // Posts split the one long pane into windows and stand 4 mm proud of it. With L = 12 they fall
    // at z -4.4, -2.9, -1.4, 0.1, 1.6 and 3.1; the next, 4.6, is past the limit of 4.5.
    for (float z = z0 + 1.6f; z < z1 - 1.5f; z += 1.5f)
      AddBox(p.trim, At(s * (w / 2 + 0.008f), (winLo + winHi) / 2, z), Vec3(0.02f, winHi - winLo, 0.08f), kBlack);
  });
  AddBox(p.trim, At(0, (c + h * 0.3f + winHi) / 2, z1 + 0.005f), Vec3(w * 0.9f, winHi - c - h * 0.3f, 0.02f), kGlass);
  AddBox(p.trim, At(0, top - h * 0.07f, z1 + 0.008f), Vec3(w * 0.7f, h * 0.09f, 0.02f), Color{1, 0.6f, 0.1f, 1});
  // Placed without Pair, so the door is on the +x side alone.
  AddBox(p.trim, At(w / 2 + 0.004f, c + h * 0.4f, z1 - 1.3f), Vec3(0.02f, h * 0.75f, 1.1f), kGlass);  // the door
  AddBox(p.trim, At(0, top + 0.15f, -1.0f), Vec3(w * 0.6f, 0.3f, 2.4f), kGrey);  // air conditioning on the roof
  Ends(p, w, z0, z1, c + 0.55f, c + 0.12f);
}

// A cab-over cab for the lorries; returns the z where the cab ends.
float LorryCab(const TrafficLook& k, Parts& p) {
  // The cab is always 2.2 long whatever L is. That length is repeated in the cab's centre (z1 -
  // 1.1), the frame's centre and length, and the returned z, so change them together. With L = 8
  // the cab spans z 1.8 to 4 and the frame -4 to 1.8.
  const float w = k.size.x, h = k.size.y, L = k.size.z, c = k.clearance;
  const float z1 = L / 2, cabH = h * 0.78f, cabZ = z1 - 1.1f;
  AddRoundedBox(p.paint, At(0, c + cabH / 2, cabZ), Vec3(w, cabH, 2.2f), 0.12f, kPanel, 2);
  AddBox(p.trim, At(0, c + cabH * 0.7f, z1 + 0.005f), Vec3(w * 0.86f, cabH * 0.32f, 0.02f), kGlass);
  AddBox(p.trim, At(0, c + cabH * 0.3f, z1 + 0.008f), Vec3(w * 0.6f, cabH * 0.22f, 0.02f), kBlack);
  Pair([&](float s) {
    AddBox(p.trim, At(s * (w / 2 + 0.004f), c + cabH * 0.7f, cabZ + 0.4f), Vec3(0.02f, cabH * 0.3f, 0.8f), kGlass);
    AddRoundedBox(p.trim, At(s * (w / 2 + 0.2f), c + cabH * 0.7f, z1 - 0.2f), Vec3(0.08f, 0.45f, 0.2f), 0.03f, kBlack, 1);
  });
  // The frame under the load.
  AddBox(p.trim, At(0, c + 0.1f, -1.1f), Vec3(w * 0.5f, 0.25f, L - 2.2f), kBlack);
  return z1 - 2.2f;
}

void BoxLorry(const TrafficLook& k, Parts& p) {
  const float w = k.size.x, h = k.size.y, L = k.size.z, c = k.clearance;
  float cabBack = LorryCab(k, p), z0 = -L / 2;
  // The load fills the space from the tail to 0.1 behind the cab: L = 8 gives 1.8 - 0.1 + 4 = 5.7.
  const float boxLen = cabBack - 0.1f - z0, bottom = c + 0.3f;
  AddRoundedBox(p.trim, At(0, (bottom + c + h) / 2, z0 + boxLen / 2), Vec3(w + 0.02f, c + h - bottom, boxLen), 0.05f, k.cargo, 1);
  Pair([&](float s) {
    // The box reaches 0.01 past w / 2 and the stripe covers 0.01 to 0.02, so widening the box
    // would hide it. This stripe is drawn whatever stripeBand says.
    AddBox(p.trim, At(s * (w / 2 + 0.015f), bottom + (h - 0.3f) * 0.3f, z0 + boxLen / 2), Vec3(0.01f, 0.25f, boxLen - 0.4f), k.stripe);
  });
  AddBox(p.trim, At(0, (bottom + c + h) / 2, z0 - 0.003f), Vec3(0.03f, c + h - bottom - 0.1f, 0.01f), kGrey);
  Ends(p, w, z0, L / 2, c + 0.35f, c + 0.05f);
}

// The bed is a solid prism whose section lies across the vehicle, so it is extruded along z
// without Profile's turn. Its top is level with the cab's roof, both at 0.78 h.
void Tipper(const TrafficLook& k, Parts& p) {
  const float w = k.size.x, h = k.size.y, L = k.size.z, c = k.clearance;
  float cabBack = LorryCab(k, p), z0 = -L / 2;
  const float bedLen = cabBack - 0.15f - z0, bottom = c + 0.35f, bedTop = c + h * 0.78f;
  // The bed: sloping sides, ribs, a raised lip over the cab.
  AddPrism(p.trim, Place(Vec3(0, 0, z0 + bedLen / 2)),
           std::vector<Vec2>{{-w / 2 + 0.15f, bottom}, {w / 2 - 0.15f, bottom}, {w / 2, bedTop}, {-w / 2, bedTop}}, bedLen,
           k.cargo);
  // The ribs lean outward by a fixed 6 degrees to follow the sides, which spread 0.15 from bottom
  // to top. With h = 2.5 the sides rise 1.6 and lean 5.4 degrees; a much lower or higher bed would
  // need another angle.
  for (float z = z0 + 0.6f; z < cabBack - 0.5f; z += 0.9f)
    Pair([&](float s) { AddBox(p.trim, Place(Vec3(s * (w / 2 - 0.05f), (bottom + bedTop) / 2, z), Vec3(0, 0, s * -6)), Vec3(0.05f, bedTop - bottom, 0.08f), kGrey); });
  AddBox(p.trim, At(0, bedTop + 0.15f, cabBack - 0.3f), Vec3(w, 0.3f, 0.6f), k.cargo);
  Ends(p, w, z0, L / 2, c + 0.3f, c + 0.05f);
}

// `y` is the housing's centre; the housing is 0.08 high, so a caller passes the roof height plus
// 0.04 to rest it there. The lenses sink 0.02 into it.
void LightBar(const TrafficLook& k, Parts& p, float y, float z) {
  AddRoundedBox(p.trim, At(0, y, z), Vec3(1.1f, 0.08f, 0.28f), 0.03f, kBlack, 1);
  AddRoundedBox(p.barL, At(-0.3f, y + 0.08f, z), Vec3(0.48f, 0.12f, 0.24f), 0.04f, Color{0.15f, 0.3f, 0.9f, 1}, 1);
  // This half is red when the stripe is reddish and blue otherwise: a stripe with r 0.9 and g 0.1
  // gives red, one with g 0.8 gives blue.
  AddRoundedBox(p.barR, At(0.3f, y + 0.08f, z), Vec3(0.48f, 0.12f, 0.24f), 0.04f,
                k.stripe.r > 0.5f && k.stripe.g < 0.5f ? Color{0.9f, 0.1f, 0.1f, 1} : Color{0.15f, 0.3f, 0.9f, 1}, 1);
}

}  // namespace

TrafficMeshes BuildTrafficModel(const TrafficLook& k) {
  Parts p;
  const float top = k.clearance + k.size.y;
  switch (k.shape) {
    case TrafficShape::Hatchback:
    case TrafficShape::Saloon:
    case TrafficShape::Estate: Car(k, p); break;
    case TrafficShape::Van: Van(k, p); break;
    case TrafficShape::Pickup: Pickup(k, p); break;
    case TrafficShape::Bus: Bus(k, p); break;
    case TrafficShape::BoxLorry: BoxLorry(k, p); break;
    case TrafficShape::Tipper: Tipper(k, p); break;
  }
  if (k.stripeBand) {
    // A band along each side at the belt line, in the livery's untinted colour.
    float y = k.clearance + k.size.y * (k.shape == TrafficShape::Van ? 0.32f : 0.3f);
    // The band ends 17 mm outside the body, so it covers the door lines, which end at 9 mm.
    Pair([&](float s) {
      AddBox(p.trim, At(s * (k.size.x / 2 + 0.012f), y, 0), Vec3(0.01f, k.size.y * 0.14f, k.size.z * 0.8f), k.stripe);
    });
  }
  if (k.lightBar) LightBar(k, p, top + 0.04f, k.shape == TrafficShape::Van ? k.size.z / 2 - 0.8f : -0.1f);
  if (k.taxiSign) {
    AddRoundedBox(p.trim, At(0, top + 0.1f, -0.1f), Vec3(0.55f, 0.16f, 0.2f), 0.04f, Color{0.98f, 0.9f, 0.4f, 1}, 1);
    Pair([&](float s) {
      // Six tiles 0.15 long at a pitch of 0.3, light and dark in turn with equal gaps. The row
      // starts at -0.3 L but its length does not grow with the vehicle.
      for (int i = 0; i < 6; ++i)
        AddBox(p.trim, At(s * (k.size.x / 2 + 0.012f), k.clearance + k.size.y * 0.42f, -k.size.z * 0.3f + 0.3f * float(i)),
               Vec3(0.01f, 0.08f, 0.15f), i % 2 ? Color{0.05f, 0.05f, 0.05f, 1} : Color{0.95f, 0.95f, 0.95f, 1});
    });
  }
  TrafficMeshes out;
  // At 100 m a pixel is 8 to 13 cm across.
  out.coarsePaint = WithoutSmallParts(p.paint, 0.15f, "traffic_paint_coarse");
  // Null when nothing is small enough to drop, so users of either coarse mesh must allow for that.
  // Parts are told apart by shared vertices, and a box's six faces share none, so each face is
  // measured alone: a number plate's 0.5 by 0.12 front goes, a large window pane stays.
  out.coarseTrim = WithoutSmallParts(p.trim, 0.15f, "traffic_trim_coarse");
  // Finish takes the mesh's contents, so nothing may be added to or copied from these parts
  // afterwards. Without a light bar the bar meshes come out empty but not null.
  out.paint = Finish(std::move(p.paint), "traffic_paint");
  out.trim = Finish(std::move(p.trim), "traffic_trim");
  out.brake = Finish(std::move(p.brake), "traffic_brake");
  out.barLeft = Finish(std::move(p.barL), "traffic_bar_left");
  out.barRight = Finish(std::move(p.barR), "traffic_bar_right");
  WheelLook wheel;
  wheel.radius = k.wheelRadius;
  wheel.width = k.size.z > 7 ? 0.32f : 0.24f;
  wheel.rimRadius = k.wheelRadius * 0.62f;
  // Without lugs AddWheel leaves out the tread's thickness and cuts the tyre in 14 facets, so the
  // smooth tyre itself reaches the full radius.
  wheel.lugs = 0;
  wheel.nuts = 4;
  wheel.rim = k.size.z > 7 ? Color{0.7f, 0.7f, 0.72f, 1} : Color{0.62f, 0.63f, 0.66f, 1};
  Mesh wl, wr;
  // Each side needs its own mesh because the dished rim, hub and nuts are only on the outer face:
  // -1 turns it to -x, +1 to +x.
  AddWheel(wl, Mat4(1), wheel, -1);
  AddWheel(wr, Mat4(1), wheel, 1);
  out.wheelLeft = Finish(std::move(wl), "traffic_wheel_left");
  out.wheelRight = Finish(std::move(wr), "traffic_wheel_right");
  Mesh cl, cr;
  // Built from the same look, so the radius, width and colours match the round wheels when one
  // replaces the other.
  AddCoarseWheel(cl, Mat4(1), wheel, -1);
  AddCoarseWheel(cr, Mat4(1), wheel, 1);
  out.coarseWheelLeft = Finish(std::move(cl), "traffic_wheel_left_coarse");
  out.coarseWheelRight = Finish(std::move(cr), "traffic_wheel_right_coarse");
  return out;
}

}  // namespace scenes::art
