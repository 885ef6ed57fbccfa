// The kit of shape generators: every generator gives a well-formed mesh of the size asked for, with
// normals that face out of closed shapes (merged still meshes drop the faces turned away from their
// normals, so an inward normal makes a face vanish).
#include "scenes/art/shapes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace scenes::art;

struct Bounds {
  Vec3 lo{1e30f}, hi{-1e30f};
};
Bounds BoundsOf(const Mesh& m) {
  Bounds b;
  for (const Vec3& v : m.vertices) {
    b.lo = glm::min(b.lo, v);
    b.hi = glm::max(b.hi, v);
  }
  return b;
}

void ExpectWellFormed(const Mesh& m) {
  ASSERT_FALSE(m.vertices.empty());
  ASSERT_EQ(m.normals.size(), m.vertices.size());
  ASSERT_EQ(m.colors.size(), m.vertices.size());
  ASSERT_EQ(m.indices.size() % 3, 0u);
  for (uint32_t i : m.indices) ASSERT_LT(i, m.vertices.size());
  for (const Vec3& n : m.normals) ASSERT_NEAR(glm::length(n), 1, 1e-3f);
}

struct Case {
  std::string name;
  std::function<void(Mesh&)> build;
  Vec3 size;     // expected extents of the bounding box
  bool convex;   // closed and convex about its centre: every normal faces away from the centre
};

