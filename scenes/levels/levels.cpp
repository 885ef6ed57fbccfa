/*
 * Holds the level table and turns a map's few corner points into a line that can be asked for a
 * position or heading at any distance. Level picks the table entry, and BuildRoute rounds its
 * corners, measures the line and fills in the long straights. The resulting Route keeps points and
 * distances in step, with distances strictly rising, and the lookups depend on that. PointAt finds
 * the segment through IndexAt and interpolates within it, while HeadingAt compares two such
 * points. Callers that walk along the line pass a hint so that each search starts where the last
 * one ended.
 */
#include <algorithm>
#include <cmath>

#include "scenes/levels/level_data.h"

namespace scenes {
namespace {

// The table uses these constants instead of literals so that a tag is spelled in one place; a
// misspelt tag would compile but match no trigger test.
constexpr const char* kPetrol = "PetrolPumptrigger";
constexpr const char* kRestaurant = "RestaurantTrigger";
constexpr const char* kHotel = "HotelTrigger";
constexpr const char* kPolice = "PoliceCheckingTrigger";
constexpr const char* kRain = "RainTrigger";

using engine::Vec2;

// Time limits give a careful driver (about 36 km/h on average, every stop served) a third more time
// than the drive takes. Later levels are longer and carry more stops.
const LevelSpec kLevels[kLevelCount] = {
    {1, 155.f,
     {{{0, 0}, {0, 320}, {160, 480}, {160, 650}},
      {{kPetrol, 260}}, "Map1_Forest"},
     {},
     Scenery::Forest, 2},
    {2, 225.f,
     {{{0, 0}, {0, 260}, {220, 420}, {220, 700}, {60, 860}},
      {{kRestaurant, 240}, {kPolice, 560}}, "Map1_Forest"},
     {},
     Scenery::Forest, 2},
    {3, 230.f,
     {{{0, 0}, {0, 420}, {-260, 580}, {-260, 950}},
      {{kRain, 120}, {kPetrol, 380}, {kHotel, 760}}, "Map1_Snow"},
     {},
     Scenery::Snow, 3},
    {4, 335.f,
     {{{0, 0}, {0, 380}, {240, 540}, {240, 700}},
      {{kPolice, 300}}, "Map1_Forest"},
     {{{0, 0}, {0, 300}, {-200, 460}, {-200, 760}},
      {{kRestaurant, 200}, {kPetrol, 480}}, "Theme_snow"},
     Scenery::Forest, 3},
    {5, 310.f,
     {{{0, 0}, {0, 300}, {320, 460}, {320, 820}, {120, 1000}, {120, 1250}},
      {{kPetrol, 220}, {kPolice, 650}, {kHotel, 1050}}, "Map1_Desert"},
     {},
     Scenery::Desert, 3},
    {6, 375.f,
     {{{0, 0}, {0, 400}, {-220, 560}, {-220, 820}},
      {{kRain, 150}, {kHotel, 500}}, "Map1_Forest"},
     {{{0, 0}, {0, 350}, {260, 520}, {260, 900}},
      {{kPetrol, 250}, {kPolice, 650}}, "Theme_Desert"},
     Scenery::Forest, 4},
    {7, 475.f,
     {{{0, 0}, {0, 450}, {300, 650}, {300, 950}},
      {{kRestaurant, 300}, {kPolice, 700}}, "Map1_Desert"},
     {{{0, 0}, {0, 300}, {-250, 480}, {-250, 800}, {0, 980}, {0, 1150}},
      {{kPetrol, 250}, {kHotel, 700}}, "Theme_City"},
     Scenery::Desert, 4},
    {8, 375.f,
     {{{0, 0}, {0, 350}, {250, 500}, {250, 850}, {-50, 1050}, {-50, 1400}, {200, 1600}},
      {{kRain, 100}, {kPetrol, 300}, {kRestaurant, 750}, {kPolice, 1150}}, "Map1_Snow"},
     {},
     Scenery::Snow, 4},
    {9, 455.f,
     {{{0, 0}, {0, 500}, {-300, 700}, {-300, 1050}},
      {{kPetrol, 200}, {kHotel, 600}, {kPolice, 900}}, "Map1_Desert"},
     {{{0, 0}, {0, 400}, {300, 600}, {300, 1000}},
      {{kRain, 150}, {kRestaurant, 550}}, "Theme_Forest"},
     Scenery::Desert, 5},
    {10, 505.f,
     {{{0, 0}, {0, 450}, {280, 640}, {280, 1000}, {0, 1200}},
      {{kRain, 200}, {kPetrol, 450}, {kPolice, 900}}, "Map1_Snow"},
     {{{0, 0}, {0, 500}, {-300, 700}, {-300, 1100}},
      {{kHotel, 350}, {kRestaurant, 800}}, "Theme_City"},
     Scenery::Snow, 5},
    {11, 435.f,
     {{{0, 0}, {0, 400}, {300, 580}, {300, 1000}, {0, 1200}, {0, 1600}, {300, 1800}},
      {{kPolice, 300}, {kPetrol, 700}, {kRestaurant, 1100}, {kHotel, 1450}}, "Map1_City"},
     {},
     Scenery::City, 5},
    {12, 535.f,
     {{{0, 0}, {0, 500}, {350, 720}, {350, 1150}},
      {{kPetrol, 300}, {kRain, 600}, {kHotel, 900}}, "Map1_Farm"},
     {{{0, 0}, {0, 450}, {-300, 650}, {-300, 1100}, {0, 1300}},
      {{kPolice, 300}, {kRestaurant, 800}}, "Theme_Forest"},
     Scenery::Farm, 6},
    {13, 515.f,
     {{{0, 0}, {0, 500}, {-320, 720}, {-320, 1200}, {0, 1420}, {0, 1900}, {300, 2100}, {300, 2400}},
      {{kRain, 150}, {kPetrol, 400}, {kPolice, 900}, {kRestaurant, 1400}, {kHotel, 1900}}, "Map1_Coast"},
     {},
     Scenery::Coast, 6},
    {14, 650.f,
     {{{0, 0}, {0, 600}, {350, 820}, {350, 1300}},
      {{kPetrol, 350}, {kRestaurant, 800}, {kPolice, 1100}}, "Map1_Mountain"},
     {{{0, 0}, {0, 500}, {-350, 720}, {-350, 1200}, {0, 1420}, {0, 1700}},
      {{kRain, 100}, {kHotel, 450}, {kPetrol, 1000}, {kPolice, 1400}}, "Theme_snow"},
     Scenery::Mountain, 6},
    {15, 800.f,
     {{{0, 0}, {0, 600}, {380, 840}, {380, 1400}, {0, 1640}, {0, 2000}},
      {{kPolice, 300}, {kPetrol, 700}, {kHotel, 1200}, {kRain, 1500}}, "Map1_Industrial"},
     {{{0, 0}, {0, 550}, {350, 770}, {350, 1300}, {0, 1520}, {0, 1900}},
      {{kRestaurant, 350}, {kPetrol, 900}, {kPolice, 1400}}, "Theme_City"},
     Scenery::Industrial, 7},
};

}  // namespace

// Out-of-range numbers are clamped, not rejected: 0 gives level 1 and 20 gives level 15. The
// reference points into the constant table, so it stays valid for the whole run.
const LevelSpec& Level(int number) {
  if (number < 1) number = 1;
  if (number > kLevelCount) number = kLevelCount;
  return kLevels[number - 1];
}

// Any index other than 2 is treated as map 1 and gives the world origin.
engine::Vec3 MapOrigin(int mapIndex) { return mapIndex == 2 ? engine::Vec3(kMap2OffsetX, 0, 0) : engine::Vec3(0); }

// Works in two passes: first the corners are rounded into r, then the gaps are filled into dense.
// Fewer than two corners give an empty route, which is how a level without a second map comes out.
// Neighbouring corners must differ, since a leg of zero length has no direction to normalize.
Route BuildRoute(const MapSpec& map, engine::Vec3 origin) {
  Route r;
  const auto& c = map.corners;
  if (c.size() < 2) return r;
  // Appends a point with its running distance. Points closer than 1 cm to the last are dropped,
  // which keeps the distances strictly rising. A corner's y is the world's z.
  auto add = [&](Vec2 p) {
    engine::Vec3 w = origin + engine::Vec3(p.x, 0, p.y);
    if (!r.points.empty()) {
      float d = glm::length(w - r.points.back());
      if (d < 0.01f) return;
      r.distance.push_back(r.distance.back() + d);
    } else {
      r.distance.push_back(0);
    }
    r.points.push_back(w);
  };
  add(c[0]);
  for (size_t i = 1; i + 1 < c.size(); ++i) {
    Vec2 a = c[i - 1], b = c[i], n = c[i + 1];
    Vec2 in = glm::normalize(b - a), out = glm::normalize(n - b);
    // Rounding can push the dot product of two unit vectors just past 1, where acos returns NaN,
    // hence the clamp.
    float turn = std::acos(std::fmax(-1.f, std::fmin(1.f, glm::dot(in, out))));
    // Round the corner with an arc tangent to both legs, no longer than either leg allows.
    float cut = kCornerRadius * std::tan(turn / 2);
    // At level 1's corner (0, 320) the turn is 45 degrees, so cut is 32 * tan(22.5°), about 13.3
    // m, and the curve starts near (0, 306.7). The cap of 45% of the shorter leg means that two
    // corners sharing a leg use at most 90% of it and their curves cannot overlap.
    cut = std::fmin(cut, 0.45f * std::fmin(glm::length(b - a), glm::length(n - b)));
    Vec2 p0 = b - in * cut, p1 = b + out * cut;
    const int steps = 12;
    // Both ends are included, so the curve starts exactly at p0 and finishes exactly at p1. On a
    // straight corner all 13 points coincide and add keeps one.
    for (int k = 0; k <= steps; ++k) {
      float t = float(k) / steps;
      // Quadratic Bezier through the corner: close to an arc for these turns.
      Vec2 q = (1 - t) * (1 - t) * p0 + 2 * (1 - t) * t * b + t * t * p1;
      add(q);
    }
  }
  add(c.back());
  // Densify straights so followers can look ahead by distance.
  Route dense;
  for (size_t i = 0; i < r.points.size(); ++i) {
    if (i > 0) {
      engine::Vec3 a = r.points[i - 1], b = r.points[i];
      float len = glm::length(b - a);
      // The 306.7 m straight above gives 61 pieces of about 5.03 m. A segment under 10 m gives at
      // most one piece and is left whole, so no gap in the finished line reaches 10 m.
      int pieces = int(len / 5.f);
      for (int k = 1; k < pieces; ++k) {
        float t = float(k) / pieces;
        dense.points.push_back(a + (b - a) * t);
        // Distances are interpolated from the first pass instead of being summed again, so the
        // total length does not drift.
        dense.distance.push_back(r.distance[i - 1] + len * t);
      }
    }
    dense.points.push_back(r.points[i]);
    dense.distance.push_back(r.distance[i]);
  }
  return dense;
}

// Needs at least two points, which PointAt ensures by handling both ends itself. The hint is used
// only if the point before it lies short of s, as the answer then cannot be earlier; otherwise the
// whole line is searched.
size_t Route::IndexAt(float s, size_t& hint) const {
  const size_t n = distance.size();
  size_t i;
  if (hint >= 1 && hint < n && distance[hint - 1] < s) {
    // Forward from the hint a few steps, then by halves over the rest: what lower_bound finds.
    i = hint;
    for (int k = 0; k < 4 && i < n && distance[i] < s; ++k) ++i;
    if (i < n && distance[i] < s) i = size_t(std::lower_bound(distance.begin() + ptrdiff_t(i), distance.end(), s) - distance.begin());
  } else {
    // Binary search: routes are densified to a point every few metres and the autopilot and
    // scenery ask for points many times a frame.
    i = size_t(std::lower_bound(distance.begin() + 1, distance.end(), s) - distance.begin());
  }
  if (i >= n) i = n - 1;
  hint = i;
  return i;
}

// Only 0 < s < length() reaches the search, so i - 1 is always a valid index. The hint is left
// untouched when s falls on or beyond an end.
engine::Vec3 Route::PointAt(float s, size_t& hint) const {
  if (points.empty()) return engine::Vec3(0);
  if (s <= 0) return points.front();
  if (s >= length()) return points.back();
  size_t i = IndexAt(s, hint);
  float seg = distance[i] - distance[i - 1];
  float t = seg > 0 ? (s - distance[i - 1]) / seg : 0;
  return points[i - 1] + (points[i] - points[i - 1]) * t;
}

// A hint of 0 fails IndexAt's test and forces a full search.
engine::Vec3 Route::PointAt(float s) const {
  size_t hint = 0;
  return PointAt(s, hint);
}

// The heading is the direction from a to a point 1 m further on. Near the end a is held 1 m back:
// on a 300 m line, s = 300 compares 299 with 300. Without that both points would be the last one
// and there would be no direction. The +z fallback covers routes with fewer than two points and
// steps too short to normalize.
engine::Vec3 Route::HeadingAt(float s, size_t& hint) const {
  if (points.size() < 2) return engine::Vec3(0, 0, 1);
  float a = std::fmax(0.f, std::fmin(s, length() - 1.f));
  engine::Vec3 from = PointAt(a, hint);
  engine::Vec3 d = PointAt(a + 1.f, hint) - from;
  float l = glm::length(d);
  return l > 1e-4f ? d / l : engine::Vec3(0, 0, 1);
}

engine::Vec3 Route::HeadingAt(float s) const {
  size_t hint = 0;
  return HeadingAt(s, hint);
}

}  // namespace scenes
