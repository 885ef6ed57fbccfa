/*
 * Turns a name into pixels, either an interface sprite or a grey surface grain. A sprite is built
 * on a Canvas by a run of Paint calls, each laying a distance function's shape in one colour over
 * what is already there, so the order of calls decides what covers what. Icon names are tried as
 * exact matches first and then by the words they contain. Textures skip the Canvas and work out
 * one brightness per pixel from its position, the hash and the tiling noise. Nothing but the fixed
 * list of material names is kept between calls, so the same name gives the same picture again.
 */
#include "frontend/procedural_pictures.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/math.h"

namespace frontend {
namespace {

using engine::Vec2;
using engine::Vec3;

// A picture is painted layer by layer: each layer is a signed distance (negative inside) in picture
// units of 0..1 on both axes, so shapes stay the same at any resolution and edges are smoothed.
using Sdf = std::function<float(Vec2)>;

// The image being painted, starting fully transparent. Shapes are given in units of the image's
// height: y runs 0 to 1 upwards and x runs 0 to aspect, so on a 256 by 144 canvas the right edge
// is at about 1.78. On a square canvas both axes run 0 to 1.
struct Canvas {
  PixelImage img;
  float aspect = 1;  // width / height
  Canvas(int w, int h) {
    img.width = w;
    img.height = h;
    img.rgba.assign(size_t(w * h * 4), 0);
    aspect = float(w) / float(h);
  }
  // Lays one shape over the picture. The function is called once for every pixel, at the pixel's
  // centre, before Paint returns, so a lambda may capture the caller's locals by reference.
  void Paint(const Sdf& d, Vec3 rgb, float alpha = 1) {
    float px = 1.5f / float(img.height);
    for (int y = 0; y < img.height; ++y)
      for (int x = 0; x < img.width; ++x) {
        // y up, x scaled so circles stay round on wide pictures
        Vec2 p((float(x) + 0.5f) / float(img.height), 1 - (float(y) + 0.5f) / float(img.height));
        // The edge fades over 1.5 pixels centred on distance 0: on the outline coverage is 0.5, at
        // px / 2 inside it reaches 1 and at px / 2 outside it is 0. A distance function that
        // returns 1 therefore means "nothing here".
        float cov = engine::Clamp01(0.5f - d(p) / px) * alpha;
        if (cov <= 0) continue;
        uint8_t* o = img.at(x, y);
        float a0 = float(o[3]) / 255.f;
        float a = cov + a0 * (1 - cov);
        for (int k = 0; k < 3; ++k) {
          float c0 = float(o[k]) / 255.f;
          // Source-over blending with straight alpha: colours are weighted by their alpha and
          // divided by the result's. On an empty pixel a0 is 0, so half coverage of white stores
          // full white at alpha 0.5, and edges get no dark fringe from the black the image was
          // cleared to.
          float c = a > 0 ? (rgb[k] * cov + c0 * a0 * (1 - cov)) / a : 0;
          o[k] = uint8_t(std::lround(engine::Clamp01(c) * 255));
        }
        o[3] = uint8_t(std::lround(a * 255));
      }
  }
};

float Circle(Vec2 p, Vec2 c, float r) { return glm::length(p - c) - r; }
// h is the half size with the rounding included: the core shrinks by round and the final
// subtraction grows it back. With h.x = 0.3 and round = 0.05 the side still lies 0.3 from the
// centre. Keep round no larger than the smaller half size.
float Box(Vec2 p, Vec2 c, Vec2 h, float round = 0) {
  Vec2 q = glm::abs(p - c) - h + Vec2(round);
  return glm::length(glm::max(q, Vec2(0))) + std::min(std::max(q.x, q.y), 0.f) - round;
}
// A capsule: p is projected on the line from a to b, held between the ends, and r is half the
// thickness. The ends must differ, as the projection divides by their squared distance.
float Segment(Vec2 p, Vec2 a, Vec2 b, float r) {
  Vec2 pa = p - a, ba = b - a;
  float h = engine::Clamp01(glm::dot(pa, ba) / glm::dot(ba, ba));
  return glm::length(pa - ba * h) - r;
}
// Convex or star polygon by even-odd rule, distance to the nearest edge.
float Polygon(Vec2 p, const std::vector<Vec2>& v) {
  // Squared distances are compared through the loop so that one square root at the end is enough.
  // The corners form a closed loop in either direction, the last joined to the first; there must
  // be at least one, and no two neighbours may coincide, or an edge of zero length is divided by.
  float d = glm::dot(p - v[0], p - v[0]);
  float s = 1;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
    Vec2 e = v[j] - v[i], w = p - v[i];
    Vec2 b = w - e * engine::Clamp01(glm::dot(w, e) / glm::dot(e, e));
    d = std::min(d, glm::dot(b, b));
    // Each edge crossed by a level ray from p flips the sign, so an odd number of crossings ends
    // negative, meaning inside. One comparison includes equality and the other does not, so a
    // corner exactly level with p is not counted for both of its edges.
    bool c1 = p.y >= v[i].y, c2 = p.y < v[j].y, c3 = e.x * w.y > e.y * w.x;
    if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
  }
  return s * std::sqrt(d);
}
// Corners alternate between the outer and inner radius, starting with a tip straight up and going
// counter-clockwise. Five points give ten corners 36 degrees apart, in the order Polygon needs.
std::vector<Vec2> StarPoints(Vec2 c, float outer, float inner, int points = 5) {
  std::vector<Vec2> v;
  for (int i = 0; i < points * 2; ++i) {
    float a = 1.5707963f + float(i) * 3.14159265f / float(points);
    float r = i % 2 ? inner : outer;
    v.push_back(c + r * Vec2(std::cos(a), std::sin(a)));
  }
  return v;
}

const Vec3 kWhite(1), kDark(0.15f, 0.15f, 0.18f), kGold(1, 0.8f, 0.15f), kGoldDark(0.85f, 0.6f, 0.05f);

// Paints the truck from the side, facing right. Wheels come last so that they cover the lower edge
// of the body.
void PaintTruck(Canvas& c, Vec3 body) {
  float w = c.aspect;
  // Horizontal places and half widths are fractions of the picture's width, while the wheels'
  // radii stay in height units and so remain round. The load's right side (0.38 + 0.3) and the
  // cab's left side (0.8 - 0.12) both fall at 0.68, so the two meet without a gap.
  auto X = [&](float f) { return f * w; };
  c.Paint([&](Vec2 p) { return Box(p, {X(0.38f), 0.5f}, {X(0.3f), 0.2f}, 0.03f); }, body * 0.85f);
  c.Paint([&](Vec2 p) { return Box(p, {X(0.8f), 0.45f}, {X(0.12f), 0.15f}, 0.04f); }, body);
  c.Paint([&](Vec2 p) { return Box(p, {X(0.83f), 0.52f}, {X(0.06f), 0.06f}, 0.01f); }, Vec3(0.6f, 0.85f, 1));
  for (float fx : {0.2f, 0.45f, 0.8f}) {
    c.Paint([&](Vec2 p) { return Circle(p, {X(fx), 0.28f}, 0.1f); }, kDark);
    c.Paint([&](Vec2 p) { return Circle(p, {X(fx), 0.28f}, 0.045f); }, Vec3(0.7f));
  }
}

// A ring arc from angle a0 to a1 (radians, counter-clockwise from +x) as a distance.
float Arc(Vec2 p, Vec2 c, float r, float width, float a0, float a1) {
  // width is half the band's thickness. atan2 gives an angle from -pi to pi, which is lifted by
  // whole turns until it is at least a0; a1 may therefore exceed a full turn, but a0 must not be
  // below -pi. For an arc from 2.1 to 7.3, a point at 0.5 becomes 6.78 and lies on it.
  Vec2 d = p - c;
  float a = std::atan2(d.y, d.x);
  while (a < a0) a += 6.2831853f;
  if (a <= a1) return std::fabs(glm::length(d) - r) - width;
  // Beyond the sweep the distance is taken to the nearer end point, which gives the arc round
  // caps.
  Vec2 e0 = c + r * Vec2(std::cos(a0), std::sin(a0)), e1 = c + r * Vec2(std::cos(a1), std::sin(a1));
  return std::min(glm::length(p - e0), glm::length(p - e1)) - width;
}

// The play buttons' icons, by exact name: white shapes the button's colour shows behind.
bool PaintPlayIcon(Canvas& c, const std::string& what) {
  // Coordinates here assume a square canvas. In the shapes below the smaller of two distances
  // joins them, and the larger of one and another's negative cuts the second out of the first.
  const Vec2 m(0.5f, 0.5f);
  const Vec3 glass(0.55f, 0.78f, 1);
  if (what == "mirror") {
    c.Paint([](Vec2 p) { return Segment(p, {0.16f, 0.3f}, {0.36f, 0.44f}, 0.045f); }, kWhite);
    c.Paint([](Vec2 p) { return Box(p, {0.58f, 0.54f}, {0.28f, 0.2f}, 0.08f); }, kWhite);
    c.Paint([](Vec2 p) { return Box(p, {0.58f, 0.54f}, {0.21f, 0.13f}, 0.05f); }, glass);
  } else if (what == "horn") {
    c.Paint([](Vec2 p) {
      return std::min(Box(p, {0.22f, 0.5f}, {0.07f, 0.06f}, 0.02f),
                      Polygon(p, {{0.27f, 0.46f}, {0.62f, 0.3f}, {0.62f, 0.7f}, {0.27f, 0.54f}}));
    }, kWhite);
    // Two sound waves sharing a centre, each spanning 0.8 radians above and below the horn's axis.
    c.Paint([](Vec2 p) { return std::min(Arc(p, {0.6f, 0.5f}, 0.14f, 0.03f, -0.8f, 0.8f), Arc(p, {0.6f, 0.5f}, 0.27f, 0.03f, -0.8f, 0.8f)); }, kWhite);
  } else if (what == "wipers") {
    // The windscreen's outline with a blade across it from its pivot at the bottom.
    std::vector<Vec2> glassOut = {{0.1f, 0.2f}, {0.9f, 0.2f}, {0.8f, 0.78f}, {0.2f, 0.78f}};
    std::vector<Vec2> glassIn = {{0.18f, 0.26f}, {0.82f, 0.26f}, {0.74f, 0.72f}, {0.26f, 0.72f}};
    // The inner outline is cut from the outer one, leaving a frame that the button's colour shows
    // through.
    c.Paint([glassOut, glassIn](Vec2 p) { return std::max(Polygon(p, glassOut), -Polygon(p, glassIn)); }, kWhite);
    c.Paint([](Vec2 p) { return std::min(Segment(p, {0.5f, 0.26f}, {0.3f, 0.66f}, 0.04f), Circle(p, {0.5f, 0.26f}, 0.06f)); }, kWhite);
  } else if (what == "orbit") {
    c.Paint([](Vec2 p) { return Box(p, {0.5f, 0.5f}, {0.12f, 0.08f}, 0.03f); }, kWhite);
    c.Paint([&](Vec2 p) { return Arc(p, m, 0.32f, 0.04f, 0.5f, 5.6f); }, kWhite);
    // The arrowhead sits on the arc's starting end, so its radius and angle must match the 0.32
    // and 0.5 of the arc above.
    Vec2 tip = m + 0.32f * Vec2(std::cos(0.5f), std::sin(0.5f));
    c.Paint([tip](Vec2 p) { return Polygon(p, {tip + Vec2(-0.12f, 0.02f), tip + Vec2(0.07f, 0.1f), tip + Vec2(0.05f, -0.11f)}); }, kWhite);
  } else if (what == "camera") {
    c.Paint([](Vec2 p) { return std::min(Box(p, {0.5f, 0.46f}, {0.32f, 0.2f}, 0.05f), Box(p, {0.36f, 0.7f}, {0.09f, 0.05f}, 0.02f)); }, kWhite);
    c.Paint([](Vec2 p) { return Circle(p, {0.52f, 0.46f}, 0.13f); }, kDark);
    c.Paint([](Vec2 p) { return Circle(p, {0.52f, 0.46f}, 0.08f); }, glass);
  } else if (what == "lights") {
    // The second term is a half plane that cuts away the part of the circle left of x = 0.56,
    // leaving a lamp with a flat back.
    c.Paint([](Vec2 p) { return std::max(Circle(p, {0.62f, 0.5f}, 0.22f), 0.56f - p.x); }, kWhite);
    c.Paint([](Vec2 p) { return Box(p, {0.575f, 0.5f}, {0.02f, 0.21f}); }, kWhite);
    c.Paint([](Vec2 p) {
      // Starts well outside every beam, so the loop can keep the nearest of the four.
      float d = 1;
      for (float y : {0.32f, 0.44f, 0.56f, 0.68f}) d = std::min(d, Segment(p, {0.14f, y - 0.06f}, {0.44f, y}, 0.028f));
      return d;
    }, kWhite);
  } else if (what == "hazard") {
    std::vector<Vec2> outer = {{0.5f, 0.86f}, {0.88f, 0.2f}, {0.12f, 0.2f}};
    std::vector<Vec2> inner = {{0.5f, 0.7f}, {0.75f, 0.28f}, {0.25f, 0.28f}};
    c.Paint([outer, inner](Vec2 p) { return std::max(Polygon(p, outer), -Polygon(p, inner)); }, kWhite);
  } else if (what == "indicator_left" || what == "indicator_right") {
    bool left = what == "indicator_left";
    c.Paint([left](Vec2 p) {
      // The arrow is described pointing left. For the right one the sample point is mirrored
      // rather than the shape, which works because the canvas is one unit wide.
      if (!left) p.x = 1 - p.x;
      return std::min(Polygon(p, {{0.14f, 0.5f}, {0.46f, 0.8f}, {0.46f, 0.2f}}), Box(p, {0.62f, 0.5f}, {0.2f, 0.12f}, 0.02f));
    }, kWhite);
  } else if (what == "cruise") {
    // The sweep is symmetrical about straight up: -0.5 and 3.64 average 1.57, a quarter turn, so
    // the dial's opening is at the bottom.
    c.Paint([&](Vec2 p) { return Arc(p, {0.5f, 0.42f}, 0.32f, 0.05f, -0.5f, 3.64f); }, kWhite);
    c.Paint([](Vec2 p) { return std::min(Segment(p, {0.5f, 0.42f}, {0.68f, 0.62f}, 0.04f), Circle(p, {0.5f, 0.42f}, 0.07f)); }, kWhite);
  } else if (what == "engine") {
    // 7.3 is 1.02 after one full turn, so the ring is open from 1.02 to 2.1, centred near the top
    // where the upright bar passes through.
    c.Paint([&](Vec2 p) { return Arc(p, m, 0.3f, 0.05f, 2.1f, 7.3f); }, kWhite);
    c.Paint([](Vec2 p) { return Segment(p, {0.5f, 0.5f}, {0.5f, 0.86f}, 0.05f); }, kWhite);
  } else if (what == "wheel") {
    // A steering wheel seen from the seat: rim, three spokes and the hub, with a mark at the top.
    c.Paint([&](Vec2 p) { return std::fabs(Circle(p, m, 0.42f)) - 0.055f; }, kWhite);
    c.Paint([&](Vec2 p) {
      return std::min({Segment(p, m, {0.1f, 0.46f}, 0.045f), Segment(p, m, {0.9f, 0.46f}, 0.045f),
                       Segment(p, m, {0.5f, 0.1f}, 0.045f), Circle(p, m, 0.11f)});
    }, kWhite);
    c.Paint([](Vec2 p) { return Box(p, {0.5f, 0.9f}, {0.04f, 0.035f}); }, Vec3(0.98f, 0.67f, 0.1f));
  } else if (what == "gear_up" || what == "gear_down") {
    // A bold chevron, pointing where it shifts.
    float turn = what == "gear_up" ? 1.5707963f : -1.5707963f;
    // The chevron below is drawn with its tip to the left, at x = 0.36. Turning the sample point
    // counter-clockwise turns the shape clockwise, so a quarter turn makes it point up: a point
    // 0.14 above the middle maps to (0.36, 0.5), the tip.
    c.Paint([&, turn](Vec2 p) {
      Vec2 d = p - m;
      float cs = std::cos(turn), sn = std::sin(turn);
      Vec2 q = m + Vec2(cs * d.x - sn * d.y, sn * d.x + cs * d.y);
      return std::min(Segment(q, {0.36f, 0.5f}, {0.62f, 0.78f}, 0.075f), Segment(q, {0.36f, 0.5f}, {0.62f, 0.22f}, 0.075f));
    }, kWhite);
  } else if (what == "throttle" || what == "brake_pedal") {
    // A pedal: a rounded plate with grip ribs; the brake's is wider and lower.
    bool brake = what == "brake_pedal";
    Vec2 half = brake ? Vec2(0.3f, 0.26f) : Vec2(0.2f, 0.36f);
    c.Paint([half](Vec2 p) { return Box(p, {0.5f, 0.5f}, half, 0.07f); }, kWhite);
    c.Paint([half](Vec2 p) {
      float d = 1;
      // Five ribs spaced by 0.36 of the half height, so the outer ones sit at 0.72 of it and stay
      // on the plate for both pedal shapes.
      for (int i = -2; i <= 2; ++i) d = std::min(d, Box(p, {0.5f, 0.5f + float(i) * half.y * 0.36f}, {half.x * 0.7f, 0.018f}));
      return d;
    }, kDark);
  } else if (what == "handbrake") {
    // The parking brake's sign: a P in a ring.
    c.Paint([&](Vec2 p) { return std::fabs(Circle(p, m, 0.38f)) - 0.05f; }, kWhite);
    c.Paint([](Vec2 p) {
      // The bowl of the P is a right-hand half circle; its rounded ends reach back to x = 0.45 and
      // overlap the stem, which extends to 0.48.
      return std::min(Segment(p, {0.43f, 0.3f}, {0.43f, 0.7f}, 0.05f), Arc(p, {0.5f, 0.6f}, 0.1f, 0.05f, -1.5707963f, 1.5707963f));
    }, kWhite);
  } else if (what == "restart") {
    c.Paint([&](Vec2 p) { return Arc(p, m, 0.28f, 0.05f, 1.2f, 6.9f); }, kWhite);
    // As with the orbit arrow, the radius and angle repeat those of the arc's starting end and
    // must change together with them.
    Vec2 tip = m + 0.28f * Vec2(std::cos(1.2f), std::sin(1.2f));
    c.Paint([tip](Vec2 p) { return Polygon(p, {tip + Vec2(0.14f, 0.02f), tip + Vec2(-0.06f, 0.13f), tip + Vec2(-0.06f, -0.11f)}); }, kWhite);
  } else {
    // Nothing has been painted on this path, so the caller can go on with an empty canvas.
    return false;
  }
  return true;
}

// Takes the name without its "icon_" prefix. After the exact names, words are searched for
// anywhere in it and the first branch that matches wins, so the order of the branches matters:
// "playback" gets the play triangle, not the back arrow. "gear_up" is caught as an exact name,
// while plain "gear" comes through to the cog.
void PaintIcon(Canvas& c, const std::string& what) {
  if (PaintPlayIcon(c, what)) return;
  auto has = [&](const char* s) { return what.find(s) != std::string::npos; };
  const Vec2 m(0.5f, 0.5f);
  if (has("pause")) {
    c.Paint([](Vec2 p) { return std::min(Box(p, {0.36f, 0.5f}, {0.07f, 0.25f}, 0.03f), Box(p, {0.64f, 0.5f}, {0.07f, 0.25f}, 0.03f)); }, kWhite);
  } else if (has("play") || has("next") || has("right") || has("resume")) {
    c.Paint([](Vec2 p) { return Polygon(p, {{0.32f, 0.22f}, {0.78f, 0.5f}, {0.32f, 0.78f}}) ; }, kWhite);
  } else if (has("back") || has("left") || has("prev")) {
    c.Paint([](Vec2 p) { return std::min(Polygon(p, {{0.2f, 0.5f}, {0.5f, 0.2f}, {0.5f, 0.8f}}), Box(p, {0.6f, 0.5f}, {0.2f, 0.09f})); }, kWhite);
  } else if (has("close") || has("cross") || has("exit")) {
    c.Paint([](Vec2 p) { return std::min(Segment(p, {0.25f, 0.25f}, {0.75f, 0.75f}, 0.07f), Segment(p, {0.25f, 0.75f}, {0.75f, 0.25f}, 0.07f)); }, kWhite);
  } else if (has("setting") || has("gear")) {
    c.Paint([&](Vec2 p) {
      Vec2 d = p - m;
      float a = std::atan2(d.y, d.x);
      // The sign of cos(8a) changes sixteen times round the circle, giving eight teeth at radius
      // 0.36 with gaps at 0.24. The line below cuts out a hole of radius 0.12.
      float r = 0.3f + 0.06f * (std::cos(a * 8) > 0 ? 1.f : -1.f);
      return std::max(glm::length(d) - r, -(glm::length(d) - 0.12f));
    }, kWhite);
  } else if (has("sound") || has("music") || has("horn")) {
    c.Paint([](Vec2 p) { return std::min(Box(p, {0.3f, 0.5f}, {0.08f, 0.1f}), Polygon(p, {{0.3f, 0.5f}, {0.55f, 0.25f}, {0.55f, 0.75f}})); }, kWhite);
    // A ring centred on the picture, of which the part right of x = 0.62 is kept as the sound
    // wave; elsewhere 1 means no coverage.
    c.Paint([&](Vec2 p) { float d = std::fabs(glm::length(p - Vec2(0.5f, 0.5f)) - 0.25f) - 0.035f; return p.x < 0.62f ? 1.f : d; }, kWhite);
  } else if (has("home")) {
    c.Paint([](Vec2 p) { return std::min(Polygon(p, {{0.2f, 0.5f}, {0.5f, 0.8f}, {0.8f, 0.5f}}), Box(p, {0.5f, 0.36f}, {0.2f, 0.16f})); }, kWhite);
  } else if (has("fuel") || has("petrol")) {
    c.Paint([](Vec2 p) { return std::min(Box(p, {0.42f, 0.48f}, {0.15f, 0.26f}, 0.03f), Segment(p, {0.6f, 0.6f}, {0.72f, 0.35f}, 0.035f)); }, kWhite);
    c.Paint([](Vec2 p) { return Box(p, {0.42f, 0.6f}, {0.09f, 0.07f}); }, kDark);
  } else if (has("mirror") || has("camera") || has("view")) {
    c.Paint([](Vec2 p) { return Box(p, {0.5f, 0.5f}, {0.3f, 0.18f}, 0.08f); }, kWhite);
    c.Paint([](Vec2 p) { return Box(p, {0.5f, 0.5f}, {0.24f, 0.12f}, 0.05f); }, Vec3(0.5f, 0.75f, 1));
  } else if (has("help") || has("info") || has("question")) {
    c.Paint([&](Vec2 p) { return std::fabs(Circle(p, m, 0.32f)) - 0.05f; }, kWhite);
    c.Paint([](Vec2 p) { return std::min(Box(p, {0.5f, 0.5f}, {0.05f, 0.12f}), Circle(p, {0.5f, 0.3f}, 0.05f)); }, kWhite);
  } else if (has("share")) {
    c.Paint([](Vec2 p) { return std::min({Circle(p, {0.3f, 0.5f}, 0.09f), Circle(p, {0.7f, 0.72f}, 0.09f), Circle(p, {0.7f, 0.28f}, 0.09f),
                                          Segment(p, {0.3f, 0.5f}, {0.7f, 0.72f}, 0.03f), Segment(p, {0.3f, 0.5f}, {0.7f, 0.28f}, 0.03f)}); }, kWhite);
  } else if (has("rate") || has("like")) {
    c.Paint([](Vec2 p) { return Polygon(p, StarPoints({0.5f, 0.5f}, 0.38f, 0.16f)); }, kWhite);
  } else if (has("brake")) {
    c.Paint([&](Vec2 p) { return std::fabs(Circle(p, m, 0.3f)) - 0.06f; }, kWhite);
    c.Paint([](Vec2 p) { return Box(p, {0.5f, 0.5f}, {0.14f, 0.05f}); }, kWhite);
  } else if (has("accel") || has("gas") || has("throttle") || has("up")) {
    c.Paint([](Vec2 p) { return Polygon(p, {{0.5f, 0.8f}, {0.8f, 0.35f}, {0.2f, 0.35f}}); }, kWhite);
  } else if (has("down")) {
    c.Paint([](Vec2 p) { return Polygon(p, {{0.5f, 0.2f}, {0.8f, 0.65f}, {0.2f, 0.65f}}); }, kWhite);
  } else if (has("wiper")) {
    c.Paint([](Vec2 p) { return std::min(Segment(p, {0.5f, 0.25f}, {0.25f, 0.7f}, 0.04f), Circle(p, {0.5f, 0.25f}, 0.07f)); }, kWhite);
    c.Paint([&](Vec2 p) { return std::max(std::fabs(Circle(p, {0.5f, 0.25f}, 0.5f)) - 0.04f, 0.3f - p.y); }, kWhite);
  } else if (has("orbit")) {
    // Round the truck: an open ring with an arrowhead at its end, the truck seen from above inside.
    c.Paint([&](Vec2 p) {
      Vec2 d = p - m;
      float ring = std::fabs(glm::length(d) - 0.33f) - 0.045f;
      // The ring is left open between 1.2 and 1.95 radians, near the top, which makes room for the
      // arrowhead painted next.
      return std::atan2(d.y, d.x) > 1.2f && std::atan2(d.y, d.x) < 1.95f ? 1.f : ring;
    }, kWhite);
    c.Paint([](Vec2 p) { return Polygon(p, {{0.58f, 0.92f}, {0.68f, 0.76f}, {0.50f, 0.74f}}); }, kWhite);
    c.Paint([](Vec2 p) { return std::min(Box(p, {0.5f, 0.56f}, {0.07f, 0.09f}, 0.02f), Box(p, {0.5f, 0.38f}, {0.06f, 0.1f}, 0.01f)); }, kWhite);
  } else {
    // An icon we have no picture for: a ring with a dot reads as "button" at any size.
    c.Paint([&](Vec2 p) { return std::fabs(Circle(p, m, 0.34f)) - 0.06f; }, kWhite);
    c.Paint([&](Vec2 p) { return Circle(p, m, 0.12f); }, kWhite);
  }
}

// Takes the whole sprite name, prefix included, and paints from back to front: sky, ground, road,
// truck, then the hint.
void PaintTutorial(Canvas& c, const std::string& what) {
  float w = c.aspect;
  c.Paint([&](Vec2 p) { return Box(p, {w / 2, 0.5f}, {w / 2, 0.5f}, 0.04f); }, Vec3(0.35f, 0.6f, 0.85f));
  c.Paint([&](Vec2 p) { return p.y - 0.4f; }, Vec3(0.3f, 0.55f, 0.25f));
  // The road narrows from 0.8 of the width at the bottom to 0.3 at the horizon, for a look of
  // depth. The horizon's 0.4 is shared with the ground above.
  c.Paint([&](Vec2 p) { return Polygon(p, {{w * 0.35f, 0.4f}, {w * 0.65f, 0.4f}, {w * 0.9f, 0}, {w * 0.1f, 0}}); }, Vec3(0.25f));
  c.Paint([&](Vec2 p) { return Box(p, {w / 2, 0.2f}, {0.015f, 0.06f}); }, kWhite);
  // The truck in the middle of the road, with a hint shape chosen by the picture's name.
  Canvas truck(96, 64);
  PaintTruck(truck, Vec3(0.9f, 0.3f, 0.2f));
  // Rows count from the top here, unlike the shapes' y. On the 256 by 144 canvas the truck's
  // corner lands at (80, 57), which puts its centre just below the horizon.
  int ox = int(float(c.img.width) * 0.5f - 48), oy = int(float(c.img.height) * 0.62f - 32);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) {
      const uint8_t* s = truck.img.at(x, y);
      // Pixels are copied whole, not blended, so those under half alpha are left out to keep the
      // background. The bounds tests cover a canvas smaller than the truck.
      if (s[3] < 128 || ox + x < 0 || oy + y < 0 || ox + x >= c.img.width || oy + y >= c.img.height) continue;
      std::copy(s, s + 4, c.img.at(ox + x, oy + y));
    }
  auto has = [&](const char* s) { return what.find(s) != std::string::npos; };
  Vec3 hint(1, 0.85f, 0.2f);
  // The tests are separate rather than chained, so "steer" gets both the left and the right arrow.
  if (has("left") || has("steer"))
    c.Paint([&](Vec2 p) { return Polygon(p, {{w * 0.12f, 0.75f}, {w * 0.25f, 0.88f}, {w * 0.25f, 0.62f}}); }, hint);
  if (has("right") || has("steer"))
    c.Paint([&](Vec2 p) { return Polygon(p, {{w * 0.88f, 0.75f}, {w * 0.75f, 0.88f}, {w * 0.75f, 0.62f}}); }, hint);
  // With no direction in the name, a single arrow pointing up is drawn above the truck.
  if (!has("left") && !has("right") && !has("steer"))
    c.Paint([&](Vec2 p) { return Polygon(p, {{w * 0.5f, 0.95f}, {w * 0.58f, 0.82f}, {w * 0.42f, 0.82f}}); }, hint);
}

