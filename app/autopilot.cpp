#include "app/autopilot.h"

#include "game/road/create_a_iplayers.h"
#include "game/road/moving_ai_car.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <sstream>

#include "app/options.h"
#include "engine/engine.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "game/core/game_enums.h"
#include "game/level/damage_controller.h"
#include "game/level/fuel_manager.h"
#include "game/level/game_manager.h"
#include "game/level/hotel_manager.h"
#include "game/level/level_manager.h"
#include "game/level/police_check_manager.h"
#include "game/level/restaurant_manager.h"
#include "game/level/trailer_trigger.h"
#include "game/level/truck_collision_manager.h"
#include "game/menus/level_selection.h"
#include "game/promotion/ad_manager.h"
#include "game/promotion/welcome_gift_page.h"
#include "kit/drive_controller.h"
#include "scenes/scenes.h"

namespace app {
namespace {

using engine::Vec3;

// Driving style: a careful truck driver.
constexpr float kCruiseKmh = 62;
constexpr float kStopApproachKmh = 22;  // when rolling into a stop zone or the finish
constexpr float kLateralAccel = 1.8f;   // m/s^2 in bends, truck and trailer
constexpr float kBrakeDecel = 2.2f;     // m/s^2 planned
constexpr float kWheelBase = 5.0f;
constexpr double kReaction = 0.6;       // seconds a player takes to read a page before pressing

std::string Fixed1(double v) {
  char b[32];
  std::snprintf(b, sizeof b, "%.1f", v);
  return b;
}

bool Shown(engine::GameObject* o) { return o && o->activeInHierarchy(); }

game::GameManager* Gm() { return game::GameManager::instance; }

kit::DriveController* Truck() {
  auto* gm = Gm();
  return gm ? gm->myTruckController : nullptr;
}

bool IsStopTag(const std::string& t) {
  return t == "PetrolPumptrigger" || t == "RestaurantTrigger" || t == "HotelTrigger" || t == "PoliceCheckingTrigger";
}

}  // namespace

Autopilot::Autopilot(engine::Engine& engine, int level, int truck) : engine_(engine), requestedTruck_(truck) {
  result_.level = std::clamp(level, 1, scenes::kLevelCount);
  result_.timeLimit = scenes::Level(result_.level).timeLimit;
}

Autopilot::~Autopilot() = default;

double Autopilot::Now() const { return engine_.time().time; }

void Autopilot::Event(const std::string& what) { engine::Log("autopilot: " + what); }

void Autopilot::Fail(const std::string& why) {
  if (done_) return;
  result_.failure = why;
  done_ = true;
  engine_.controls() = engine::Controls{};
  engine::LogError("autopilot: level " + std::to_string(result_.level) + " failed: " + why);
}

void Autopilot::Stop(const std::string& reason) {
  if (!done_) Fail("stopped (" + reason + ")");
}

std::string Autopilot::Summary() const {
  std::ostringstream s;
  s << "autopilot: level " << result_.level << " truck " << result_.truck << ": ";
  if (result_.levelComplete)
    s << "complete, finish at " << Fixed1(result_.finishTime) << " s of " << Fixed1(result_.timeLimit) << " s, trailer "
      << (result_.trailerCoupled ? "coupled" : "not coupled");
  else
    s << "failed: " << result_.failure;
  return s.str();
}

bool Autopilot::Press(const std::string& handler, const std::string& arg) {
  engine::Button* found = nullptr;
  engine_.ForEachObject([&](engine::GameObject* o) {
    if (found || !o->activeInHierarchy()) return;
    for (auto* b : o->GetComponents<engine::Button>())
      if (b->interactable && b->handler == handler && b->argument == arg) found = b;
  });
  if (!found) return false;
  lastPressAt_ = Now();
  if (tap) return tap(*found);
  found->Press();
  return true;
}

void Autopilot::Hold() {
  auto& c = engine_.controls();
  c.throttle = 0;
  c.steer = 0;
  // Braking at a standstill would select reverse in the automatic gearbox.
  auto* dc = Truck();
  c.brake = dc && std::abs(dc->forwardSpeed()) > 2.5f && dc->direction > 0 ? 1.f : 0.f;
}

void Autopilot::Step() {
  if (done_) return;
  const std::string& scene = engine_.activeSceneName();
  // Until it has opened its level, the scene on screen is not this run's own (the level before it may
  // have just completed).
  const bool ownScene = phase_ != Phase::Load;
  if (ownScene && scene == "0_LevelComplete") {
    if (result_.finished) {
      result_.levelComplete = true;
      Event("level " + std::to_string(result_.level) + " complete");
      done_ = true;
      engine_.controls() = engine::Controls{};
    } else {
      Fail("the level-complete scene opened without the finish");
    }
    return;
  }
  if (ownScene && scene == "0_LevelFail") return Fail("the level failed");

  if (phase_ == Phase::Load) {
    // Open the level unless the play scene already holds it (the journey gets here through the garage).
    if (scene != scenes::kPlaySceneName || game::LevelSelection::levelToLoad != result_.level || !Gm()) {
      // Going straight to the level stands for the player's way through the menu: the start-up must
      // not open the menu over the level a few seconds later.
      if (auto* ads = game::AdManager::instance) ads->IsMenuLoaded = true;
      game::LevelSelection::levelToLoad = result_.level;
      if (requestedTruck_ >= 0) game::GameEnums::currentVehicleNum = requestedTruck_;
      engine_.LoadScene(scenes::kPlaySceneName);
    } else if (requestedTruck_ >= 0 && game::GameEnums::currentVehicleNum != requestedTruck_) {
      game::GameEnums::currentVehicleNum = requestedTruck_;
      engine_.LoadScene(scenes::kPlaySceneName);
    }
    phase_ = Phase::Settle;
    phaseAt_ = Now();
    return;
  }
  if (scene != scenes::kPlaySceneName || !Gm() || !Gm()->myTruck) {
    if (Now() - phaseAt_ > 5) Fail("the play scene did not open");
    return;
  }
  auto* gm = Gm();
  auto* dc = Truck();
  if (!dc) return Fail("the truck has no drive controller");

  if (phase_ == Phase::Settle) {
    result_.truck = game::GameEnums::currentVehicleNum;
    if (gm->isTesting) result_.truck = gm->truckNum;
    Event("level " + std::to_string(result_.level) + " with truck " + std::to_string(result_.truck) + ", " +
          Fixed1(result_.timeLimit) + " s");
    map_ = 1;
    route_ = scenes::BuildRoute(scenes::Level(result_.level).map1, scenes::MapOrigin(1));
    stopsAhead_.clear();
    for (auto& z : scenes::Level(result_.level).map1.zones)
      if (IsStopTag(z.tag)) stopsAhead_.push_back(z.at);
    progress_ = 0;
    playStartedAt_ = Now();
    phase_ = Phase::Start;
    phaseAt_ = Now();
    return;
  }

  if (Now() - playStartedAt_ > result_.timeLimit + 240) return Fail("the level took far too long");
  if (Shown(gm->prelFObj)) return Fail("the time ran out at " + Fixed1(result_.timeLimit) + " s");

  // The finish: note it once, then roll to a halt and wait for the level-complete scene.
  if (auto* tcm = gm->myTruck->GetComponent<game::TruckCollisionManager>();
      tcm && tcm->ObjTriggeredToTruck && tcm->ObjTriggeredToTruck->tag == "FinishTrigger" && !result_.finished) {
    result_.finished = true;
    auto* lm = game::LevelManager::instance;
    result_.finishTime = lm ? result_.timeLimit - lm->levelTime : 0;
    result_.trailerCoupled = game::TrailerTrigger::_instance && game::TrailerTrigger::_instance->trailerAttached;
    Event("finish reached at " + Fixed1(result_.finishTime) + " s of " + Fixed1(result_.timeLimit) + " s, trailer " +
          (result_.trailerCoupled ? "coupled" : "not coupled"));
    phase_ = Phase::Finished;
  }
  if (phase_ == Phase::Finished) return Hold();

  if (HandlePages()) return Hold();

  if (phase_ == Phase::Start) {
    if (Now() - phaseAt_ < kReaction) return Hold();
    if (dc->engineRunning) {
      Event("engine running");
      engineEverStarted_ = true;
      phase_ = game::TrailerTrigger::_instance && game::TrailerTrigger::_instance->trailerAttached ? Phase::Drive
                                                                                                    : Phase::Couple;
      phaseAt_ = Now();
      return;
    }
    if (!dc->engineStarting && Now() - lastPressAt_ > 2) {
      if (!Press("DashboardButton.OnClicked", "Start")) dc->StartEngine();
      Event("start engine");
    }
    return Hold();
  }

  // After any stop the engine is off: start it again, as the player must.
  if (!dc->engineRunning) {
    Hold();
    if (!dc->engineStarting && Now() - lastPressAt_ > kReaction && !Shown(gm->loadingMapObj)) {
      if (!Press("DashboardButton.OnClicked", "Start")) dc->StartEngine();
      Event("restart engine");
    }
    return;
  }

  if (phase_ == Phase::Couple) return Reverse();
  DriveRoute();
}

// Answers the page that is open, if any; true while one is.
bool Autopilot::HandlePages() {
  auto* gm = Gm();
  bool ready = Now() - lastPressAt_ > kReaction;
  // A level started straight away on a new progress gets the first start's gift over the road; a
  // player takes it before driving. Looked for only while the page shows: Press walks the scene.
  if (auto* gift = game::WelcomeGiftPage::instance; gift && gift->showing() && Press("WelcomeGiftPage.claimBtnClick")) {
    Event("welcome gift claimed");
    return true;
  }
  if (Shown(gm->helpObj)) {
    if (ready && Press("GameManager.Help_ContinueBtnClicked")) Event("help closed");
    return true;
  }
  if (auto* dmg = game::DamageController::instance; dmg && Shown(dmg->damageObj)) {
    if (!ready) return true;
    if (Shown(dmg->damage_PromptObj)) {
      if (Press("DamageController.Damage_ContinueBtnclicked")) Event("truck wrecked: repair");
    } else if (Shown(dmg->OkayBtn) && !dmg->repairVehicleNow) {
      if (Press("DamageController.Damage_OkaybtnClicked")) Event("repair done");
    }
    return true;
  }
  if (Shown(gm->NoFuelObj)) {
    auto* fm = game::FuelManager::instance;
    if (!ready || !fm) return true;
    if (Shown(fm->fuelPromptObj)) {
      const bool dry = Truck() && Truck()->fuelTank <= 0;
      if (skipPumps && !dry) {
        if (Press("FuelManager.CancelBtnClicked")) Event("refuel: pump passed by");
      } else if (Press("FuelManager.FillFuel_yesBtnClicked")) {
        if (dry) ++dryStops_;
        Event(std::string(dry ? "refuel: tank dry, filled at " : "refuel: yes at ") + fm->fuelCostText->text);
      }
    } else if (Shown(fm->closeBtn) && !fm->increasefuel) {
      if (Press("FuelManager.FillFuel_CloseBtnClicked")) Event("refuel: tank full, closed");
    }
    return true;
  }
  if (Shown(gm->restaurantObj)) {
    auto* r = game::RestaurantManager::instance;
    if (!ready || !r) return true;
    if (Shown(r->foodPromptObj)) {
      if (Press("RestaurantManager.TakeFoodBtnClicked")) Event("restaurant: meal at " + r->foodCosttext->text);
    } else if (!r->isEating && r->foodFillBar->value() >= r->foodFillBar->maxValue && Shown(r->CloseBtn)) {
      if (Press("RestaurantManager.CloseBtnClicked")) Event("restaurant: done, closed");
    }
    return true;
  }
  if (Shown(gm->HotelObj)) {
    auto* h = game::HotelManager::instance;
    if (!ready || !h) return true;
    if (Shown(h->HotelSleepPrompt)) {
      if (Press("HotelManager.TakeSleepBtnClicked")) Event("hotel: room at " + h->HotelRoomCosttext->text);
    } else if (!h->isSleeping && h->sleepFillBar->value() >= h->sleepFillBar->maxValue && Shown(h->CloseBtn)) {
      if (Press("HotelManager.CloseBtnClicked")) Event("hotel: rested, closed");
    }
    return true;
  }
  if (Shown(gm->policeCheckingObj)) {
    auto* p = game::PoliceCheckManager::instance;
    if (ready && p && Shown(p->continueBtn) && Press("PoliceCheckManager.ContinueBtnClicked"))
      Event("police check passed, continue");
    return true;
  }
  if (Shown(gm->loadingMapObj)) {
    if (map_ == 1 && !scenes::Level(result_.level).map2.corners.empty()) {
      map_ = 2;
      route_ = scenes::BuildRoute(scenes::Level(result_.level).map2, scenes::MapOrigin(2));
      stopsAhead_.clear();
      for (auto& z : scenes::Level(result_.level).map2.zones)
        if (IsStopTag(z.tag)) stopsAhead_.push_back(z.at);
      progress_ = 0;
      Event("switching to the second map");
    }
    return true;
  }
  // The truck stands frozen for a moment at each stop zone.
  if (auto* rb = gm->myTruck->GetComponent<engine::Rigidbody>(); rb && rb->isKinematic) return true;
  return false;
}

// Backs straight onto the parked trailer until it is coupled and live.
void Autopilot::Reverse() {
  auto* dc = Truck();
  auto& c = engine_.controls();
  auto* tt = game::TrailerTrigger::_instance;
  if (tt && tt->trailerAttached) {
    Event("trailer coupled");
    phase_ = Phase::Drive;
    phaseAt_ = Now();
    c = engine::Controls{};
    return;
  }
  if (Now() - phaseAt_ > 40) return Fail("could not couple the trailer");
  c.throttle = 0;
  c.steer = 0;
  // Aim the back of the truck at the trailer's kingpin: backing up, steering right swings the back
  // to the right.
  if (tt && tt->truckTrailer) {
    Vec3 kingpin = tt->gameObject()->TransformPoint(Vec3(0, 1, 3));
    Vec3 local = Gm()->myTruck->InverseTransformPoint(kingpin);
    float alpha = std::atan2(local.x, std::max(0.5f, -local.z));
    c.steer = std::clamp(2.5f * alpha, -1.f, 1.f);
  }
  // Touched: the coupling sequence runs; stand still while the trailer goes live.
  bool touched = tt && tt->truckTrailer && tt->truckTrailer->parent() == Gm()->myTruck;
  if (touched) {
    c.brake = 0;
    c.handbrake = true;
    return;
  }
  c.handbrake = false;
  // In the automatic gearbox the brake pedal at a standstill selects reverse and then drives back.
  float back = -dc->forwardSpeed();
  c.brake = back < 3.5f ? 0.4f : 0.f;
}

void Autopilot::DriveRoute() {
  auto* dc = Truck();
  auto& c = engine_.controls();
  c.handbrake = false;
  auto* truck = Gm()->myTruck;
  Vec3 pos = truck->position();
  // The second map begins at the truck's new start: pick up the route where the truck now stands.
  float best = 1e9f, bestS = progress_;
  for (size_t i = 0; i < route_.points.size(); ++i) {
    float s = route_.distance[i];
    if (s < progress_ - 30 || s > progress_ + 120) continue;
    Vec3 d = route_.points[i] - pos;
    float dd = d.x * d.x + d.z * d.z;
    if (dd < best) {
      best = dd;
      bestS = s;
    }
  }
  if (best > 60 * 60) {
    // Far off the expected stretch (a teleport): search the whole route.
    for (size_t i = 0; i < route_.points.size(); ++i) {
      Vec3 d = route_.points[i] - pos;
      float dd = d.x * d.x + d.z * d.z;
      if (dd < best) {
        best = dd;
        bestS = route_.distance[i];
      }
    }
  }
  progress_ = bestS;
  float speed = std::max(0.f, dc->forwardSpeed()) / 3.6f;  // m/s

  // Steering: pure pursuit on a point ahead.
  float look = std::clamp(6.f + speed * 1.1f, 8.f, 24.f);
  Vec3 target = route_.PointAt(progress_ + look);
  Vec3 local = truck->InverseTransformPoint(target);
  float alpha = std::atan2(local.x, std::max(0.1f, local.z));
  float dist = std::sqrt(local.x * local.x + local.z * local.z);
  float delta = glm::degrees(std::atan2(2 * kWheelBase * std::sin(alpha), std::max(1.f, dist)));
  float steerRange = engine::Lerp(dc->maxSteerAngle, dc->highSpeedSteerAngle, std::clamp(dc->speed() / 100.f, 0.f, 1.f));
  c.steer = std::clamp(delta / std::max(1.f, steerRange), -1.f, 1.f);

  // Speed: the lowest of cruise, what the bends ahead allow and the stops ahead.
  float cruise = std::min(kCruiseKmh, dc->maxSpeed - 6) / 3.6f;
  float vmax = cruise;
  size_t near0 = 0, near1 = 0;  // the two headings walk the line ahead
  for (float d = 0; d <= 90; d += 5) {
    float s = progress_ + d;
    Vec3 h0 = route_.HeadingAt(s, near0), h1 = route_.HeadingAt(s + 8, near1);
    float turn = std::acos(std::clamp(glm::dot(h0, h1), -1.f, 1.f));
    float kappa = turn / 8.f;
    float vCurve = kappa > 1e-4f ? std::sqrt(kLateralAccel / kappa) : cruise;
    vmax = std::min(vmax, std::sqrt(vCurve * vCurve + 2 * kBrakeDecel * d));
  }
  auto slowFor = [&](float at) {
    float d = at - progress_;
    if (d < -2 || d > 200) return;
    float v = kStopApproachKmh / 3.6f;
    vmax = std::min(vmax, std::sqrt(v * v + 2 * kBrakeDecel * std::max(0.f, d - 8)));
  };
  for (float at : stopsAhead_) slowFor(at);
  slowFor(route_.length() - 15);  // the finish or the map-switch gate

  vmax = std::min(vmax, YieldToTraffic(truck, speed));

  float err = (vmax - speed) * 3.6f;  // km/h
  if (err > 0) {
    c.throttle = std::clamp(0.25f + 0.08f * err, 0.f, 1.f);
    c.brake = 0;
  } else {
    c.throttle = 0;
    c.brake = err < -3 && dc->forwardSpeed() > 3 ? std::clamp(-0.06f * err, 0.f, 1.f) : 0.f;
  }

  // Stuck: moving nowhere with the engine on and the road ahead.
  if (speed < 0.5f && vmax > 3) {
    if (stuckSince_ < 0) stuckSince_ = Now();
    if (Now() - stuckSince_ > 12) return Fail("stuck at " + Fixed1(progress_) + " m on map " + std::to_string(map_));
  } else {
    stuckSince_ = -1;
  }
}

float Autopilot::YieldToTraffic(engine::GameObject* truck, float speed) {
  // Give way to traffic crossing or standing in the road ahead, as a careful driver would at the
  // junctions (the lamps bind only the traffic). A wait that never ends is given up after a while.
  auto* spawner = game::CreateAIplayers::Obj;
  if (!spawner) return 1e9f;
  float nearest = 1e9f;
  for (auto* car : spawner->Allmovingvehilces) {
    if (!car || !car->gameObject()->activeInHierarchy()) continue;
    Vec3 l = truck->InverseTransformPoint(car->gameObject()->position());
    if (l.z > 3 && l.z < 28 + speed * 2 && std::abs(l.x) < 13) nearest = std::min(nearest, l.z);
  }
  if (nearest > 1e8f) {
    yieldingSince_ = -1;
    return 1e9f;
  }
  if (yieldingSince_ < 0) {
    yieldingSince_ = Now();
    Event("giving way to traffic");
  }
  if (Now() - yieldingSince_ > 25) return 1e9f;
  return std::sqrt(2 * kBrakeDecel * std::max(0.f, nearest - 16));
}

int RunAutopilotLevel(engine::Engine& engine, int level, int truck, AutopilotResult* result, double frameTime) {
  auto pilot = std::make_unique<Autopilot>(engine, level, truck);
  engine.SetInputHook([&] { pilot->Step(); });
  const double limit = scenes::Level(pilot->result().level).timeLimit + 400;
  const double start = engine.time().time;
  while (!pilot->Done() && engine.time().time - start < limit) engine.Frame(frameTime);
  if (!pilot->Done()) pilot->Stop("out of time");
  engine.SetInputHook(nullptr);
  if (result) *result = pilot->result();
  engine::Log(pilot->Summary());
  return pilot->ExitStatus();
}

}  // namespace app
