// The garage's trucks as models: each recognisable and distinct, its wheels where the physics rolls
// them, and the garage showing the very model that is driven.
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "engine/engine.h"
#include "engine/render.h"
#include "kit/vehicle_lamps.h"
#include "scenes/play/play_parts.h"
#include "scenes/showroom_truck.h"

namespace {

using namespace scenes;
using engine::Vec3;

struct Bounds {
  Vec3 lo{1e30f}, hi{-1e30f};
};
Bounds BoundsOf(const engine::Mesh& m) {
  Bounds b;
  for (const Vec3& v : m.vertices) {
    b.lo = glm::min(b.lo, v);
    b.hi = glm::max(b.hi, v);
  }
  return b;
}

engine::MeshPtr MeshOf(engine::GameObject* parent, const char* path) {
  auto* o = parent->Find(path);
  if (!o) return nullptr;
  auto* r = o->GetComponent<engine::MeshRenderer>();
  return r ? r->mesh : nullptr;
}

TEST(TruckModels, FifteenDistinctTrucksInThreeCabStyles) {
  engine::Engine e;
  std::map<art::CabStyle, int> styles;
  std::set<std::pair<size_t, size_t>> shapes;  // vertex count and the body's colour count, per truck
  for (int i = 0; i < play::kTruckCount; ++i) {
    SCOPED_TRACE(play::Truck(i).name);
    ++styles[play::Truck(i).look.cab];
    auto* holder = e.CreateObject("Holder");
    auto* ext = play::BuildTruckExterior(holder, i);
    auto body = MeshOf(ext, "Body");
    ASSERT_TRUE(body);
    std::set<std::tuple<float, float, float>> colours;
    for (auto& c : body->colors) colours.insert({c.r, c.g, c.b});
    EXPECT_GE(colours.size(), 8u) << "paint, trim, glass, tyres: a livery, not one colour";
    // Distinct by shape or by livery: no two trucks the same.
    bool painted = false;
    for (auto& c : body->colors) painted = painted || c == play::Truck(i).paint;
    EXPECT_TRUE(painted) << "the truck wears its own paint";
    EXPECT_TRUE(shapes.insert({body->vertices.size(), colours.size() * 1000 + size_t(play::Truck(i).paint.r * 999)}).second);
    for (const char* lamp : {"HeadLamps", "TailLamps", "IndicatorsLeft", "IndicatorsRight"})
      EXPECT_TRUE(MeshOf(ext, lamp) && !MeshOf(ext, lamp)->vertices.empty()) << lamp;
  }
  EXPECT_EQ(styles.size(), 3u);
  for (auto& [style, count] : styles) EXPECT_GE(count, 3) << int(style);
}

TEST(TruckModels, WheelsSitOnTheAxlesTheyRollOn) {
  engine::Engine e;
  auto* holder = e.CreateObject("Holder");
  std::vector<engine::GameObject*> wheels;
  auto* ext = play::BuildTruckExterior(holder, 3, &wheels);
  ASSERT_EQ(wheels.size(), 6u);
  Bounds body = BoundsOf(*MeshOf(ext, "Body"));
  for (auto* w : wheels) {
    SCOPED_TRACE(w->name);
    Bounds b = BoundsOf(*w->GetComponent<engine::MeshRenderer>()->mesh);
    // Centred on its own axle, as the wheel colliders pose it, with the physics' 0.55 m radius.
    Vec3 centre = (b.lo + b.hi) * 0.5f;
    EXPECT_NEAR(centre.y, 0, 0.01f);
    EXPECT_NEAR(centre.z, 0, 0.01f);
    EXPECT_NEAR(b.hi.y, 0.55f, 0.01f);
    // The tyre's tread stands at the body's side, not inside the frame or far out of it.
    float outer = std::abs(w->localPosition().x) + (b.hi.x - b.lo.x) / 2;
    EXPECT_NEAR(outer, 1.1f + 0.225f, 0.05f);
    EXPECT_GT(w->localPosition().y - 0.55f, body.lo.y - 1.0f);
  }
  // Nothing of the body hangs below the tyres' contact patch.
  EXPECT_GT(body.lo.y, -0.7f - 0.55f);
}

TEST(TruckModels, TheGarageShowsTheTruckThatIsDriven) {
  engine::Engine e;
  auto templates = play::RegisterTruckTemplates(e);
  auto* shelf = e.CreateObject("Shelf");
  for (int i : {0, 7, 14}) {
    SCOPED_TRACE(i);
    auto* shown = MakeShowroomTruck(shelf, i, Vec3(0, 1, 0));
    auto* driven = e.Instantiate(*templates[size_t(i)], Vec3(0), engine::kIdentity);
    ASSERT_TRUE(driven);
    for (const char* part : {"ExteriorModel/Body", "ExteriorModel/HeadLamps", "ExteriorModel/WheelModels/WheelFLModel"})
      EXPECT_EQ(MeshOf(shown, part), MeshOf(driven, part)) << part;
    // Standing on the floor 1 m below the showroom's spot.
    auto* model = shown->Find("ExteriorModel");
    EXPECT_NEAR(model->localPosition().y - 1.25f, -1.f, 1e-4f);
  }
}

}  // namespace
