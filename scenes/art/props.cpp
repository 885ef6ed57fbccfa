/*
 * Builds the roadside props in code: trees, plants, rocks, snow, buildings and street furniture.
 * Each builder fills one or two local meshes with boxes, lathed profiles, prisms and panels, and
 * ends by handing them to Done, which finishes the ones that hold vertices. Builders whose shape
 * varies at random seed their own Dice from the variant, so no state passes from one prop to the
 * next, but an added or removed draw shifts the later draws of that prop. WithCoarse wraps such a
 * builder and runs it twice, for a near and a far version.
 */
#include "scenes/art/props.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace scenes::art {
namespace {

const Color kBark{0.4f, 0.28f, 0.17f, 1};
const Color kWood{0.55f, 0.4f, 0.25f, 1};
const Color kLeaf{1, 1, 1, 1};  // the foliage material gives the green
const Color kSnow{0.94f, 0.96f, 1.0f, 1};
const Color kDarkGlass{0.16f, 0.2f, 0.26f, 1};
const Color kLit{1.0f, 0.86f, 0.55f, 1};

Mat4 At(float x, float y, float z) { return Place(Vec3(x, y, z)); }

// A small deterministic source per variant.
struct Dice {
  uint32_t s;
  float Next() {
    s = s * 1664525u + 1013904223u;
    // Drops the low 8 bits, the weakest of this kind of generator; the 24 left fit a float
    // exactly, so the result runs from 0 up to but not including 1.
    return float(s >> 8) / float(1u << 24);
  }
  float Range(float a, float b) { return a + (b - a) * Next(); }
};

// A faceted lump (foliage, rock, snow): a squat double cone of few facets.
void Lump(Mesh& m, const Mat4& at, float r, Color c, int facets = 7) {
  // Runs from bottom to top and meets the axis at both ends, which closes the lump. It reaches 0.8
  // r below its origin and r above it, so a lump of radius 1.9 spans 1.52 m down and 1.9 m up.
  const Vec2 profile[] = {{0, -r * 0.8f}, {r * 0.75f, -r * 0.55f}, {r, 0}, {r * 0.7f, r * 0.6f}, {0, r}};
  AddLathe(m, at, profile, c, facets);
}

// An empty mesh leaves its pointer null, which is how a prop says it lacks that look: Bush has no
// first mesh, most others pass Mesh{} as the second. Both meshes are moved from and share one
// name.
PropMeshes Done(Mesh&& a, Mesh&& b, const char* name) {
  PropMeshes p;
  if (!a.vertices.empty()) p.mesh = Finish(std::move(a), name);
  if (!b.vertices.empty()) p.second = Finish(std::move(b), name);
  return p;
}

// The profile flares at the foot and stops short of the axis at the top, so callers bury the upper
// end in the crown.
void Trunk(Mesh& m, float height, float radius, Color c) {
  const Vec2 profile[] = {{radius * 1.3f, 0}, {radius, height * 0.3f}, {radius * 0.7f, height}};
  AddLathe(m, Mat4(1), profile, c, 6);
}

}  // namespace

// `make` is called twice and must build the same prop each time, or the shape would change where
// the coarse meshes take over. The thin mesh is cut from the full one and kept only at half the
// indices or fewer: of 3000, at most 1500 may remain, otherwise thinMesh stays null. The second
// mesh is never thinned.
PropMeshes WithCoarse(const std::function<PropMeshes()>& make) {
  PropMeshes p = make();
  // Must stand after the first make() and before the second: it acts on what is built while it
  // lives.
  CoarseFacets coarse;
  PropMeshes far = make();
  p.coarseMesh = far.mesh;
  p.coarseSecond = far.second;
  // A far mesh is a second copy of the prop in the merged world's buffers: only where it leaves out
  // most of the triangles (a building with a few thin trims would cost more memory than it saves).
  if (p.mesh)
    if (auto thin = WithoutSmallParts(*p.mesh, kThinPart, p.mesh->name.c_str());
        thin && thin->indices.size() * 2 <= p.mesh->indices.size())
      p.thinMesh = std::move(thin);
  return p;
}

