// The 15 levels as data and as built scene content: every zone kind, second maps, rain, scenery, and
// nothing in the scene left unset.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/render.h"
#include "game/level/trailer_trigger.h"
#include "scenes/levels/level_data.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/terrain.h"
#include "scenes/play/traffic_map.h"
#include "play_fixture.h"

using leveltest::PlayScene;

TEST(LevelData, TheLevelsTogetherCarryEveryZoneKindSecondMapsAndRain) {
  std::set<std::string> tags, secondThemes;
  int rainy = 0, twoMaps = 0;
  float previousLength = 0;
  for (int n = 1; n <= scenes::kLevelCount; ++n) {
    const auto& l = scenes::Level(n);
    EXPECT_EQ(l.number, n);
    float length = scenes::BuildRoute(l.map1, scenes::MapOrigin(1)).length();
    bool rain = false;
    for (auto& z : l.map1.zones) tags.insert(z.tag), rain |= std::string(z.tag) == "RainTrigger";
    if (!l.map2.corners.empty()) {
      ++twoMaps;
      secondThemes.insert(l.map2.themeName);
      length += scenes::BuildRoute(l.map2, scenes::MapOrigin(2)).length();
      for (auto& z : l.map2.zones) tags.insert(z.tag), rain |= std::string(z.tag) == "RainTrigger";
    }
    rainy += rain;
    EXPECT_GE(length, 500) << "level " << n;
    EXPECT_LE(length, 6000) << "level " << n;
    // Zones lie on the road, clear of the start where the trailer is parked.
    for (auto& z : l.map1.zones) EXPECT_GT(z.at, 80) << "level " << n;
    if (n >= 11) { EXPECT_GT(length, previousLength * 0.7f) << "later levels are not shorter"; }
    previousLength = std::max(previousLength, length);
  }
  for (const char* t : {"PetrolPumptrigger", "RestaurantTrigger", "HotelTrigger", "PoliceCheckingTrigger", "RainTrigger"})
    EXPECT_TRUE(tags.count(t)) << t;
  EXPECT_EQ(secondThemes, (std::set<std::string>{"Theme_snow", "Theme_Desert", "Theme_City", "Theme_Forest"}));
  EXPECT_GE(twoMaps, 4);
  EXPECT_GE(rainy, 3);
  EXPECT_LT(rainy, scenes::kLevelCount);
}

TEST(LevelScene, EveryFieldIsSetAndEveryVisibleThingCanBeDrawn) {
  PlayScene s(12);
  auto* gm = s.gm();
  for (auto* o : {gm->AutoAccelBtn, gm->RemainingtimeObj, gm->NoFuelObj, gm->restaurantObj, gm->HotelObj,
                  gm->policeCheckingObj, gm->loadingMapObj, gm->startEngineBtn, gm->footerObj, gm->ControlsObj,
                  gm->normalMinimap, gm->mirrorImageobj, gm->forestTheme, gm->snowTheme, gm->desertTheme,
                  gm->pausePage, gm->helpObj, gm->allHelpObj, gm->startEngineHelpTxt, gm->prelFObj, gm->rainEffect,
                  gm->wipersObj, gm->myTruck, gm->myTrailer})
    EXPECT_NE(o, nullptr);
  EXPECT_TRUE(gm->OrbitcameraImg && gm->DriverViewImg && gm->timerText && gm->tintBg && gm->myTruckController);
  EXPECT_TRUE(gm->desert_skybox && gm->forset_skybox && gm->cloudy_skybox && gm->snow_skybox && gm->city_skybox &&
              gm->bgTreesMat);
  EXPECT_EQ(gm->playerTrucks.size(), 15u);
  EXPECT_EQ(gm->myTrailers.size(), 15u);
  ASSERT_EQ(gm->myLevels.size(), 15u);
  for (auto* level : gm->myLevels) {
    auto* lm = level->GetComponent<game::LevelManager>();
    ASSERT_NE(lm, nullptr);
    EXPECT_GT(lm->levelTime, 100);
    EXPECT_TRUE(lm->truckSpawnPos && lm->truckSpawnPos2 && lm->trailerSpawnPos && lm->themeToDisable &&
                lm->themeToEnable && lm->RouteMap_1 && lm->RouteMap_2)
        << level->name;
  }
  int renderers = 0, roadPieces = 0;
  s.e.ForEachObject([&](engine::GameObject* o) {
    if (auto* r = o->GetComponent<engine::MeshRenderer>()) {
      ++renderers;
      EXPECT_TRUE(r->mesh && r->material) << o->Path();
    }
    if (o->layer == 15 && o->GetComponent<engine::BoxCollider>()) ++roadPieces;
  });
  EXPECT_GT(renderers, 500);
  EXPECT_GT(roadPieces, 10);
  // Every button is bound to a handler that the scripted runner can name.
  s.e.ForEachObject([&](engine::GameObject* o) {
    if (auto* b = o->GetComponent<engine::Button>()) {
      EXPECT_FALSE(b->handler.empty()) << o->Path();
      EXPECT_TRUE(bool(b->onClick)) << o->Path();
    }
  });
}

