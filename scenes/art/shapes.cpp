#include "scenes/art/shapes.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/gtc/matrix_inverse.hpp>

namespace scenes::art {
namespace {

using engine::Vec4;
constexpr float kTau = 6.2831853f;

// Appends vertices through a part's placement.
struct Emit {
  Mesh& m;
  Mat4 at;
  glm::mat3 normalMat;
  Color c;
  Emit(Mesh& mesh, const Mat4& placement, Color colour)
      : m(mesh), at(placement), normalMat(glm::inverseTranspose(glm::mat3(placement))), c(colour) {
    // Earlier parts made without colours are white.
    if (m.colors.size() < m.vertices.size()) m.colors.resize(m.vertices.size(), Color{});
    if (m.normals.size() < m.vertices.size()) m.normals.resize(m.vertices.size(), Vec3(0, 1, 0));
  }
  uint32_t V(Vec3 p, Vec3 n) {
    m.vertices.push_back(Vec3(at * Vec4(p, 1)));
    Vec3 wn = normalMat * n;
    float l = glm::length(wn);
    m.normals.push_back(l > 1e-9f ? wn / l : Vec3(0, 1, 0));
    m.colors.push_back(c);
    return uint32_t(m.vertices.size() - 1);
  }
  void Tri(uint32_t a, uint32_t b, uint32_t d) { m.indices.insert(m.indices.end(), {a, b, d}); }
  void Quad(uint32_t a, uint32_t b, uint32_t d, uint32_t e) { m.indices.insert(m.indices.end(), {a, b, d, a, d, e}); }
  // A flat polygon (convex, points in order) with one normal.
  void Fan(std::span<const Vec3> pts, Vec3 n) {
    if (pts.size() < 3) return;
    uint32_t first = V(pts[0], n), prev = V(pts[1], n);
    for (size_t i = 2; i < pts.size(); ++i) {
      uint32_t cur = V(pts[i], n);
      Tri(first, prev, cur);
      prev = cur;
    }
  }
};

// +1 when a section's points run counter-clockwise, -1 when clockwise (a section mirrored for the
// other side of the road): the side faces' normals point out either way.
float Turn(std::span<const Vec2> section) {
  float area = 0;
  for (size_t i = 0; i < section.size(); ++i) {
    Vec2 a = section[i], b = section[(i + 1) % section.size()];
    area += a.x * b.y - b.x * a.y;
  }
  return area < 0 ? -1.f : 1.f;
}

// The coordinates of a rounded box's grid along one axis: the flat middle, then the rounding, cut so
// the facets turn by equal angles.
std::vector<float> RoundedCoords(float half, float r, int segments) {
  float inner = half - r;
  std::vector<float> up;  // from the inner bound out to the surface
  for (int j = 0; j <= segments; ++j) up.push_back(inner + r * std::tan(glm::radians(45.f) * float(j) / float(segments)));
  std::vector<float> out;
  for (auto it = up.rbegin(); it != up.rend(); ++it) out.push_back(-*it);
  for (float u : up)
    if (u - out.back() > 1e-5f) out.push_back(u);
  return out;
}

}  // namespace

Mat4 Place(Vec3 position, Vec3 eulerDeg, Vec3 scale) {
  return glm::translate(Mat4(1), position) * glm::mat4_cast(engine::EulerDegrees(eulerDeg)) * glm::scale(Mat4(1), scale);
}

Mat4 Between(Vec3 a, Vec3 b, float rollDeg) {
  Vec3 x = b - a;
  float len = glm::length(x);
  x = len > 1e-6f ? x / len : Vec3(1, 0, 0);
  Vec3 ref = std::abs(x.y) > 0.95f ? Vec3(1, 0, 0) : Vec3(0, 1, 0);
  Vec3 z = glm::normalize(glm::cross(x, ref)), y = glm::cross(z, x);
  Mat4 m(1);
  m[0] = engine::Vec4(x, 0);
  m[1] = engine::Vec4(y, 0);
  m[2] = engine::Vec4(z, 0);
  m[3] = engine::Vec4((a + b) * 0.5f, 1);
  return m * glm::rotate(Mat4(1), glm::radians(rollDeg), Vec3(1, 0, 0));
}

namespace {
thread_local int g_coarse = 0;
int LatheFacets(int segments) { return g_coarse && segments > 4 ? std::max(4, (segments + 1) / 2) : segments; }
}  // namespace

CoarseFacets::CoarseFacets() { ++g_coarse; }
CoarseFacets::~CoarseFacets() { --g_coarse; }

void AddBox(Mesh& m, const Mat4& at, Vec3 size, Color c) {
  Emit e(m, at, c);
  Vec3 h = size * 0.5f;
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.f, 1.f}) {
      Vec3 n(0), u(0), v(0);
      n[axis] = s;
      u[(axis + 1) % 3] = h[(axis + 1) % 3];
      v[(axis + 2) % 3] = h[(axis + 2) % 3];
      Vec3 o = n * h[axis];
      Vec3 pts[4] = {o - u - v, o + u - v, o + u + v, o - u + v};
      if (s < 0) std::swap(pts[1], pts[3]);  // outward winding on both sides
      e.Fan(pts, n);
    }
}

