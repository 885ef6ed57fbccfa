#include "game/results/run_replay.h"

#include <algorithm>
#include <string>

#include "engine/engine.h"
#include "engine/input.h"
#include "engine/log.h"
#include "engine/physics.h"
#include "engine/ui.h"
#include "game/core/sound_manager.h"
#include "game/level/game_manager.h"
#include "game/level/level_manager.h"
#include "game/level/trailer_trigger.h"
#include "game/level/truck_body.h"
#include "game/menus/level_selection.h"
#include "game/road/create_a_iplayers.h"
#include "game/road/moving_ai_car.h"
#include "kit/camera_config.h"
#include "kit/chase_camera.h"
#include "kit/drive_controller.h"

namespace game {

namespace {
struct Recording {
  int level = 0;
  std::vector<ReplaySample> samples;
  bool requested = false;  // the next play scene is the replay
  bool playing = false;    // a replay plays in the open play scene
};
Recording& Rec() {
  static Recording r;
  return r;
}
}  // namespace

void RunReplay::Begin(int level) {
  Rec().level = level;
  Rec().samples.clear();
}
void RunReplay::Record(const ReplaySample& s) { Rec().samples.push_back(s); }
bool RunReplay::HasRecording(int level) { return Rec().level == level && Rec().samples.size() > 1; }
const std::vector<ReplaySample>& RunReplay::samples() { return Rec().samples; }
bool RunReplay::playing() { return Rec().playing || Rec().requested; }
void RunReplay::Reset() { Rec() = Recording{}; }

ReplaySample RunReplay::At(float t) {
  const auto& s = Rec().samples;
  if (s.empty()) return {};
  if (t <= s.front().t) return s.front();
  if (t >= s.back().t) return s.back();
  auto it = std::upper_bound(s.begin(), s.end(), t, [](float v, const ReplaySample& a) { return v < a.t; });
  const ReplaySample& b = *it;
  const ReplaySample& a = *(it - 1);
  // A jump (the map switch) is taken as it came, not slid across the world.
  if (glm::distance(a.truckPos, b.truckPos) > 20) return a;
  float k = (t - a.t) / std::max(1e-4f, b.t - a.t);
  ReplaySample r = a;
  r.t = t;
  r.truckPos = glm::mix(a.truckPos, b.truckPos, k);
  r.truckRot = glm::slerp(a.truckRot, b.truckRot, k);
  r.trailerPos = glm::mix(a.trailerPos, b.trailerPos, k);
  r.trailerRot = glm::slerp(a.trailerRot, b.trailerRot, k);
  return r;
}

void RunReplay::Start(engine::Engine& e, const std::string& playScene) {
  if (!HasRecording(LevelSelection::levelToLoad)) {
    engine::LogWarning("----- no run of level " + std::to_string(LevelSelection::levelToLoad) + " to replay");
    return;
  }
  engine::Log("----- replay of level " + std::to_string(Rec().level) + ", " +
              std::to_string(int(Rec().samples.back().t)) + " s");
  Rec().requested = true;
  e.LoadScene(playScene);
}

void RunReplay::Finish(engine::Engine& e) {
  if (!Rec().playing) return;
  Rec().playing = false;
  e.LoadScene("0_LevelSelection");
}

void ReplayDirector::Start() {
  // The request is this scene's alone: any later play scene is driven again.
  if (!Rec().requested) return;
  Rec().requested = false;
  Rec().playing = active_ = true;
}

void ReplayDirector::OnDestroy() {
  if (active_) Rec().playing = false;
}

// ---------------------------------------------------------------- recording

void ReplayRecorder::Start() {
  if (!RunReplay::playing()) RunReplay::Begin(LevelSelection::levelToLoad);
}

void ReplayRecorder::Update() {
  if (RunReplay::playing()) return;
  auto* gm = GameManager::instance;
  auto* lm = LevelManager::instance;
  if (!gm || !gm->myTruck || !lm || !lm->startTimer) return;
  clock_ += engine::Time::deltaTime();
  if (clock_ < next_) return;
  next_ = clock_ + RunReplay::kSampleSeconds;
  ReplaySample s;
  s.t = clock_;
  s.truckPos = gm->myTruck->position();
  s.truckRot = gm->myTruck->rotation();
  if (auto* tt = TrailerTrigger::_instance; tt && tt->truckTrailer) {
    s.trailerPos = tt->truckTrailer->position();
    s.trailerRot = tt->truckTrailer->rotation();
  }
  s.secondMap = lm->themeToEnable && lm->themeToEnable->activeSelf();
  RunReplay::Record(s);
}

// ---------------------------------------------------------------- playing back

void ReplayDirector::TakeOver() {
  auto* gm = GameManager::instance;
  started_ = true;
  // The driving HUD and its help give way to the replay's own caption.
  auto rootOf = [](engine::GameObject* o) {
    while (o && o->parent()) o = o->parent();
    return o;
  };
  for (auto* o : {gm->ControlsObj, gm->helpObj})
    if (auto* hud = rootOf(o); hud && hud != overlay) hud->SetActive(false);
  if (overlay) overlay->SetActive(true);
  if (gm->myTruckController) gm->myTruckController->canControl = false;
  SetTruckKinematic(gm->myTruck, true);
  // The rig only follows the recording: no contacts, no zones, no coupling.
  for (auto* root : {gm->myTruck, gm->myTrailer})
    if (root)
      for (auto* c : root->GetComponentsInChildren<engine::Collider>(true)) c->SetEnabled(false);
  // A trailer that was coupled and driven: the chase camera stands back for the whole rig, and the
  // marker over the trailer's parking place goes.
  const auto& s = RunReplay::samples();
  bool hauled = !s.empty() && glm::distance(s.front().trailerPos, s.back().trailerPos) > 10;
  if (!hauled) return;
  if (auto* cfg = gm->myTruck->GetComponent<kit::CameraConfig>()) {
    cfg->automatic = false;
    cfg->distance = 30;
    cfg->height = 9;
  }
  if (auto* tt = TrailerTrigger::_instance; tt && tt->arrowObj) tt->arrowObj->SetActive(false);
}

void ReplayDirector::Pose(const ReplaySample& s) {
  auto* gm = GameManager::instance;
  gm->myTruck->SetPositionAndRotation(s.truckPos, s.truckRot);
  if (auto* tt = TrailerTrigger::_instance; tt && tt->truckTrailer)
    tt->truckTrailer->SetPositionAndRotation(s.trailerPos, s.trailerRot);
  auto* lm = LevelManager::instance;
  if (s.secondMap && !secondMap_ && lm && lm->themeToEnable) {
    secondMap_ = true;
    if (lm->themeToDisable) lm->themeToDisable->SetActive(false);
    lm->themeToEnable->SetActive(true);
    lm->ChangeSkybox();
    if (lm->RouteMap_1) lm->RouteMap_1->SetActive(false);
    if (lm->RouteMap_2) lm->RouteMap_2->SetActive(true);
  }
}

void ReplayDirector::Update() {
  if (!active_ || !RunReplay::playing()) return;
  auto* gm = GameManager::instance;
  if (!gm || !gm->myTruck) return;
  if (!started_) TakeOver();
  t_ += engine::Time::deltaTime();
  Pose(RunReplay::At(t_));
  // The road is the rig's alone while it replays.
  if (auto* traffic = CreateAIplayers::Obj)
    for (auto* car : traffic->Allmovingvehilces)
      if (car && car->gameObject()->activeSelf()) car->gameObject()->SetActive(false);
  // The chase camera and the roadside camera take turns.
  int camera = int(t_ / RunReplay::kCameraSeconds) % 2;
  if (camera != camera_) {
    camera_ = camera;
    if (auto* root = engine().FindObject(kit::ChaseCamera::kRootName))
      if (auto* cam = root->GetComponent<kit::ChaseCamera>())
        cam->SetMode(camera == 0 ? kit::CameraMode::ThirdPerson : kit::CameraMode::Fixed);
  }
  auto& in = engine().input();
  bool skip = false;
  for (auto k : {engine::Key::Escape, engine::Key::Space, engine::Key::Enter, engine::Key::Back})
    skip = skip || in.GetKeyDown(k);
  if (skip || t_ > RunReplay::samples().back().t + 1.5f) RunReplay::Finish(engine());
}

void ReplayDirector::SkipBtnClicked() {
  PlayButtonSound();
  RunReplay::Finish(engine());
}

}  // namespace game