PropMeshes BroadleafTree(int variant) {
  Dice d{uint32_t(variant) * 977u + 13};
  Mesh trunk, crown;
  // The trunk ends at h + 0.8, inside the top lump, whose underside is at about h.
  float h = d.Range(2.6f, 3.4f);
  Trunk(trunk, h + 0.8f, 0.22f, kBark);
  // Three to five lumps round a centre, the biggest on top.
  int lumps = 3 + variant % 3;
  Lump(crown, At(0, h + 1.5f, 0), 1.9f, kLeaf);
  for (int i = 0; i < lumps; ++i) {
    // Even spacing plus up to a radian of jitter, so the ring looks irregular. With four lumps the
    // even step is about 1.57.
    float a = 6.283f * float(i) / float(lumps) + d.Range(0, 1);
    float k = d.Range(0.85f, 1.1f);
    Lump(crown, At(std::cos(a) * 1.3f, h + d.Range(0.6f, 1.3f), std::sin(a) * 1.3f), d.Range(1.1f, 1.5f),
         Color{k, k * d.Range(0.95f, 1.08f), k * 0.9f, 1});
  }
  return Done(std::move(trunk), std::move(crown), "broadleaf");
}

PropMeshes Birch(int variant) {
  Dice d{uint32_t(variant) * 131u + 7};
  Mesh trunk, crown;
  float h = d.Range(5, 6.5f);
  Trunk(trunk, h, 0.14f, Color{0.9f, 0.9f, 0.86f, 1});
  for (float y : {1.2f, 2.1f, 3.3f}) AddBox(trunk, At(0, y, 0.1f), Vec3(0.2f, 0.08f, 0.1f), Color{0.1f, 0.1f, 0.1f, 1});
  // The crown starts 3.2 m below the trunk's top and ends 0.6 m above it, so the trunk's open end
  // is hidden.
  const Vec2 profile[] = {{0, h - 3.2f}, {1.1f, h - 2.2f}, {1.2f, h - 1.0f}, {0.6f, h + 0.2f}, {0, h + 0.6f}};
  AddLathe(crown, Mat4(1), profile, Color{1.1f, 1.1f, 0.75f, 1}, 7);
  return Done(std::move(trunk), std::move(crown), "birch");
}

PropMeshes Conifer(int variant, bool snowy) {
  Dice d{uint32_t(variant) * 59u + 3};
  Mesh m;
  const Color green{0.16f, 0.38f, 0.22f, 1}, dark{0.12f, 0.3f, 0.18f, 1};
  Trunk(m, 1.6f, 0.2f, kBark);
  float y = 1.0f, r = d.Range(2.0f, 2.4f);
  for (int tier = 0; tier < 4; ++tier) {
    // Each tier starts at 55% of the height of the one below, where that cone has narrowed to 45%
    // of its radius, and so overhangs it. From r = 2 the first cone is 2.5 m high, and the next
    // starts at 2.375 with radius 1.44.
    float h = r * 1.25f;
    const Vec2 cone[] = {{0, y}, {r, y}, {0, y + h}};
    AddLathe(m, At(0, 0, 0), cone, tier % 2 ? dark : green, 8);
    if (snowy) {
      // Snow on the tier's upper part.
      const Vec2 cap[] = {{r * 0.55f, y + h * 0.45f + 0.02f}, {0, y + h + 0.02f}};
      // The cap follows the cone's own slope, since at 45% of the height the radius is 55% of r.
      // The 0.02 lift keeps the two surfaces from flickering, and the facet count must match the
      // tier's.
      AddLathe(m, Mat4(1), cap, kSnow, 8);
    }
    y += h * 0.55f;
    r *= 0.72f;
  }
  return Done(std::move(m), Mesh{}, "conifer");
}