void AddPanel(Mesh& m, const Mat4& at, Vec2 size, Color c) {
  Emit e(m, at, c);
  Vec2 h = size * 0.5f;
  const Vec3 pts[4] = {{-h.x, -h.y, 0}, {h.x, -h.y, 0}, {h.x, h.y, 0}, {-h.x, h.y, 0}};
  e.Fan(pts, Vec3(0, 0, 1));
}

void AddRoundedBox(Mesh& m, const Mat4& at, Vec3 size, float radius, Color c, int segments) {
  if (g_coarse) --segments;
  Vec3 h = size * 0.5f;
  float r = std::min({radius, h.x, h.y, h.z});
  if (r < 1e-4f || segments < 1) {
    AddBox(m, at, size, c);
    return;
  }
  Emit e(m, at, c);
  Vec3 inner = h - Vec3(r);
  std::vector<float> coords[3] = {RoundedCoords(h.x, r, segments), RoundedCoords(h.y, r, segments),
                                  RoundedCoords(h.z, r, segments)};
  // Each face is a grid whose outer cells bend round the edges: a grid point p on the box's face,
  // pulled in to the inner box (q), puts the surface at q + r * normalize(p - q).
  for (int axis = 0; axis < 3; ++axis)
    for (float s : {-1.f, 1.f}) {
      int ua = (axis + 1) % 3, va = (axis + 2) % 3;
      const auto& cu = coords[ua];
      const auto& cv = coords[va];
      uint32_t base = uint32_t(m.vertices.size());
      for (float v : cv)
        for (float u : cu) {
          Vec3 p(0);
          p[axis] = s * h[axis];
          p[ua] = u;
          p[va] = v;
          Vec3 q = glm::clamp(p, -inner, inner);
          Vec3 n = glm::normalize(p - q);
          e.V(q + r * n, n);
        }
      uint32_t nu = uint32_t(cu.size());
      for (uint32_t j = 0; j + 1 < cv.size(); ++j)
        for (uint32_t i = 0; i + 1 < nu; ++i) {
          uint32_t a = base + j * nu + i, b = a + 1, d = a + nu + 1, f = a + nu;
          if (s > 0) e.Quad(a, b, d, f);
          else e.Quad(a, f, d, b);
        }
    }
}

void AddPrism(Mesh& m, const Mat4& at, std::span<const Vec2> section, float depth, Color c) {
  if (section.size() < 3) return;
  Emit e(m, at, c);
  float z = depth * 0.5f;
  std::vector<Vec3> front, back;
  for (Vec2 p : section) front.push_back(Vec3(p, z));
  for (auto it = section.rbegin(); it != section.rend(); ++it) back.push_back(Vec3(*it, -z));
  e.Fan(front, Vec3(0, 0, 1));
  e.Fan(back, Vec3(0, 0, -1));
  const float turn = Turn(section);
  for (size_t i = 0; i < section.size(); ++i) {
    Vec2 a = section[i], b = section[(i + 1) % section.size()];
    Vec2 d = b - a;
    if (glm::length(d) < 1e-6f) continue;
    Vec3 n = glm::normalize(Vec3(d.y, -d.x, 0)) * turn;
    Vec3 pts[4] = {Vec3(a, -z), Vec3(b, -z), Vec3(b, z), Vec3(a, z)};
    e.Fan(pts, n);
  }
}