TEST(LevelScene, OwnSceneryFromLevelElevenTheTrailerParkedStraightBehindTheTruck) {
  PlayScene s(11);
  auto* lm = s.lm();
  EXPECT_NE(lm->themeToDisable->Find("Scenery"), nullptr);
  engine::Vec3 truck = lm->truckSpawnPos->position(), trailer = lm->trailerSpawnPos->position();
  engine::Vec3 back = -lm->truckSpawnPos->forward();
  engine::Vec3 d = trailer - truck;
  d.y = 0;
  EXPECT_GT(glm::dot(glm::normalize(d), back), 0.999f);
  EXPECT_NEAR(glm::length(d), 11, 0.01);
  EXPECT_NEAR(engine::DeltaAngle(lm->truckSpawnPos->eulerAngles().y, lm->trailerSpawnPos->eulerAngles().y), 0, 0.01);
}

// Cargo that overlaps the trailer's side rails, its front wall or its rear gate at spawn stays wedged
// in them once it is live, and a load past the deck's end is drawn overhanging it.
TEST(LevelScene, EveryKindOfCargoSitsBetweenTheTrailersRailsAndEnds) {
  for (int level : {1, 2, 3, 4, 5, 9, 15}) {
    SCOPED_TRACE(level);
    PlayScene s(level);
    engine::GameObject* trailer = s.gm()->myTrailer;
    ASSERT_NE(trailer, nullptr);
    auto* body = trailer->Find("TrailerBody");
    auto* tt = trailer->GetComponent<game::TrailerTrigger>();
    ASSERT_TRUE(body && tt && !tt->goodsToTransport.empty());
    float inner = 1e9f;
    for (const char* rail : {"RailL", "RailR"}) {
      auto* r = body->Find(rail);
      ASSERT_NE(r, nullptr);
      inner = std::min(inner, std::abs(r->localPosition().x) - r->GetComponent<engine::BoxCollider>()->size.x / 2);
    }
    auto* wall = body->Find("FrontWall");
    auto* gate = body->Find("RearGate");
    ASSERT_TRUE(wall && gate);
    const float front = wall->localPosition().z - wall->GetComponent<engine::BoxCollider>()->size.z / 2;
    const float back = gate->localPosition().z + gate->GetComponent<engine::BoxCollider>()->size.z / 2;
    for (auto* g : tt->goodsToTransport) {
      // Cargo only ever turns about the trailer's length, which keeps its width across.
      float x = body->InverseTransformPoint(g->position()).x;
      float half = g->GetComponent<engine::BoxCollider>()->size.x / 2;
      EXPECT_LT(std::abs(x) + half, inner) << g->name;
      // Along the length: a turned cylinder's length is its box's height.
      const engine::Vec3 size = g->GetComponent<engine::BoxCollider>()->size;
      const float z = body->InverseTransformPoint(g->position()).z;
      const float halfZ = (g->localEulerAngles().x > 45 ? size.y : size.z) / 2;
      EXPECT_LT(z + halfZ, front) << g->name;
      EXPECT_GT(z - halfZ, back) << g->name;
    }
  }
}