PropMeshes Bush(int variant) {
  Dice d{uint32_t(variant) * 17u + 1};
  Mesh crown;
  for (int i = 0; i < 3; ++i)
    Lump(crown, At(d.Range(-0.6f, 0.6f), 0.5f, d.Range(-0.6f, 0.6f)), d.Range(0.6f, 0.9f), Color{0.9f, 1, 0.9f, 1}, 6);
  return Done(Mesh{}, std::move(crown), "bush");
}

PropMeshes Cactus(int variant) {
  Dice d{uint32_t(variant) * 71u + 9};
  Mesh m;
  const Color green{0.33f, 0.55f, 0.27f, 1};
  float h = d.Range(3.2f, 4.5f);
  const Vec2 stem[] = {{0.32f, 0}, {0.32f, h - 0.3f}, {0.2f, h - 0.05f}, {0, h}};
  AddLathe(m, Mat4(1), stem, green, 8);
  // Even variants get one arm on the +x side, odd ones a second on the -x side.
  for (int arm = 0; arm < 1 + variant % 2; ++arm) {
    float s = arm == 0 ? 1.f : -1.f, y = d.Range(1.4f, 2.2f), up = d.Range(0.9f, 1.5f);
    // The joint runs from 0.2 to 0.8 m off the axis, so one end is sunk in the stem (radius 0.32)
    // and the other in the upright limb.
    AddCylinder(m, At(s * 0.5f, y, 0), 0.17f, 0.6f, green, 8);
    const Vec2 limb[] = {{0.18f, 0}, {0.18f, up}, {0.1f, up + 0.1f}, {0, up + 0.14f}};
    AddLathe(m, At(s * 0.78f, y, 0), limb, green, 8);
  }
  return Done(std::move(m), Mesh{}, "cactus");
}

PropMeshes Palm(int variant) {
  Dice d{uint32_t(variant) * 41u + 5};
  Mesh m, fronds;
  // A leaning, curving trunk in short tapered pieces.
  Vec3 p(0);
  float lean = d.Range(0.08f, 0.18f), r = 0.2f;
  for (int i = 0; i < 7; ++i) {
    // The sideways step grows with i, from none on the first piece, which bends the trunk. Over
    // seven pieces it adds up to 5.25 times lean: 0.42 to 0.95 m at a height of 7 m.
    Vec3 q = p + Vec3(lean * float(i) * 0.25f, 1.0f, 0);
    const Vec2 piece[] = {{r, 0}, {r * 0.93f, glm::length(q - p)}};
    Vec3 dir = glm::normalize(q - p);
    // Turns the piece's y axis onto its direction; glm::rotation needs both vectors at unit
    // length.
    Mat4 at = glm::translate(Mat4(1), p) * glm::mat4_cast(glm::rotation(Vec3(0, 1, 0), dir));
    AddLathe(m, at, piece, i % 2 ? kBark : Color{0.47f, 0.35f, 0.22f, 1}, 6);
    p = q;
    r *= 0.95f;
  }
  for (int f = 0; f < 7; ++f) {
    // The fronds are about 51 degrees apart and the jitter stays within 20, so two neighbours keep
    // at least 31 degrees between them.
    float yaw = 360.f * float(f) / 7 + d.Range(0, 20);
    Mat4 at = glm::translate(Mat4(1), p) * glm::mat4_cast(engine::EulerDegrees(Vec3(25, yaw, 0)));
    const Vec2 frond[] = {{-0.05f, 0}, {0.05f, 0}, {0.45f, 1.4f}, {0.0f, 2.8f}, {-0.45f, 1.4f}};
    // The inner turn lays the upright profile flat, its base at the trunk's top, before the
    // frond's own tilt and yaw apply.
    AddPrism(fronds, at * Place(Vec3(0), Vec3(-90, 0, 0)), frond, 0.04f, Color{0.9f, 1.05f, 0.8f, 1});
  }
  return Done(std::move(m), std::move(fronds), "palm");
}