void AddLathe(Mesh& m, const Mat4& at, std::span<const Vec2> profile, Color c, int segments) {
  if (profile.size() < 2 || segments < 3) return;
  segments = LatheFacets(segments);
  Emit e(m, at, c);
  for (size_t k = 0; k + 1 < profile.size(); ++k) {
    Vec2 a = profile[k], b = profile[k + 1];
    Vec2 d = b - a;
    if (glm::length(d) < 1e-6f) continue;
    Vec2 n2 = glm::normalize(Vec2(d.y, -d.x));  // (radial, up): outward for a profile run bottom to top
    uint32_t base = uint32_t(m.vertices.size());
    for (int i = 0; i <= segments; ++i) {
      float ang = kTau * float(i) / float(segments);
      float cs = std::cos(ang), sn = std::sin(ang);
      Vec3 n(n2.x * cs, n2.y, n2.x * sn);
      e.V(Vec3(a.x * cs, a.y, a.x * sn), n);
      e.V(Vec3(b.x * cs, b.y, b.x * sn), n);
    }
    for (int i = 0; i < segments; ++i) {
      uint32_t p = base + uint32_t(2 * i);
      e.Quad(p, p + 2, p + 3, p + 1);
    }
  }
}

void AddCylinder(Mesh& m, const Mat4& at, float radius, float length, Color c, int segments) {
  float h = length * 0.5f;
  const Vec2 profile[4] = {{0, -h}, {radius, -h}, {radius, h}, {0, h}};
  // A lathe about y, turned so its axis lies along x.
  AddLathe(m, at * glm::rotate(Mat4(1), glm::radians(-90.f), Vec3(0, 0, 1)), profile, c, segments);
}

void AddSweep(Mesh& m, const Mat4& at, std::span<const Vec2> section, std::span<const Vec3> path, Color c,
              bool capped) {
  if (section.size() < 2 || path.size() < 2) return;
  Emit e(m, at, c);
  const size_t n = path.size();
  std::vector<Vec3> right(n), up(n);
  auto dir = [&](size_t a, size_t b) {
    Vec3 d = path[b] - path[a];
    return glm::length(d) > 1e-6f ? glm::normalize(d) : Vec3(0, 0, 1);
  };
  for (size_t i = 0; i < n; ++i) {
    Vec3 t = dir(i > 0 ? i - 1 : 0, std::min(i + 1, n - 1));
    Vec3 rgt = glm::cross(t, Vec3(0, 1, 0));
    rgt = glm::length(rgt) > 1e-4f ? glm::normalize(rgt) : Vec3(1, 0, 0);
    right[i] = -rgt;  // x across to the path's right when looking along it, with y up
    up[i] = glm::normalize(glm::cross(t, right[i]));
    // At a bend the section widens by the mitre, so the sides run parallel to both legs.
    if (i > 0 && i + 1 < n) right[i] /= std::max(0.3f, glm::dot(t, dir(i - 1, i)));
  }
  auto at3 = [&](size_t i, Vec2 s) { return path[i] + right[i] * s.x + up[i] * s.y; };
  const bool closed = section.size() > 2;
  const size_t edges = closed ? section.size() : section.size() - 1;
  const float turn = closed ? Turn(section) : 1.f;
  for (size_t k = 0; k < edges; ++k) {
    Vec2 a = section[k], b = section[(k + 1) % section.size()];
    Vec2 d = b - a;
    if (glm::length(d) < 1e-6f) continue;
    Vec2 n2 = glm::normalize(Vec2(d.y, -d.x)) * turn;
    uint32_t base = uint32_t(m.vertices.size());
    for (size_t i = 0; i < n; ++i) {
      Vec3 nn = right[i] * n2.x + up[i] * n2.y;
      e.V(at3(i, a), nn);
      e.V(at3(i, b), nn);
    }
    for (size_t i = 0; i + 1 < n; ++i) {
      uint32_t p = base + uint32_t(2 * i);
      e.Quad(p, p + 1, p + 3, p + 2);
    }
  }
  if (!capped || !closed) return;
  for (size_t end : {size_t(0), n - 1}) {
    std::vector<Vec3> pts;
    for (Vec2 s : section) pts.push_back(at3(end, s));
    Vec3 t = glm::normalize(path[n - 1] - path[0]);
    e.Fan(pts, end == 0 ? -t : t);
  }
}