// Mixes a cell's position and a seed into 32 well-spread bits. The arithmetic is unsigned and
// wraps on overflow by definition, and there is no random state, so a cell gets the same value
// each time; the tiling of Noise depends on that.
uint32_t Hash(int x, int y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 374761393u + uint32_t(y) * 668265263u + seed * 2246822519u;
  h = (h ^ (h >> 13)) * 1274126177u;
  return h ^ (h >> 16);
}
// Smooth value noise in 0..1 that tiles over `px` cells across and `py` down (stretched noise for
// brushed or streaked surfaces has few cells one way and many the other).
float Noise(float x, float y, int px, int py, uint32_t seed) {
  // x and y are in cells, so a caller scales 0..1 by the same counts it passes as px and py, which
  // must be positive. At x = 7.9 with px = 8, cells 7 and 8 are mixed and 8 wraps to 0, so the
  // right edge runs on into the left.
  int xi = int(std::floor(x)), yi = int(std::floor(y));
  float fx = x - float(xi), fy = y - float(yi);
  // Adding the period before the second remainder keeps the index in range for negative cells,
  // since % keeps the sign in C++.
  auto v = [&](int a, int b) { return float(Hash(((a % px) + px) % px, ((b % py) + py) % py, seed) & 0xffff) / 65535.f; };
  // Easing flattens the slope at the cell borders, so the cells' grid does not show as creases:
  // 0.25 becomes about 0.16 and 0.5 stays.
  float sx = fx * fx * (3 - 2 * fx), sy = fy * fy * (3 - 2 * fy);
  return engine::Lerp(engine::Lerp(v(xi, yi), v(xi + 1, yi), sx), engine::Lerp(v(xi, yi + 1), v(xi + 1, yi + 1), sx), sy);
}
float Noise(float x, float y, int period, uint32_t seed) { return Noise(x, y, period, period, seed); }

}  // namespace

