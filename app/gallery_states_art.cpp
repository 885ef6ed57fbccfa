// The gallery's pictures of the game's models and worlds: every garage truck on the showroom's
// turntable, every level's trailer with its load, each world's theme, every stop's landmark, the
// traffic's models in a row.
#include <cctype>
#include <cstdio>
#include <string>

#include "app/gallery.h"
#include "engine/engine.h"
#include "game/garage/car_selection_handler.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "game/garage/turntable.h"
#include "game/level/game_manager.h"
#include "game/level/trailer_trigger.h"
#include "game/road/moving_ai_car.h"
#include "kit/drive_controller.h"
#include "scenes/levels/level_data.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"
#include "scenes/play/terrain.h"
#include "scenes/play/traffic_map.h"
#include "scenes/traffic_vehicles.h"

namespace app::gallery {
namespace {

// The showroom on truck `index`, the turntable stopped with the truck's front quarter to the camera.
Stage& Showroom(Stage& s, int index) {
  s.Scene("0_Upgrade");
  for (int i = 0; i < index; ++i) s.Press("CarSelectionHandler.NextBtnClicked");
  // The page's buttons scale in one after another until 1.7 s: wait for the last of them.
  return s.Wait(1.8).Do([](engine::Engine& e) {
    if (auto* table = e.FindObject("Turntable")) {
      table->GetComponent<game::Turntable>()->degreesPerSecond = 0;
      table->SetEulerAngles({0, 215, 0});
    }
  });
}

// A camera of the gallery's own over the scene (it outranks the game's), the interface hidden.
void LookFrom(engine::Engine& e, engine::Vec3 from, engine::Vec3 at, float fov = 40) {
  auto* cam = e.CreateObject("GalleryCamera");
  cam->tag = "MainCamera";
  cam->SetPosition(from);
  cam->LookAt(at);
  auto* c = cam->AddComponent<engine::Camera>();
  c->depth = 100;
  c->fieldOfView = fov;
  // Like the player's cameras: the route drawn for the minimap is not on the road.
  c->cullingMask = ~(1u << scenes::play::kLayerMinimap);
  e.ForEachObject([](engine::GameObject* o) {
    if (o->GetComponent<engine::Canvas>()) o->SetActive(false);
  });
}

// Level `level`'s trailer where it is parked, from its rear quarter.
Stage& Trailer(Stage& s, int level) {
  return s.Play(level).Do([](engine::Engine& e) {
    auto* t = game::GameManager::instance->myTrailer;
    engine::Vec3 p = t->position(), fwd = t->forward(), right = t->right();
    LookFrom(e, p - fwd * 9.f + right * 9.f + engine::Vec3(0, 4.5f, 0), p - fwd * 2.5f + engine::Vec3(0, 1.6f, 0));
  });
}

// The low-loader of level 9 coupled to a garage truck and at a stop, from the rig's rear quarter: the
// gooseneck over the truck, the machine chained down in the well, the bucket on the bogie.
Stage& LowLoaderCoupled(Stage& s, int truck) {
  return s.Play(9, truck).Couple().Wait(2).Do([](engine::Engine& e) {
    auto* t = game::TrailerTrigger::_instance->truckTrailer;
    engine::Vec3 p = t->position(), fwd = t->forward(), right = t->right();
    LookFrom(e, p - fwd * 11.f - right * 10.f + engine::Vec3(0, 4.f, 0), p + fwd * 1.5f + engine::Vec3(0, 1.8f, 0), 48);
  });
}

// The eleven traffic models side by side on level 11's ground, held still, from their front quarter.
Stage& TrafficRow(Stage& s, bool braking) {
  return s.Play(11).Do([braking](engine::Engine& e) {
    auto* truck = game::GameManager::instance->myTruck;
    engine::Vec3 base = truck->position() + truck->right() * 40.f + truck->forward() * 30.f;
    base.y = 0;
    for (int n = 1; n <= scenes::kTrafficModelCount; ++n) {
      auto* prefab = e.resources().Load("Prefabs/AI_Moving_Vehicle" + std::to_string(n));
      auto* car = e.Instantiate(*prefab, base + truck->right() * (float(n - 6) * 4.5f), truck->rotation());
      for (auto* rb : car->GetComponentsInChildren<engine::Rigidbody>()) rb->isKinematic = true;
      for (auto* ai : car->GetComponentsInChildren<game::MovingAICar>()) {
        ai->SetEnabled(false);
        for (auto* l : ai->Brakelights) l->SetEnabled(braking);
      }
    }
    // From ahead of the row, or from behind it to see the brake lamps.
    float side = braking ? -1.f : 1.f;
    LookFrom(e, base + truck->forward() * (side * 30.f) + truck->right() * 4.f + engine::Vec3(0, 9, 0),
             base + engine::Vec3(0, 1, 0), 52);
  });
}

// A level's world from above and behind the truck at its start, looking down the road.
Stage& Theme(Stage& s, int level) {
  return s.Play(level).Do([](engine::Engine& e) {
    auto* t = game::GameManager::instance->myTruck;
    engine::Vec3 p = t->position(), fwd = t->forward();
    fwd.y = 0;
    fwd = glm::normalize(fwd);
    LookFrom(e, p - fwd * 25.f + engine::Vec3(0, 22, 0), p + fwd * 90.f, 60);
  });
}

// The stretch of level `level`'s route where the land beside it falls furthest (an embankment, with its
// guard rail) or rises highest (a cutting), seen along the road from beside it.
Stage& Earthworks(Stage& s, int level, bool embankment) {
  return s.Play(level).Do([level, embankment](engine::Engine& e) {
    const auto* ground = scenes::play::Terrain::OfMap(1);
    if (!ground) return;
    const auto route = scenes::BuildRoute(scenes::Level(level).map1, scenes::MapOrigin(1));
    auto across = [&](float at) {
      engine::Vec3 h = route.HeadingAt(at);
      return engine::Vec3(h.z, 0, -h.x);
    };
    float best = 0, bestAt = route.length() / 2, side = 1;
    for (float at = 150; at < route.length() - 150; at += 5)
      for (float sd : {-1.f, 1.f}) {
        engine::Vec3 q = route.PointAt(at) + across(at) * (sd * (scenes::kRoadHalfWidth + 9));
        float v = ground->Height(q.x, q.z) * (embankment ? -1.f : 1.f);
        if (v > best) best = v, bestAt = at, side = sd;
      }
    engine::Vec3 p = route.PointAt(bestAt), h = route.HeadingAt(bestAt), r = across(bestAt) * side;
    if (embankment)  // from the low land beside it, ahead, looking back at the slope and the rail
      LookFrom(e, p + h * 32.f + r * 30.f + engine::Vec3(0, 2, 0), p + r * 7.f + engine::Vec3(0, -1, 0), 50);
    else  // from the far verge, looking ahead at the face and its ditch
      LookFrom(e, p - h * 28.f - r * 4.f + engine::Vec3(0, 3.5f, 0), p + h * 8.f + r * 9.f + engine::Vec3(0, 3, 0), 55);
  });
}

// Level `level`'s first junction, where the traffic's ring crosses the route, from above one of its
// corners: the levelled ground round it meeting the land and the two roads' verges.
Stage& Junction(Stage& s, int level) {
  return s.Play(level).Do([level](engine::Engine& e) {
    const auto route = scenes::BuildRoute(scenes::Level(level).map1, scenes::MapOrigin(1));
    const auto plan = scenes::play::PlanTraffic(level, route);
    if (!plan.active) return;
    const float at = plan.crossAt[0];
    engine::Vec3 p = route.PointAt(at), h = route.HeadingAt(at), r(h.z, 0, -h.x);
    LookFrom(e, p - h * 45.f + r * 30.f + engine::Vec3(0, 16, 0), p + r * 12.f + h * 10.f, 55);
  });
}

// A stop of level 11 or 15 (the levels with every kind of stop) from across the road, a little ahead.
Stage& Landmark(Stage& s, int level, const char* tag) {
  return s.Play(level).Do([tag](engine::Engine& e) {
    engine::GameObject* zone = nullptr;
    e.ForEachObject([&](engine::GameObject* o) {
      if (!zone && o->tag == tag) zone = o;
    });
    if (!zone) return;
    // A stop on the second map: switch that map on for the picture.
    for (auto* o = zone; o; o = o->parent()) o->SetActive(true);
    engine::Vec3 p = zone->position(), fwd = zone->forward(), right = zone->right();
    p.y = 0;
    LookFrom(e, p - fwd * 34.f - right * 10.f + engine::Vec3(0, 9, 0), p + right * 18.f + engine::Vec3(0, 4, 0), 55);
  });
}

// The starter truck after three hard knocks on its front left corner, seen from that side: the body
// dented, the wheels still on their axles.
Stage& Dented(Stage& s) {
  return s.Play(1).StartEngine().Wait(1).Do([](engine::Engine& e) {
    auto* truck = game::GameManager::instance->myTruck;
    auto* dc = truck->GetComponent<kit::DriveController>();
    auto* wall = e.CreateObject("Wall");
    for (int i = 0; i < 3; ++i) {
      engine::Collision c;
      c.gameObject = wall;
      c.relativeVelocity = truck->forward() * 14.f;
      engine::ContactPoint p;
      p.point = truck->TransformPoint({-1.1f, 0.4f + 0.5f * float(i), 3.2f});
      p.normal = -truck->forward() + truck->right() * 0.5f;
      c.contacts = {p};
      dc->HandleCollision(c);
    }
    engine::Vec3 at = truck->position();
    LookFrom(e, at + truck->forward() * 9.f - truck->right() * 7.f + engine::Vec3(0, 2.5f, 0), at, 45);
  }).Wait(0.3);
}

}  // namespace

std::vector<State> ArtStates() {
  std::vector<State> out;
  for (int i = 0; i < scenes::play::kTruckCount; ++i) {
    char name[64];
    std::snprintf(name, sizeof name, "truck-%02d-%s", i + 1, scenes::play::Truck(i).name);
    std::string lower(name);
    for (auto& c : lower) c = char(std::tolower(static_cast<unsigned char>(c)));
    out.push_back({lower, [i](Stage& s) { Showroom(s, i); }});
  }
  const char* loads[5] = {"curtain-side", "log-carrier", "tanker", "flatbed", "container"};
  for (int level = 1; level <= 5; ++level)
    out.push_back({std::string("trailer-") + loads[level - 1], [level](Stage& s) { Trailer(s, level); }});
  out.push_back({"trailer-low-loader", [](Stage& s) { Trailer(s, 9); }});
  out.push_back({"trailer-low-loader-coupled", [](Stage& s) { LowLoaderCoupled(s, 4); }});
  const std::pair<const char*, int> themes[] = {{"forest", 1}, {"snow", 3},  {"desert", 5},   {"city", 11},
                                                {"farm", 12},  {"coast", 13}, {"mountain", 14}, {"industrial", 15}};
  for (auto [name, level] : themes) out.push_back({std::string("theme-") + name, [level](Stage& s) { Theme(s, level); }});
  const std::pair<const char*, const char*> stops[] = {{"petrol-station", "PetrolPumptrigger"},
                                                       {"restaurant", "RestaurantTrigger"},
                                                       {"hotel", "HotelTrigger"},
                                                       {"police-check", "PoliceCheckingTrigger"},
                                                       {"depot", "FinishTrigger"}};
  for (auto [name, tag] : stops)
    out.push_back({std::string("landmark-") + name, [tag](Stage& s) { Landmark(s, 13, tag); }});
  out.push_back({"road-embankment", [](Stage& s) { Earthworks(s, 1, true); }});
  out.push_back({"road-cutting", [](Stage& s) { Earthworks(s, 14, false); }});
  out.push_back({"road-junction-snow", [](Stage& s) { Junction(s, 3); }});
  out.push_back({"dented-truck", [](Stage& s) { Dented(s); }});
  out.push_back({"traffic-models", [](Stage& s) { TrafficRow(s, false); }});
  out.push_back({"traffic-models-braking", [](Stage& s) { TrafficRow(s, true); }});
  return out;
}

}  // namespace app::gallery