void AddHeightfield(Mesh& m, const Mat4& at, int cellsX, int cellsZ, float cell,
                    const std::function<float(float, float)>& height,
                    const std::function<Color(Vec3, Vec3)>& color) {
  if (cellsX < 1 || cellsZ < 1 || cell <= 0) return;
  Emit e(m, at, Color{});
  const float x0 = -0.5f * cell * float(cellsX), z0 = -0.5f * cell * float(cellsZ);
  // Heights once per grid point, not six times.
  std::vector<float> hs(size_t(cellsX + 1) * size_t(cellsZ + 1));
  for (int j = 0; j <= cellsZ; ++j)
    for (int i = 0; i <= cellsX; ++i)
      hs[size_t(j) * size_t(cellsX + 1) + size_t(i)] = height(x0 + cell * float(i), z0 + cell * float(j));
  auto P = [&](int i, int j) {
    return Vec3(x0 + cell * float(i), hs[size_t(j) * size_t(cellsX + 1) + size_t(i)], z0 + cell * float(j));
  };
  auto tri = [&](Vec3 a, Vec3 b, Vec3 d) {
    Vec3 n = glm::cross(d - a, b - a);
    n = glm::length(n) > 1e-9f ? glm::normalize(n) : Vec3(0, 1, 0);
    if (n.y < 0) n = -n;
    e.c = color((a + b + d) / 3.f, n);
    uint32_t ia = e.V(a, n), ib = e.V(b, n), id = e.V(d, n);
    e.Tri(ia, ib, id);
  };
  for (int j = 0; j < cellsZ; ++j)
    for (int i = 0; i < cellsX; ++i) {
      // Alternate the diagonal, so slopes do not all crease the same way.
      if ((i + j) % 2 == 0) {
        tri(P(i, j), P(i + 1, j), P(i + 1, j + 1));
        tri(P(i, j), P(i + 1, j + 1), P(i, j + 1));
      } else {
        tri(P(i, j), P(i + 1, j), P(i, j + 1));
        tri(P(i + 1, j), P(i + 1, j + 1), P(i, j + 1));
      }
    }
}

void AddCoarseHeightfield(Mesh& m, const Mat4& at, int cells, float cell, int step,
                          const std::function<float(float, float)>& height,
                          const std::function<Color(Vec3, Vec3)>& color) {
  if (cells < 1 || step < 1 || cells % step || cell <= 0) return;
  Emit e(m, at, Color{});
  const float x0 = -0.5f * cell * float(cells);
  auto P = [&](int i, int j) {
    const float x = x0 + cell * float(i), z = x0 + cell * float(j);
    return Vec3(x, height(x, z), z);
  };
  auto tri = [&](Vec3 a, Vec3 b, Vec3 d) {
    Vec3 n = glm::cross(d - a, b - a);
    n = glm::length(n) > 1e-9f ? glm::normalize(n) : Vec3(0, 1, 0);
    if (n.y < 0) n = -n;
    e.c = color((a + b + d) / 3.f, n);
    uint32_t ia = e.V(a, n), ib = e.V(b, n), id = e.V(d, n);
    e.Tri(ia, ib, id);
  };
  const int n = cells / step;
  std::vector<Vec3> rim;
  for (int cj = 0; cj < n; ++cj)
    for (int ci = 0; ci < n; ++ci) {
      const int i0 = ci * step, i1 = i0 + step, j0 = cj * step, j1 = j0 + step;
      if (ci > 0 && cj > 0 && ci < n - 1 && cj < n - 1) {
        if ((ci + cj) % 2 == 0) {
          tri(P(i0, j0), P(i1, j0), P(i1, j1));
          tri(P(i0, j0), P(i1, j1), P(i0, j1));
        } else {
          tri(P(i0, j0), P(i1, j0), P(i0, j1));
          tri(P(i1, j0), P(i1, j1), P(i0, j1));
        }
        continue;
      }
      // A cell on the rim: a fan from its centre round its edge, every fine point along the sides
      // that lie on the grid's rim, only the corners along the others (which inner cells share).
      rim.clear();
      const int by = cj == 0 ? 1 : step, right = ci == n - 1 ? 1 : step, top = cj == n - 1 ? 1 : step,
                left = ci == 0 ? 1 : step;
      for (int i = i0; i < i1; i += by) rim.push_back(P(i, j0));
      for (int j = j0; j < j1; j += right) rim.push_back(P(i1, j));
      for (int i = i1; i > i0; i -= top) rim.push_back(P(i, j1));
      for (int j = j1; j > j0; j -= left) rim.push_back(P(i0, j));
      const float cx = x0 + cell * float(i0 + i1) * 0.5f, cz = x0 + cell * float(j0 + j1) * 0.5f;
      const Vec3 hub(cx, height(cx, cz), cz);
      for (size_t k = 0; k < rim.size(); ++k) tri(hub, rim[k], rim[(k + 1) % rim.size()]);
    }
}