const Vec2 kTriangle[] = {{-1, 0}, {1, 0}, {0, 1.5f}};
const Vec2 kCone[] = {{0, 0}, {1, 0}, {0, 2}};
const Vec2 kSquare[] = {{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

std::vector<Case> Cases() {
  const Color c{0.5f, 0.5f, 0.5f, 1};
  return {
      {"box", [=](Mesh& m) { AddBox(m, Place(Vec3(1, 2, 3)), Vec3(2, 1, 4), c); }, Vec3(2, 1, 4), true},
      {"rounded box", [=](Mesh& m) { AddRoundedBox(m, Mat4(1), Vec3(2, 1, 4), 0.3f, c, 3); }, Vec3(2, 1, 4), true},
      {"chamfered box", [=](Mesh& m) { AddRoundedBox(m, Mat4(1), Vec3(1, 1, 1), 0.2f, c, 1); }, Vec3(1), true},
      {"radius past half the thinnest side", [=](Mesh& m) { AddRoundedBox(m, Mat4(1), Vec3(3, 0.4f, 2), 5, c); },
       Vec3(3, 0.4f, 2), true},
      {"radius 0", [=](Mesh& m) { AddRoundedBox(m, Mat4(1), Vec3(1, 2, 3), 0, c); }, Vec3(1, 2, 3), true},
      {"prism", [=](Mesh& m) { AddPrism(m, Mat4(1), kTriangle, 3, c); }, Vec3(2, 1.5f, 3), true},
      {"cylinder", [=](Mesh& m) { AddCylinder(m, Mat4(1), 0.5f, 2, c, 32); }, Vec3(2, 1, 1), true},
      {"cone", [=](Mesh& m) { AddLathe(m, Mat4(1), kCone, c, 24); }, Vec3(2, 2, 2), true},
      {"turned cylinder", [=](Mesh& m) { AddCylinder(m, Place(Vec3(0), Vec3(0, 90, 0)), 0.5f, 2, c, 32); },
       Vec3(1, 1, 2), true},
      {"sweep", [=](Mesh& m) { AddSweep(m, Mat4(1), kSquare, std::vector<Vec3>{{0, 0, 0}, {0, 0, 5}}, c); },
       Vec3(1, 1, 5), true},
      {"wheel", [](Mesh& m) { AddWheel(m, Mat4(1), WheelLook{}, 1); }, Vec3(0.45f, 1.1f, 1.1f), false},
      // Six-sided, corners at the top and bottom: across the flats fore and aft.
      {"coarse wheel", [](Mesh& m) { AddCoarseWheel(m, Mat4(1), WheelLook{}, 1); },
       Vec3(0.45f, 1.1f, 1.1f * std::cos(glm::radians(30.f))), false},
  };
}

TEST(Shapes, EveryGeneratorMakesAWellFormedMeshOfTheSizeAsked) {
  for (const Case& k : Cases()) {
    SCOPED_TRACE(k.name);
    Mesh m;
    k.build(m);
    ExpectWellFormed(m);
    Bounds b = BoundsOf(m);
    Vec3 size = b.hi - b.lo;
    for (int a = 0; a < 3; ++a) EXPECT_NEAR(size[a], k.size[a], 0.02f) << "axis " << a;
    if (!k.convex) continue;
    Vec3 centre = (b.lo + b.hi) * 0.5f;
    if (k.name == "cone" || k.name == "prism") centre.y = b.lo.y + 0.3f;  // inside, off the base
    for (size_t i = 0; i < m.vertices.size(); ++i)
      ASSERT_GT(glm::dot(m.normals[i], m.vertices[i] - centre), 0) << "vertex " << i;
  }
}

TEST(Shapes, PartsAppendToOneMeshAndKeepTheirColours) {
  Mesh m;
  const Color red{1, 0, 0, 1}, blue{0, 0, 1, 1};
  AddBox(m, Mat4(1), Vec3(1), red);
  size_t first = m.vertices.size();
  AddCylinder(m, Place(Vec3(0, 3, 0)), 0.5f, 1, blue, 8);
  ExpectWellFormed(m);
  for (size_t i = 0; i < m.vertices.size(); ++i) EXPECT_EQ(m.colors[i], i < first ? red : blue) << i;
  // Parts added after uncoloured geometry leave that geometry white.
  Mesh plain = *engine::Mesh::Box(Vec3(1));
  size_t before = plain.vertices.size();
  AddBox(plain, Mat4(1), Vec3(1), red);
  ExpectWellFormed(plain);
  EXPECT_EQ(plain.colors[before - 1], (Color{1, 1, 1, 1}));
}

TEST(Shapes, HeightfieldFollowsItsFunctionAndFacesUp) {
  Mesh m;
  auto h = [](float x, float z) { return std::sin(x * 0.3f) * 2 + z * 0.1f; };
  int coloured = 0;
  AddHeightfield(m, Mat4(1), 6, 4, 2.5f, h, [&](Vec3 p, Vec3 n) {
    ++coloured;
    return n.y > 0.9f ? Color{0, 1, 0, 1} : Color{0.5f, 0.5f, 0.5f, 1};
  });
  ExpectWellFormed(m);
  EXPECT_EQ(m.indices.size(), size_t(6 * 4 * 2 * 3));
  EXPECT_EQ(coloured, 6 * 4 * 2);  // one colour per faceted triangle
  Bounds b = BoundsOf(m);
  EXPECT_NEAR(b.hi.x - b.lo.x, 15, 1e-4f);
  EXPECT_NEAR(b.hi.z - b.lo.z, 10, 1e-4f);
  for (size_t i = 0; i < m.vertices.size(); ++i) {
    EXPECT_NEAR(m.vertices[i].y, h(m.vertices[i].x, m.vertices[i].z), 1e-4f);
    EXPECT_GT(m.normals[i].y, 0);
  }
}

TEST(Shapes, SweepKeepsItsSectionRoundABend) {
  // A strip 0.2 wide round a right-angle bend keeps its width on both legs: the corner is mitred,
  // its inner edge at (0.1, 9.9) and its outer at (-0.1, 10.1).
  const Vec2 section[] = {{0.1f, 0}, {-0.1f, 0}};  // run right to left, so its one face looks up
  std::vector<Vec3> path = {{0, 0, 0}, {0, 0, 10}, {10, 0, 10}};
  Mesh m;
  AddSweep(m, Mat4(1), section, path, Color{}, false);
  ExpectWellFormed(m);
  auto near = [&](Vec3 p) {
    int k = 0;
    for (const Vec3& v : m.vertices) k += glm::distance(v, p) < 1e-4f;
    return k;
  };
  EXPECT_GT(near({0.1f, 0, 9.9f}), 0);
  EXPECT_GT(near({-0.1f, 0, 10.1f}), 0);
  Bounds b = BoundsOf(m);
  EXPECT_NEAR(b.lo.x, -0.1f, 1e-4f);
  EXPECT_NEAR(b.hi.z, 10.1f, 1e-4f);
  for (const Vec3& n : m.normals) EXPECT_NEAR(n.y, 1, 1e-4f);  // a flat strip faces up all along
}

}  // namespace

// The far model keeps the large parts whole, with their colours and normals, and loses the small ones
// (a handle, a thin trim line); a model with nothing small has no far model.
TEST(Shapes, WithoutSmallPartsDropsOnlyTheSmallOnes) {
  Mesh m;
  AddBox(m, Place(Vec3(0, 1, 0)), Vec3(2, 1.4f, 4.5f), Color{1, 0, 0, 1});            // the body
  AddBox(m, Place(Vec3(1.01f, 1, 0)), Vec3(0.02f, 0.03f, 0.14f), Color{0, 1, 0, 1});  // a handle
  AddBox(m, Place(Vec3(1.01f, 1, 1)), Vec3(0.01f, 0.8f, 0.02f), Color{0, 0, 1, 1});   // a door line
  AddRoundedBox(m, Place(Vec3(0, 2, 0)), Vec3(1.8f, 0.2f, 2), 0.05f, Color{1, 1, 0, 1}, 1);  // a roof, thin but wide
  Mesh body;
  AddBox(body, Place(Vec3(0, 1, 0)), Vec3(2, 1.4f, 4.5f), Color{1, 0, 0, 1});
  Mesh roof;
  AddRoundedBox(roof, Place(Vec3(0, 2, 0)), Vec3(1.8f, 0.2f, 2), 0.05f, Color{1, 1, 0, 1}, 1);
  engine::MeshPtr far = WithoutSmallParts(m, 0.15f, "far");
  ASSERT_TRUE(far);
  ExpectWellFormed(*far);
  EXPECT_EQ(far->indices.size(), body.indices.size() + roof.indices.size());
  EXPECT_EQ(far->vertices.size(), body.vertices.size() + roof.vertices.size());
  for (const engine::Color& c : far->colors) EXPECT_GT(c.r, 0.5f) << "a small part's colour is left";
  EXPECT_EQ(WithoutSmallParts(body, 0.15f, "far"), nullptr);
}