// The road is solid under every wheel the line can carry: along the driven route of each map (with the
// lead-in behind the start and the run-out past the end) and round the traffic's ring, at the centre
// and near both edges, the surface stands where its road puts it. A gap at a corner or a piece turned
// the wrong way drops a wheel through.
TEST(LevelScene, EveryRoadIsSolidAlongItsLineAndAcrossItsWidth) {
  struct Line {
    const char* what;
    scenes::Route route;
    float halfWidth, top, before, after;
  };
  auto missing = [](const Line& l) {
    int misses = 0;
    for (float s = -l.before; s <= l.route.length() + l.after; s += 2) {
      float along = std::clamp(s, 0.f, l.route.length());
      engine::Vec3 h = l.route.HeadingAt(along), p = l.route.PointAt(along) + h * (s - along);
      engine::Vec3 right(h.z, 0, -h.x);
      for (float across : {-l.halfWidth + 0.3f, 0.f, l.halfWidth - 0.3f}) {
        // Where the ring crosses the route both are hit; one of them must be this road's surface.
        auto hits = engine::Engine::Current().physics().RaycastAll(p + right * across + engine::Vec3(0, 5, 0),
                                                                    {0, -1, 0}, 10, 1u << scenes::play::kLayerRoad);
        misses += std::none_of(hits.begin(), hits.end(), [&](auto& h) { return std::abs(h.point.y - l.top) < 0.002f; });
      }
    }
    return misses;
  };
  for (int level = 1; level <= scenes::kLevelCount; ++level) {
    SCOPED_TRACE(level);
    PlayScene s(level);
    const auto& spec = scenes::Level(level);
    auto route = scenes::BuildRoute(spec.map1, scenes::MapOrigin(1));
    std::vector<Line> lines = {{"route", route, scenes::kRoadHalfWidth, 0.02f, 38, 28}};
    auto traffic = scenes::play::PlanTraffic(level, route);
    if (traffic.active) lines.push_back({"ring", traffic.ring, 4, 0.015f, 0, 0});
    for (auto& l : lines) EXPECT_EQ(missing(l), 0) << l.what;
    if (spec.map2.corners.empty()) continue;
    s.lm()->themeToDisable->SetActive(false);
    s.lm()->themeToEnable->SetActive(true);
    s.Frames(1);
    EXPECT_EQ(missing({"second map", scenes::BuildRoute(spec.map2, scenes::MapOrigin(2)), scenes::kRoadHalfWidth,
                       0.02f, 38, 28}),
              0);
  }
}

// What stands beside the road stands on the land as it is drawn: the stops' buildings and the depot
// on their levelled pads, the signs, the guard rails' posts and the traffic lights on the verge, and
// no prop on the road, its verge or ditch, or in a cutting's or an embankment's face.
TEST(LevelScene, EverythingPlacedStandsOnTheGroundAsDrawn) {
  for (int level : {1, 3, 5, 13, 14}) {
    SCOPED_TRACE(level);
    PlayScene s(level);
    const auto* ground = scenes::play::Terrain::OfMap(1);
    ASSERT_NE(ground, nullptr);
    int checked = 0, props = 0;
    s.e.ForEachObject([&](engine::GameObject* o) {
      if (!o->activeInHierarchy() && o->name.rfind("Prop", 0) != 0) return;
      const std::string& n = o->name;
      engine::Vec3 p = o->position();
      if (std::abs(p.x) > 5000) return;  // the second map's land is its own
      const bool railPost = n == "Post" && o->parent() && o->parent()->name.rfind("GuardRail", 0) == 0;
      const bool standing = n == "Station" || n == "Depot" || n.rfind("StopSign_", 0) == 0 || railPost ||
                            n.rfind("Pole", 0) == 0 || n.rfind("FarPole", 0) == 0 ||
                            (n == "Look" && o->parent() && o->parent()->name.rfind("Barrier", 0) == 0);
      if (standing) {
        ++checked;
        EXPECT_NEAR(p.y, ground->DrawnHeight(p.x, p.z), 0.05f) << n << " at " << p.x << "," << p.z;
      } else if (n.rfind("Prop", 0) == 0 && o->parent() && o->parent()->name == "Scenery") {
        ++props;
        EXPECT_TRUE(ground->OnNaturalGround(p.x, p.z)) << n << " at " << p.x << "," << p.z;
        EXPECT_LE(p.y, ground->DrawnHeight(p.x, p.z) + 0.01f) << n << " floats";
      }
    });
    EXPECT_GT(checked, 20);
    if (level >= 11) {
      EXPECT_GT(props, 100);
    }
  }
}