PropMeshes Rock(int variant, bool snowy) {
  Dice d{uint32_t(variant) * 23u + 11};
  Mesh m;
  const Color grey{0.52f, 0.5f, 0.47f, 1}, dark{0.42f, 0.4f, 0.38f, 1};
  AddRoundedBox(m, Place(Vec3(0, 0.35f, 0), Vec3(d.Range(-10, 10), d.Range(0, 90), d.Range(-10, 10))),
                Vec3(d.Range(0.9f, 1.2f), d.Range(0.6f, 0.8f), d.Range(0.8f, 1.1f)), 0.25f, grey, 1);
  AddRoundedBox(m, Place(Vec3(d.Range(0.3f, 0.5f), 0.2f, d.Range(-0.3f, 0.3f)), Vec3(0, d.Range(0, 90), 15)),
                Vec3(0.55f, 0.4f, 0.5f), 0.12f, dark, 1);
  if (snowy) AddRoundedBox(m, At(0, 0.72f, 0), Vec3(0.75f, 0.1f, 0.7f), 0.05f, kSnow, 1);
  return Done(std::move(m), Mesh{}, "rock");
}

PropMeshes Snowbank(int variant) {
  Dice d{uint32_t(variant) * 13u + 17};
  Mesh m;
  // A long drift, piled by the wind: an uneven oval footprint, a rounded crest set towards the
  // windward side with a steeper lee, two or three heaps along it and a little rippling. The
  // heightfield's edge runs down below the ground, so the drift meets the land on any slope.
  const float halfW = 1.3f, halfL = d.Range(2.5f, 3.5f), peak = d.Range(0.85f, 1.15f);
  // The two phases shift the outline's waves, and lean moves the crest towards -x by lean * halfW,
  // 0.2 to 0.39 m.
  const float wob1 = d.Range(0, 6.283f), wob2 = d.Range(0, 6.283f), lean = d.Range(0.15f, 0.3f);
  struct Heap {
    float x, z, r, h;
  };
  Heap heaps[3];
  // At most three, the size of the array; the height function reads only this many.
  const int heapCount = 2 + variant % 2;
  for (int i = 0; i < heapCount; ++i)
    heaps[i] = {d.Range(-0.5f, 0.5f), d.Range(-halfL * 0.7f, halfL * 0.7f), d.Range(0.7f, 1.2f), d.Range(0.2f, 0.4f)};
  auto height = [&](float x, float z) {
    const float th = std::atan2(z / halfL, x / halfW);
    // Scales the footprint's radius between 0.84 and 1.16. The factors 3 and 5 must stay whole
    // numbers, so that the outline joins up where atan2 jumps from pi to -pi.
    const float edge = 1 + 0.1f * std::sin(3 * th + wob1) + 0.06f * std::sin(5 * th + wob2);
    const float u = x / halfW + lean, v = z / halfL;
    // Steeper on the lee (+x) side: that side's distance counts for more.
    const float r = std::sqrt((u > 0 ? u * u * 1.6f : u * u) + v * v) / edge;
    // The test also keeps pow from a negative base, which would give NaN. The exponent makes a
    // broad top with a steep rim: at r = 0.8 the drift still has 57% of its peak.
    float h = r < 1 ? peak * std::pow(1 - r * r, 0.55f) : 0;
    for (int i = 0; i < heapCount; ++i) {
      const float dx = x - heaps[i].x, dz = z - heaps[i].z;
      // The last factor fades a heap out where the snow is shallow: at h = 0.1 it adds 30% of its
      // height, from a third of a metre up all of it. Outside the footprint h is 0, so no heap
      // stands there alone.
      h += heaps[i].h * std::exp(-(dx * dx + dz * dz) / (heaps[i].r * heaps[i].r)) * std::min(1.f, h * 3);
    }
    // Ripples of at most 2 cm, only on snow deeper than 5 cm, so h stays positive and the skirt
    // flat.
    if (h > 0.05f) h += 0.02f * std::sin(x * 5.1f + z * 2.3f + wob1) * std::sin(z * 3.7f - wob2);
    // Sinks the whole drift, so points outside the footprint lie 0.25 m below the ground.
    return h - 0.25f;
  };
  // Sun-facing tops bright, steep flanks and the skirt a cool blue-grey: it reads as piled snow.
  const Color shade{0.8f, 0.85f, 0.93f, 1};
  auto colour = [&](Vec3 at, Vec3 n) {
    // Slope and height multiply. A normal with y of 0.55 or less gives full shade, 0.95 or more
    // full brightness; low snow keeps at least 0.3 of its brightness.
    const float t = std::clamp((n.y - 0.55f) / 0.4f, 0.f, 1.f) * std::clamp((at.y + 0.35f) / 0.5f, 0.3f, 1.f);
    return Color{shade.r + (kSnow.r - shade.r) * t, shade.g + (kSnow.g - shade.g) * t,
                 shade.b + (kSnow.b - shade.b) * t, 1};
  };
  const float cell = 0.25f;
  // A margin of 0.4 m on each side leaves room for the skirt. The conversion drops the fraction:
  // across, 3.4 / 0.25 = 13.6 becomes 13, plus 1 makes 14.
  AddHeightfield(m, Place(Vec3(0), Vec3(0, d.Range(-10, 10), 0)), int(2 * (halfW + 0.4f) / cell) + 1,
                 int(2 * (halfL + 0.4f) / cell) + 1, cell, height, colour);
  return Done(std::move(m), Mesh{}, "snowbank");
}