void AddWheel(Mesh& m, const Mat4& at, const WheelLook& w, float outward) {
  const float hw = w.width * 0.5f, R = w.radius, shoulder = std::min(0.08f, w.width * 0.2f);
  const float tread = w.lugs > 0 ? 0.014f : 0;  // the lugs stand this far off the carcass
  const float rc = R - tread;
  const int seg = w.lugs > 0 ? std::max(12, w.lugs) : 14;
  // Lathes run about y: turn y onto the axle (x).
  const Mat4 axle = at * glm::rotate(Mat4(1), glm::radians(-90.f), Vec3(0, 0, 1));
  // After the turn a lathe's height runs along +x. The tyre is symmetric; its profile runs -x to +x.
  const Vec2 tyre[6] = {{w.rimRadius, -hw}, {rc - shoulder, -hw}, {rc, -hw + shoulder},
                        {rc, hw - shoulder},  {rc - shoulder, hw}, {w.rimRadius, hw}};
  AddLathe(m, axle, tyre, w.tyre, seg);
  // A profile's normals face the side it turns from; mirrored parts run backwards to keep them out.
  const float o = outward >= 0 ? 1.f : -1.f;
  auto lathe = [&](std::vector<Vec2> profile, Color c) {
    if (o < 0) std::reverse(profile.begin(), profile.end());
    AddLathe(m, axle, profile, c, seg);
  };
  // Tread lugs across the crown, alternately angled.
  for (int i = 0; i < w.lugs; ++i) {
    float ang = 360.f * float(i) / float(w.lugs);
    Mat4 lug = at * glm::rotate(Mat4(1), glm::radians(ang), Vec3(1, 0, 0)) *
               glm::translate(Mat4(1), Vec3(0, rc + tread * 0.5f, 0)) *
               glm::rotate(Mat4(1), glm::radians(i % 2 ? 12.f : -12.f), Vec3(0, 1, 0));
    AddBox(m, lug, Vec3(w.width - 2 * shoulder, tread, kTau * R / float(w.lugs) * 0.4f), w.tyre);
  }
  // The rim: a dish on the outer face, a flat disc on the inner one.
  const float face = hw - 0.015f;
  lathe({{w.rimRadius, o * face}, {w.rimRadius * 0.86f, o * (face - 0.05f)}, {w.rimRadius * 0.42f, o * (face - 0.08f)},
         {0, o * (face - 0.08f)}},
        w.rim);
  lathe({{0, -o * face}, {w.rimRadius, -o * face}}, w.rim);
  // Hub and nuts.
  const float hubR = w.rimRadius * 0.3f;
  AddCylinder(m, at * glm::translate(Mat4(1), Vec3(o * (face - 0.06f), 0, 0)), hubR, 0.08f, w.hub, 10);
  for (int i = 0; i < w.nuts; ++i) {
    float a = kTau * float(i) / float(w.nuts);
    Vec3 p(o * (face - 0.07f), std::cos(a) * hubR * 1.55f, std::sin(a) * hubR * 1.55f);
    AddBox(m, at * glm::translate(Mat4(1), p), Vec3(0.04f, 0.035f, 0.035f), w.hub);
  }
}