// The first picture of a map is of open ground: no cutting walls or drops round the parked rig, its
// lead-in or the first stretch ahead. Where the traffic's ring crosses the route, the ground round the
// junctions and inside the ring is level too (two roads' faces would meet there in pits and ridges).
TEST(LevelScene, TheStartsAndTheJunctionsLieOnOpenLevelGround) {
  for (int level : {1, 8, 13, 14}) {  // each began in a cutting
    SCOPED_TRACE(level);
    PlayScene s(level);
    const auto& spec = scenes::Level(level);
    for (int map : {1, 2}) {
      const auto& mapSpec = map == 1 ? spec.map1 : spec.map2;
      if (mapSpec.corners.empty()) continue;
      SCOPED_TRACE(map);
      const auto* ground = scenes::play::Terrain::OfMap(map);
      ASSERT_NE(ground, nullptr);
      const auto route = scenes::BuildRoute(mapSpec, scenes::MapOrigin(map));
      const engine::Vec3 h = route.HeadingAt(0), right(h.z, 0, -h.x);
      float worst = 0;
      for (float along = -40; along <= 60; along += 5)
        for (float x = -40; x <= 40; x += 4) {
          engine::Vec3 q = route.PointAt(0) + h * along + right * x;
          worst = std::max(worst, std::abs(ground->Height(q.x, q.z)));
        }
      EXPECT_LT(worst, 0.5f) << "metres of cutting or embankment round the start";
      if (map != 1) continue;
      const auto plan = scenes::play::PlanTraffic(level, route);
      if (!plan.active) continue;
      float inside = 0;
      auto check = [&](engine::Vec3 q) { inside = std::max(inside, std::abs(ground->Height(q.x, q.z))); };
      for (float at = plan.crossAt[0]; at <= plan.crossAt[1]; at += 6)
        for (float x = -plan.halfWidth; x <= plan.halfWidth; x += 5) check(route.PointAt(at) + right * x);
      for (float at : plan.crossAt)  // the corners outside the ring
        for (float dx = -40; dx <= 40; dx += 5)
          for (float dz = -40; dz <= 40; dz += 5)
            if (std::hypot(dx, dz) <= 40) check(route.PointAt(at) + right * dx + h * dz);
      EXPECT_LT(inside, 0.5f) << "metres of pit or ridge at the junctions or inside the ring";
    }
  }
}

// Where the land falls away beside the route, a guard rail stands between the road and the drop, and
// it is solid: a ray across the verge at bumper height meets it.
TEST(LevelScene, GuardRailsAlongTheEmbankmentsAreSolid) {
  PlayScene s(13);  // the coast: the road crosses the water on a causeway
  const auto* ground = scenes::play::Terrain::OfMap(1);
  auto route = scenes::BuildRoute(scenes::Level(13).map1, scenes::MapOrigin(1));
  int banks = 0, railed = 0;
  for (float at = 40; at < route.length() - 40; at += 10) {
    engine::Vec3 p = route.PointAt(at), h = route.HeadingAt(at), right(h.z, 0, -h.x);
    for (float side : {-1.f, 1.f}) {
      engine::Vec3 q = p + right * (side * (scenes::kRoadHalfWidth + 6));
      // A clear drop, away from junctions (the ring's road crosses there).
      if (ground->Height(q.x, q.z) > -2.5f || ground->EdgeDistance(q.x, q.z) < 5.5f) continue;
      ++banks;
      engine::RaycastHit hit;
      railed += s.e.physics().Raycast(p + engine::Vec3(0, 0.6f, 0) + right * (side * 4), right * side, &hit, 6,
                                      1u << scenes::play::kLayerProps) &&
                hit.gameObject->name == "Solid";
    }
  }
  EXPECT_GT(banks, 20);
  EXPECT_EQ(railed, banks);
}