PropMeshes Fence(float length) {
  Mesh m;
  // At least two posts, which also keeps the division by posts - 1 from zero. A length of 10 gives
  // five posts 2.5 m apart, 6 gives three at 3 m; the first and last stand at the ends.
  int posts = std::max(2, int(length / 2.5f) + 1);
  for (int i = 0; i < posts; ++i) AddBox(m, At(0, 0.6f, length * float(i) / float(posts - 1)), Vec3(0.12f, 1.2f, 0.12f), kBark);
  for (float y : {0.45f, 0.95f}) AddBox(m, At(0, y, length / 2), Vec3(0.05f, 0.1f, length), kWood);
  return Done(std::move(m), Mesh{}, "fence");
}

PropMeshes Tower(float w, float h, float dp, int variant) {
  Dice d{uint32_t(variant) * 101u + 29};
  const Color walls[] = {{0.72f, 0.7f, 0.64f, 1}, {0.62f, 0.34f, 0.26f, 1}, {0.55f, 0.62f, 0.7f, 1}, {0.82f, 0.78f, 0.68f, 1}};
  // Indexes the four wall colours, so variant must not be negative.
  Color wall = walls[variant % 4];
  Mesh m, lit;
  AddBox(m, At(0, h / 2, 0), Vec3(w, h, dp), wall);
  AddBox(m, At(0, h + 0.4f, 0), Vec3(w + 0.3f, 0.8f, dp + 0.3f), Color{wall.r * 0.8f, wall.g * 0.8f, wall.b * 0.8f, 1});
  // The box on the roof stays inside the outline wherever it lands: offset and half width reach at
  // most 0.4 of the side.
  AddBox(m, At(d.Range(-w / 4, w / 4), h + 1.4f, d.Range(-dp / 4, dp / 4)), Vec3(w * 0.3f, 1.6f, dp * 0.3f), Color{0.45f, 0.46f, 0.48f, 1});
  // A band of windows on every floor of every face, some bays lit.
  const float floorH = 3.6f;
  for (int face = 0; face < 4; ++face) {
    // Odd faces look along x, so they span the depth and stand off by half the width. The extra
    // 0.02 lifts the windows clear of the wall.
    float span = face % 2 ? dp : w, off = (face % 2 ? w : dp) / 2 + 0.02f;
    Mat4 f = Place(Vec3(0), Vec3(0, 90.f * float(face), 0)) * At(0, 0, off);
    // A face narrower than 4 m still gets one bay. A span of 10 gives two bays of 5 m, each with a
    // window 3.9 m wide.
    int bays = std::max(1, int(span / 4));
    // Stops 1.5 m below the roof: a height of 20 gives five rows, at 2.2, 5.8, 9.4, 13 and 16.6.
    for (float y = 2.2f; y < h - 1.5f; y += floorH)
      for (int b = 0; b < bays; ++b) {
        float x = -span / 2 + span * (float(b) + 0.5f) / float(bays);
        bool on = d.Next() < 0.3f;
        // Lit windows go to the second mesh, dark ones stay with the walls. If no draw falls below
        // 0.3, the second mesh is empty and ends up null.
        AddPanel(on ? lit : m, f * At(x, y, 0), Vec2(span / float(bays) * 0.78f, 1.5f), on ? kLit : kDarkGlass);
      }
  }
  return Done(std::move(m), std::move(lit), "tower");
}