// Sprite draws nothing unless this accepts the name, so a new picture must be added in both
// places. Searching backwards from position 0 and comparing with 0 is a "starts with" test.
bool ProceduralPictures::KnowsSprite(const std::string& n) {
  return n == "lock" || n == "star" || n == "star_empty" || n == "coin" || n == "truck" || n == "spinner" || n == "ring" ||
         n.rfind("icon_", 0) == 0 ||
         n.rfind("tutorial_", 0) == 0 || n.rfind("truck_", 0) == 0;
}

PixelImage ProceduralPictures::Sprite(const std::string& n) {
  if (!KnowsSprite(n)) return {};
  if (n.rfind("tutorial_", 0) == 0) {
    Canvas c(256, 144);
    PaintTutorial(c, n);
    return c.img;
  }
  if (n == "truck" || n.rfind("truck_", 0) == 0) {
    // Thumbnails: the number after "truck_" picks the body colour, so the garage's trucks differ.
    int k = 0;
    // "truck_" is six characters long, so a plain "truck" or an empty number keeps colour 0; atoi
    // also gives 0 for text that is not a number.
    if (n.size() > 6) k = std::atoi(n.c_str() + 6);
    const Vec3 colours[] = {{0.85f, 0.2f, 0.15f}, {0.2f, 0.45f, 0.85f}, {0.95f, 0.75f, 0.1f}, {0.2f, 0.7f, 0.3f},
                            {0.9f, 0.9f, 0.92f},  {0.5f, 0.25f, 0.7f}, {0.95f, 0.5f, 0.1f}, {0.3f, 0.3f, 0.35f}};
    Canvas c(192, 128);
    // Wraps any number into the eight colours: 11 gives entry 3 and -3 gives entry 5.
    PaintTruck(c, colours[((k % 8) + 8) % 8]);
    return c.img;
  }
  Canvas c(128, 128);
  const Vec2 m(0.5f, 0.5f);
  if (n == "star") {
    // The larger dark star goes down first, and the smaller gold one over it leaves a dark rim.
    c.Paint([](Vec2 p) { return Polygon(p, StarPoints({0.5f, 0.48f}, 0.46f, 0.2f)); }, kGoldDark);
    c.Paint([](Vec2 p) { return Polygon(p, StarPoints({0.5f, 0.48f}, 0.38f, 0.16f)); }, kGold);
  } else if (n == "star_empty") {
    // The outline of the filled star, drawn in the image's colour.
    c.Paint([](Vec2 p) { return std::fabs(Polygon(p, StarPoints({0.5f, 0.48f}, 0.44f, 0.19f))) - 0.03f; }, kWhite);
  } else if (n == "coin") {
    c.Paint([&](Vec2 p) { return Circle(p, m, 0.46f); }, kGoldDark);
    c.Paint([&](Vec2 p) { return Circle(p, m, 0.38f); }, kGold);
    c.Paint([](Vec2 p) { return Polygon(p, StarPoints({0.5f, 0.5f}, 0.22f, 0.1f)); }, kGoldDark);
  } else if (n == "spinner") {
    // Three quarters of a ring with a bright head: turning, it reads as "loading".
    c.Paint([&](Vec2 p) {
      Vec2 d = p - m;
      float a = std::atan2(d.y, d.x);
      float ring = std::fabs(glm::length(d) - 0.36f) - 0.07f;
      // atan2 jumps from pi to -pi at the left, so dropping angles above 1.2 leaves one unbroken
      // arc from there round the bottom to 1.2, about 249 degrees. The head below uses the same
      // angle and radius to sit on its end.
      return a > 1.2f ? 1.f : ring;
    }, kWhite);
    c.Paint([&](Vec2 p) { return Circle(p, m + 0.36f * Vec2(std::cos(1.2f), std::sin(1.2f)), 0.09f); }, kWhite);
  } else if (n == "ring") {
    // A whole thick ring: filled round from the top, it is a countdown dial.
    c.Paint([&](Vec2 p) { return std::fabs(Circle(p, m, 0.38f)) - 0.09f; }, kWhite);
  } else if (n == "lock") {
    // Keeps the upper half of the ring as the shackle. It is cut at y = 0.58, exactly the top of
    // the body (0.36 + 0.22), so the two parts join.
    c.Paint([](Vec2 p) { return std::max(std::fabs(Circle(p, {0.5f, 0.58f}, 0.2f)) - 0.06f, 0.58f - p.y); }, Vec3(0.75f));
    c.Paint([](Vec2 p) { return Box(p, {0.5f, 0.36f}, {0.3f, 0.22f}, 0.05f); }, Vec3(0.95f, 0.75f, 0.2f));
    c.Paint([](Vec2 p) { return std::min(Circle(p, {0.5f, 0.4f}, 0.06f), Box(p, {0.5f, 0.3f}, {0.025f, 0.08f})); }, kDark);
  } else {
    // Skips the five characters of "icon_". Every other name that KnowsSprite accepts must have
    // been handled above, or it would lose its first five letters here, and substr throws on a
    // name shorter than that.
    PaintIcon(c, n.substr(5));
  }
  return c.img;
}