void AddCoarseWheel(Mesh& m, const Mat4& at, const WheelLook& w, float outward) {
  // Six facets: a hexagonal tread, the outer face a tyre ring round a rim, the inner face flat black.
  // Its faces are built flat, so it has no centre points and no slivers: 32 triangles. A corner at
  // the bottom, so it stands on the road as the round one does.
  constexpr int kFacets = 6;
  const float hw = w.width * 0.5f, o = outward >= 0 ? 1.f : -1.f;
  auto ring = [&](float x, float r, int i) {
    const float a = kTau * float(i) / float(kFacets);
    return Vec3(x, r * std::cos(a), r * std::sin(a));
  };
  Emit tyre(m, at, w.tyre);
  for (int i = 0; i < kFacets; ++i) {
    const Vec3 a = ring(-hw, w.radius, i), b = ring(-hw, w.radius, i + 1);
    const Vec3 n = glm::normalize(Vec3(0, a.y + b.y, a.z + b.z));
    const Vec3 quad[4] = {a, b, ring(hw, w.radius, i + 1), ring(hw, w.radius, i)};
    tyre.Fan(quad, n);
    const Vec3 face[4] = {ring(o * hw, w.rimRadius, i), ring(o * hw, w.rimRadius, i + 1), ring(o * hw, w.radius, i + 1),
                          ring(o * hw, w.radius, i)};
    tyre.Fan(face, Vec3(o, 0, 0));
  }
  std::vector<Vec3> inner, rim;
  for (int i = 0; i < kFacets; ++i) {
    inner.push_back(ring(-o * hw, w.radius, i));
    rim.push_back(ring(o * hw, w.rimRadius, i));
  }
  tyre.Fan(inner, Vec3(-o, 0, 0));
  Emit(m, at, w.rim).Fan(rim, Vec3(o, 0, 0));
}

engine::MeshPtr WithoutSmallParts(const Mesh& m, float minSize, const char* name) {
  const size_t n = m.vertices.size();
  // The parts: vertices joined by triangles (union-find with path halving).
  std::vector<uint32_t> root(n);
  for (size_t i = 0; i < n; ++i) root[i] = uint32_t(i);
  auto find = [&](uint32_t v) {
    while (root[v] != v) v = root[v] = root[root[v]];
    return v;
  };
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
    if (a >= n || b >= n || c >= n) continue;
    root[find(b)] = find(a);
    root[find(c)] = find(a);
  }
  std::vector<Vec3> lo(n, Vec3(1e30f)), hi(n, Vec3(-1e30f));
  for (size_t i = 0; i < n; ++i) {
    uint32_t r = find(uint32_t(i));
    lo[r] = glm::min(lo[r], m.vertices[i]);
    hi[r] = glm::max(hi[r], m.vertices[i]);
  }
  auto keep = [&](uint32_t v) {
    Vec3 e = hi[find(v)] - lo[find(v)];
    float middle = std::max(std::min(e.x, e.y), std::min(std::max(e.x, e.y), e.z));
    return middle >= minSize;
  };
  Mesh out;
  std::vector<uint32_t> at(n, UINT32_MAX);
  bool dropped = false;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    uint32_t t[3] = {m.indices[i], m.indices[i + 1], m.indices[i + 2]};
    if (t[0] >= n || t[1] >= n || t[2] >= n) continue;
    if (!keep(t[0])) {
      dropped = true;
      continue;
    }
    for (uint32_t v : t) {
      if (at[v] == UINT32_MAX) {
        at[v] = uint32_t(out.vertices.size());
        out.vertices.push_back(m.vertices[v]);
        if (v < m.normals.size()) out.normals.push_back(m.normals[v]);
        if (v < m.colors.size()) out.colors.push_back(m.colors[v]);
      }
      out.indices.push_back(at[v]);
    }
  }
  if (!dropped) return nullptr;
  return Finish(std::move(out), name, m.closed);
}

engine::MeshPtr Finish(Mesh&& m, const char* name, bool closed) {
  auto out = std::make_shared<Mesh>(std::move(m));
  out->name = name;
  out->closed = closed;
  if (out->normals.size() != out->vertices.size()) out->RecalculateNormals();
  // Every triangle turns counter-clockwise seen from the side its normals face (lathes are built the
  // other way round), so normals worked out again from the faces (a crash's dents) still face out
  // and the renderer's back faces are the inside.
  const auto& v = out->vertices;
  const auto& n = out->normals;
  auto& ix = out->indices;
  for (size_t i = 0; i + 2 < ix.size(); i += 3) {
    uint32_t a = ix[i], b = ix[i + 1], c = ix[i + 2];
    if (a >= v.size() || b >= v.size() || c >= v.size()) continue;
    if (glm::dot(glm::cross(v[b] - v[a], v[c] - v[a]), n[a] + n[b] + n[c]) < 0) std::swap(ix[i + 1], ix[i + 2]);
  }
  if (!out->colors.empty()) out->colors.resize(out->vertices.size(), Color{});
  ++out->version;
  return out;
}

}  // namespace scenes::art