PropMeshes Warehouse(float w, float h, float dp, Color wall) {
  Mesh m;
  AddBox(m, At(0, h / 2, 0), Vec3(w, h, dp), wall);
  // A shallow gable roof along z, roller doors and a strip of skylights' frames.
  const Vec2 gable[] = {{-w / 2 - 0.3f, 0}, {w / 2 + 0.3f, 0}, {0, 2.2f}};
  AddPrism(m, At(0, h, 0), gable, dp + 0.6f, Color{0.42f, 0.44f, 0.47f, 1});
  // The doors are w / 2 apart and 4.5 m wide, so they stay clear of each other only if w is above
  // 9; their tops reach 5.1 m.
  for (float x : {-w / 4, w / 4}) {
    AddPanel(m, At(x, 2.6f, dp / 2 + 0.02f), Vec2(4.5f, 5), Color{0.75f, 0.6f, 0.2f, 1});
    for (float y = 0.6f; y < 5; y += 0.5f) AddPanel(m, At(x, y, dp / 2 + 0.03f), Vec2(4.5f, 0.05f), Color{0.5f, 0.4f, 0.15f, 1});
  }
  for (float z = -dp / 2 + 2; z < dp / 2 - 1; z += 4) {
    AddPanel(m, Place(Vec3(w / 2 + 0.02f, h - 1.5f, z), Vec3(0, 90, 0)), Vec2(2.5f, 0.8f), kDarkGlass);
    AddPanel(m, Place(Vec3(-w / 2 - 0.02f, h - 1.5f, z), Vec3(0, -90, 0)), Vec2(2.5f, 0.8f), kDarkGlass);
  }
  return Done(std::move(m), Mesh{}, "warehouse");
}

PropMeshes AdobeHouse(float w, float dp, int variant) {
  Dice d{uint32_t(variant) * 7u + 31};
  const Color clay{0.86f, 0.7f, 0.5f, 1}, clayDark{0.74f, 0.57f, 0.4f, 1};
  Mesh m;
  float h = d.Range(3.2f, 4.2f);
  AddRoundedBox(m, At(0, h / 2, 0), Vec3(w, h, dp), 0.2f, clay, 1);
  AddRoundedBox(m, At(0, h + 0.2f, 0), Vec3(w + 0.1f, 0.4f, dp + 0.1f), 0.1f, clayDark, 1);
  // Odd variants get an upper storey, its foot sunk 0.1 m into the roof slab so that no gap shows.
  if (variant % 2) AddRoundedBox(m, At(w * 0.2f, h + 1.6f, 0), Vec3(w * 0.45f, 2.6f, dp * 0.6f), 0.2f, clay, 1);
  // Beam ends along the front, each starting 5 cm inside the wall and standing out 0.45 m.
  for (float x = -w / 2 + 0.6f; x < w / 2; x += 1.2f) AddBox(m, At(x, h - 0.3f, dp / 2 + 0.2f), Vec3(0.16f, 0.16f, 0.5f), Color{0.45f, 0.3f, 0.18f, 1});
  AddPanel(m, At(-w * 0.2f, 1.1f, dp / 2 + 0.02f), Vec2(1.0f, 2.1f), Color{0.35f, 0.22f, 0.14f, 1});
  AddPanel(m, At(w * 0.22f, 1.8f, dp / 2 + 0.02f), Vec2(0.9f, 0.9f), kDarkGlass);
  return Done(std::move(m), Mesh{}, "adobe");
}