const std::vector<std::string>& ProceduralPictures::MaterialNames() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid.
  static const std::vector<std::string> names = {"asphalt", "grass", "sand", "snow", "concrete", "rock", "metal", "tread"};
  return names;
}

PixelImage ProceduralPictures::Texture(const std::string& name) {
  const int S = 128;
  PixelImage img;
  img.width = img.height = S;
  // Alpha is set here once; the loop writes the three colour bytes alone.
  img.rgba.assign(size_t(S * S * 4), 255);
  // Names are matched by the words in them and the first match wins, so "asphalt_road" gets plain
  // asphalt without the road's lines.
  auto has = [&](const char* s) { return name.find(s) != std::string::npos; };
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float fx = float(x) / S, fy = float(y) / S;
      // The weights add up to 1, so n stays in 0..1, and each scale equals its period, so n tiles.
      // The patterns below set v, a brightness factor in which 1 leaves the surface's colour as it
      // is.
      float n = 0.6f * Noise(fx * 8, fy * 8, 8, 1) + 0.4f * Noise(fx * 32, fy * 32, 32, 2);
      float v;
      if (has("asphalt")) {
        // Asphalt's grain: a dark binder with light chips of aggregate (the road's lines are meshes).
        uint32_t chip = Hash(x, y, 7) & 255;
        // Of the 256 chip values, 247 to 255 are light and 0 to 7 dark, so roughly 3 pixels in 100
        // go each way.
        v = 0.78f + 0.18f * n + (chip > 246 ? 0.5f : chip < 8 ? -0.2f : 0.f);
      } else if (has("concrete")) {
        // Cast slabs 4 m square: speckled, each a shade of its own, with dark joints between them.
        int sx = x / 64, sy = y / 64;
        float slab = float(Hash(sx, sy, 9) & 255) / 255.f;
        uint32_t speck = Hash(x, y, 10) & 255;
        v = 0.9f + 0.12f * n + 0.06f * slab + (speck > 240 ? 0.12f : speck < 10 ? -0.12f : 0.f);
        // Runs after the speckle so that the joints stay an even dark, two pixels wide along the
        // top and left of each slab.
        if (x % 64 < 2 || y % 64 < 2) v = 0.62f;
      } else if (has("metal")) {
        // Brushed sheet: fine streaks along u, a faint seam every 2 m.
        float streak = Noise(fx * 4, fy * 96, 4, 96, 11);
        // Four cells along u against 96 along v make each streak 32 pixels long and little more
        // than one high.
        v = 0.9f + 0.16f * streak + 0.04f * n;
        // A dark row followed by a bright one reads as the lip of a sheet. 32 divides the 128 rows
        // evenly, so the seams stay evenly spaced when the texture repeats.
        if (y % 32 == 0) v = 0.72f;
        if (y % 32 == 1) v = 1.12f;
      } else if (has("sand")) {
        // Wind ripples bent by the noise, over a fine grain.
        float ripple = std::sin(6.2831853f * (fy * 10 + n * 1.6f));
        // Ten whole ripples fit down the image and n tiles, so the ripple joins up at the edges.
        // The sum runs from 0.87 to 1.07.
        v = 0.94f + 0.07f * ripple + 0.06f * float(Hash(x, y, 12) & 255) / 255.f;
      } else if (has("snow")) {
        // Soft drifts with the odd glint of ice.
        uint32_t glint = Hash(x, y, 13) & 255;
        v = 0.92f + 0.1f * n + (glint > 250 ? 0.15f : 0.f);
      } else if (has("rock")) {
        // Blotchy stone with faint strata (soft enough for the grass the mountains' valleys wear).
        float blotch = Noise(fx * 4, fy * 4, 4, 14);
        v = 0.8f + 0.16f * n + 0.12f * blotch + 0.04f * std::sin(6.2831853f * (fy * 6 + n));
      } else if (has("tread")) {
        // A tyre's crown unrolled: u once round the tyre, v across half a metre of it. Blocks between
        // chevron grooves either side of a straight centre groove; the shoulders stay plain rubber.
        float across = std::fabs(fy - 0.5f);
        // Twenty-four grooves go round the tyre. The shift grows with distance from the centre
        // line, equally on both sides, which bends each groove into a V; the first 0.22 of every
        // repeat is groove.
        float chevron = std::fmod(fx * 24 + across * 2.4f, 1.f);
        bool groove = across < 0.03f || (across < 0.4f && chevron < 0.22f);
        // The shoulder test comes first. Between 0.4 and 0.46 from the centre the chevrons have
        // ended but the raised block's brightness goes on, as an unbroken band.
        v = across > 0.46f ? 1.f : groove ? 0.4f : 1.25f + 0.15f * (n - 0.5f);
      } else if (has("road")) {
        // Grey asphalt with a dashed centre line along the texture's v axis and solid edge lines.
        v = 0.75f + 0.25f * n;
        // Each half of the image holds a dash 0.3 long and a gap of 0.2, so the dashes keep their
        // rhythm across repeats.
        bool centre = std::fabs(fx - 0.5f) < 0.02f && std::fmod(fy, 0.5f) < 0.3f;
        bool edge = std::fabs(fx - 0.06f) < 0.015f || std::fabs(fx - 0.94f) < 0.015f;
        // 2.2 halves to 1.1 and is clamped, so the paint is stored as full white.
        if (centre || edge) v = 2.2f;
      } else if (has("checker") || has("finish")) {
        // Squares of 16 pixels, eight each way; the even count keeps the pattern alternating
        // across the image's edges.
        v = ((x / 16 + y / 16) % 2) ? 1.f : 0.15f;
      } else if (has("brick") || has("wall")) {
        int row = y / 16;
        // Odd rows are shifted by half a 32-pixel brick; the mortar test below repeats the same
        // shift so that joints and shades line up.
        int col = (x + (row % 2) * 16) / 32;
        bool mortar = y % 16 < 2 || (x + (row % 2) * 16) % 32 < 2;
        v = mortar ? 1.4f : 0.8f + 0.2f * float(Hash(col, row, 3) & 255) / 255.f;
      } else if (has("wood") || has("plank")) {
        v = 0.75f + 0.25f * std::sin(fx * 60 + n * 6);
      } else if (has("stripe") || has("zebra")) {
        v = (x / 16) % 2 ? 1.f : 0.2f;
      } else if (has("window") || has("building")) {
        bool win = (x % 32) > 6 && (x % 32) < 26 && (y % 32) > 6 && (y % 32) < 22;
        // One bit of the hash per 32-pixel cell makes a whole window either 0.45 or 0.75 bright,
        // set in a wall of 1.
        v = win ? 0.45f + 0.3f * float(Hash(x / 32, y / 32, 5) & 1) : 1.f;
      } else {
        // grass, dirt and anything unnamed: soft noise
        v = 0.55f + 0.45f * n;
      }
      // v = 1 is stored as 127 and anything from 2 up as 255. The same value goes to all three
      // channels, and TextureFor uploads just the first.
      uint8_t c = uint8_t(std::clamp(v * 0.5f, 0.f, 1.f) * 255);  // 0.5 = neutral, so the shader doubles it
      uint8_t* o = img.at(x, y);
      o[0] = o[1] = o[2] = c;
    }
  return img;
}

}  // namespace frontend