PropMeshes Barn(int variant) {
  Mesh m;
  const Color red = variant % 2 ? Color{0.62f, 0.16f, 0.12f, 1} : Color{0.55f, 0.36f, 0.22f, 1};
  const Color white{0.92f, 0.9f, 0.86f, 1};
  AddBox(m, At(0, 3.5f, 0), Vec3(12, 7, 18), red);
  const Vec2 gable[] = {{-6.6f, 0}, {6.6f, 0}, {0, 4.2f}};
  AddPrism(m, At(0, 7, 0), gable, 19, Color{0.3f, 0.3f, 0.32f, 1});
  AddPanel(m, At(0, 2.5f, 9.02f), Vec2(5, 5), Color{red.r * 0.8f, red.g * 0.8f, red.b * 0.8f, 1});
  // The crossed planks are 6.6 m long, which at 45 degrees spans about 4.7 m each way, within the
  // 5 m door.
  for (float a : {45.f, -45.f}) AddPanel(m, Place(Vec3(0, 2.5f, 9.03f), Vec3(0, 0, a)), Vec2(6.6f, 0.25f), white);
  AddPanel(m, At(0, 5.05f, 9.03f), Vec2(5.2f, 0.25f), white);
  // A cylinder lies along x by default, hence the turn. Centred at 5 with length 10 it reaches
  // from the ground to 10, where the dome starts at the same radius.
  AddCylinder(m, Place(Vec3(9, 5, 4), Vec3(0, 0, 90)), 2.2f, 10, Color{0.7f, 0.72f, 0.74f, 1}, 12);  // a silo
  const Vec2 dome[] = {{2.2f, 0}, {1.5f, 1.1f}, {0, 1.5f}};
  AddLathe(m, At(9, 10, 4), dome, Color{0.55f, 0.56f, 0.58f, 1}, 12);
  return Done(std::move(m), Mesh{}, "barn");
}

PropMeshes TowerCrane(float height) {
  Mesh m;
  const Color yellow{0.95f, 0.75f, 0.1f, 1}, dark{0.2f, 0.2f, 0.2f, 1};
  AddBox(m, At(0, 0.5f, 0), Vec3(4, 1, 4), Color{0.5f, 0.5f, 0.52f, 1});
  // The mast's four legs and its bracing, the jib, the counter-jib with its weight, the cab.
  for (float x : {-0.8f, 0.8f})
    for (float z : {-0.8f, 0.8f}) AddBox(m, At(x, height / 2, z), Vec3(0.18f, height, 0.18f), yellow);
  // The bracing is 0.1 m thick, under kThinPart, while the legs at 0.18 are over it: the thin mesh
  // can drop one and keep the other.
  for (float y = 2; y < height; y += 2.5f) {
    AddBox(m, At(0, y, 0.8f), Vec3(1.6f, 0.1f, 0.1f), yellow);
    AddBox(m, At(0, y, -0.8f), Vec3(1.6f, 0.1f, 0.1f), yellow);
    AddBox(m, At(0.8f, y, 0), Vec3(0.1f, 0.1f, 1.6f), yellow);
    AddBox(m, At(-0.8f, y, 0), Vec3(0.1f, 0.1f, 1.6f), yellow);
  }
  // The jib covers z from -1 to 29 and the counter-jib from -11 to -1, so they meet behind the
  // mast's axis.
  AddBox(m, At(0, height + 0.6f, 14), Vec3(1.2f, 1.2f, 30), yellow);
  AddBox(m, At(0, height + 0.6f, -6), Vec3(1.2f, 1.0f, 10), yellow);
  AddBox(m, At(0, height - 0.4f, -9.5f), Vec3(2.2f, 2.0f, 2.5f), Color{0.6f, 0.6f, 0.62f, 1});
  AddBox(m, At(0, height + 3, 0), Vec3(0.8f, 4, 0.8f), yellow);
  AddBox(m, At(1.2f, height - 0.6f, 1.0f), Vec3(1.6f, 1.8f, 1.8f), Color{0.85f, 0.85f, 0.82f, 1});
  // The cable and hook hang 12 m below the jib whatever the height, so the crane must be taller
  // than that.
  AddBox(m, At(0, height - 6, 22), Vec3(0.05f, 12, 0.05f), dark);  // the hook's cable
  AddBox(m, At(0, height - 12, 22), Vec3(0.4f, 0.5f, 0.4f), dark);
  return Done(std::move(m), Mesh{}, "crane");
}

PropMeshes StorageTank(float r) {
  Mesh m;
  const Color white{0.88f, 0.88f, 0.86f, 1}, band{0.6f, 0.62f, 0.65f, 1};
  const Vec2 body[] = {{r, 0}, {r, 2 * r}, {r * 0.6f, 2 * r + r * 0.25f}, {0, 2 * r + r * 0.32f}};
  AddLathe(m, Mat4(1), body, white, 18);
  for (float y : {0.6f * r, 1.3f * r}) {
    // The ring stands only 0.03 m out, so it must have the body's 18 facets: at r = 5 a flat
    // facet's middle lies about 0.08 m inside its corners, and corners that did not line up would
    // poke through.
    const Vec2 ring[] = {{r + 0.03f, y - 0.1f}, {r + 0.03f, y + 0.1f}};
    AddLathe(m, Mat4(1), ring, band, 18);
  }
  for (float y = 0.4f; y < 2 * r; y += 0.4f) AddBox(m, At(r + 0.15f, y, 0), Vec3(0.05f, 0.04f, 0.5f), band);
  return Done(std::move(m), Mesh{}, "tank");
}

PropMeshes RunOffBarrier(float length) {
  Mesh m;
  const Color concrete{0.62f, 0.62f, 0.6f, 1}, red{0.8f, 0.12f, 0.1f, 1}, white{0.95f, 0.95f, 0.93f, 1};
  const Color post{0.35f, 0.37f, 0.4f, 1};
  // A concrete footing, steel posts, and a board of red and white blocks a driver reads from afar.
  AddBox(m, At(0, 0.15f, 0), Vec3(length, 0.3f, 0.9f), concrete);
  int posts = std::max(2, int(length / 2.5f) + 1);
  // The end posts are set in 0.2 m. Each fills the gap from the footing's top at 0.3 to the
  // board's underside at 0.5.
  for (int i = 0; i < posts; ++i)
    AddBox(m, At(-length / 2 + 0.2f + (length - 0.4f) * float(i) / float(posts - 1), 0.4f, 0), Vec3(0.12f, 0.2f, 0.12f), post);
  // Blocks are about a metre long and stretched to fit exactly: a length of 6.4 gives six of 1.07
  // m. The minimum of two shows both colours on the shortest barrier.
  int blocks = std::max(2, int(std::lround(length)));
  float block = length / float(blocks);
  for (int i = 0; i < blocks; ++i)
    AddBox(m, At(-length / 2 + block * (float(i) + 0.5f), 0.85f, 0), Vec3(block, 0.7f, 0.16f), i % 2 ? white : red);
  return Done(std::move(m), Mesh{}, "run_off_barrier");
}

PropMeshes StreetLamp() {
  Mesh m, head;
  const Color steel{0.35f, 0.37f, 0.4f, 1};
  const Vec2 pole[] = {{0.14f, 0}, {0.1f, 0.6f}, {0.07f, 7.8f}, {0, 7.9f}};
  AddLathe(m, Mat4(1), pole, steel, 8);
  AddBox(m, Place(Vec3(0, 7.75f, 0.9f), Vec3(-8, 0, 0)), Vec3(0.1f, 0.1f, 1.9f), steel);
  AddRoundedBox(m, At(0, 7.8f, 1.8f), Vec3(0.4f, 0.18f, 0.8f), 0.06f, steel, 1);
  // The lit plate hangs 3 cm below the housing, so it shows from underneath.
  AddBox(head, At(0, 7.7f, 1.8f), Vec3(0.3f, 0.04f, 0.6f), kLit);
  return Done(std::move(m), std::move(head), "street_lamp");
}

}  // namespace scenes::art
