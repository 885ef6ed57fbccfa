#include "scenes/play_scene.h"

#include "engine/engine.h"
#include "engine/physics.h"
#include "game/level/game_manager.h"
#include "game/menus/level_selection.h"
#include "game/results/run_replay.h"
#include "scenes/page_ui.h"
#include "game/road/follow_player_cam.h"
#include "game/road/level_start_view.h"
#include "game/road/player_manager.h"
#include "kit/chase_camera.h"
#include "scenes/traffic_vehicles.h"
#include "scenes/levels/level_data.h"
#include "scenes/play/build_helpers.h"
#include "scenes/play/play_parts.h"

namespace scenes {
using namespace play;

namespace {

void SetUpPhysicsLayers() {
  using engine::Physics;
  // The truck never touches its own trailer or cargo (the joint holds them together).
  Physics::IgnoreLayerCollision(kLayerTruck, kLayerTrailer, true);
  Physics::IgnoreLayerCollision(kLayerTruck, kLayerCargo, true);
  // The coupling point meets only the trailer's coupling volume, so each road zone is entered once
  // per truck (by its body) and the trailer hears only the coupling point.
  for (int l = 0; l < engine::kLayerCount; ++l) {
    Physics::IgnoreLayerCollision(kLayerCouplingPoint, l, l != kLayerTrailerCoupling);
    Physics::IgnoreLayerCollision(kLayerTrailerCoupling, l, l != kLayerCouplingPoint);
  }
  // Road zones are for the truck alone.
  Physics::IgnoreLayerCollision(kLayerIgnoreRaycast, kLayerTrailer, true);
  Physics::IgnoreLayerCollision(kLayerIgnoreRaycast, kLayerCargo, true);
}

void SetSkies(game::GameManager* gm) {
  using engine::MakeMaterial;
  gm->desert_skybox = MakeMaterial("Sky_Desert", {0.95f, 0.80f, 0.55f, 1}, "sky");
  gm->forset_skybox = MakeMaterial("Sky_Forest", {0.55f, 0.75f, 0.95f, 1}, "sky");
  gm->cloudy_skybox = MakeMaterial("Sky_Cloudy", {0.50f, 0.53f, 0.58f, 1}, "sky");
  gm->snow_skybox = MakeMaterial("Sky_Snow", {0.80f, 0.86f, 0.92f, 1}, "sky");
  gm->city_skybox = MakeMaterial("Sky_City", {0.65f, 0.72f, 0.80f, 1}, "sky");
  gm->raining_FogColor = {0.45f, 0.48f, 0.52f, 1};
  gm->raining_LightCOlor = {0.32f, 0.34f, 0.38f, 1};
  gm->bgTreesMat = Materials().foliage;
  gm->bgtreesMat_color = {0.10f, 0.28f, 0.12f, 1};
}

// The sky a level opens under, from its first map's scenery.
engine::MaterialPtr OpeningSky(game::GameManager* gm, int level) {
  switch (Level(level).ownScenery) {
    case Scenery::Snow: case Scenery::Mountain: return gm->snow_skybox;
    case Scenery::Desert: case Scenery::Coast: return gm->desert_skybox;
    case Scenery::City: case Scenery::Industrial: return gm->city_skybox;
    default: return gm->forset_skybox;
  }
}

// The run's recorder, and its replay with a caption and a skip button of its own (shown only while a
// replay plays).
void BuildReplay(engine::Engine& e) {
  using namespace page;
  namespace style = engine::style;
  auto* replay = Obj("RunReplay", nullptr);
  replay->AddComponent<game::ReplayRecorder>();
  auto* director = replay->AddComponent<game::ReplayDirector>();
  auto* overlay = MakeCanvas(e, "ReplayOverlay", 5);
  MakeText(overlay, "ReplayCaption", "REPLAY", {-720, 450}, style::kFontTitle, {420, 100}, style::kAccent);
  MakeButton(overlay, "SkipBtn", "Skip", {800, -450}, {240, 100}, style::kNeutral, "ReplayDirector.SkipBtnClicked",
             [director] { director->SkipBtnClicked(); });
  overlay->SetActive(false);
  director->overlay = overlay;
}

}  // namespace

void BuildPlayScene(engine::Engine& e) {
  FreshMaterials();
  SetUpPhysicsLayers();

  auto* sun = Obj("Sun", nullptr, Vec3(0, 200, 0), Vec3(50, 30, 0));
  sun->AddComponent<engine::Light>();

  auto* camera = kit::ChaseCamera::Build(e);
  game::PlayerManager::WireCameraToggle(camera);
  // The camera keeps out of the ground, the road and the buildings of the zones, not out of the rig,
  // its parked trailer, trigger volumes, passing traffic or the props beside the road (it would walk
  // their many colliders with its long rays every frame for the few it could meet).
  camera->obstacleLayers = engine::kAllLayers & ~((1u << kLayerTruck) | (1u << kLayerTrailer) | (1u << kLayerCargo) |
                                                   (1u << kLayerCouplingPoint) | (1u << kLayerTrailerCoupling) |
                                                   (1u << kLayerIgnoreRaycast) | (1u << kLayerTraffic) |
                                                   (1u << kLayerTrafficWheels) | (1u << kLayerProps));
  // A third of the screen for what is drawn: the meshes' boxes the framing measures stand a little
  // beyond the truck's and the trailer's shapes.
  camera->frameShare = 0.38f;
  camera->gameObject()->AddComponent<game::LevelStartView>()->camera = camera;
  camera->pivot()->GetComponent<engine::Camera>()->cullingMask = ~(1u << kLayerMinimap);
  RegisterTrafficTemplates(e);
  auto* rain = Obj("RainEffect", camera->gameObject());
  auto* particles = rain->AddComponent<engine::ParticleSystem>();
  particles->area = Vec3(40, 20, 40);
  particles->rate = 3000;
  rain->SetActive(false);

  // Looking down at 45 degrees from 100 m over the truck, the map shows the road about 270 m ahead and
  // 15 m behind it (from lower, its lowest rows would start under the ground).
  auto* minimapCam = Obj("MinimapCamera", nullptr, Vec3(0, 100, 0), Vec3(90, 0, 0));
  auto* mc = minimapCam->AddComponent<engine::Camera>();
  mc->orthographic = true;
  mc->orthographicSize = 120;
  mc->targetTexture = "minimap";
  mc->depth = -1;
  minimapCam->AddComponent<game::FollowPlayerCam>();

  auto* gmObj = Obj("GameManager", nullptr);
  auto* gm = gmObj->AddComponent<game::GameManager>();
  gm->playerTrucks = RegisterTruckTemplates(e);
  gm->myTrailers = RegisterTrailerTemplates(e);
  // Only the level about to be played is built in full: the scene is loaded again for every level.
  const int level = game::LevelSelection::levelToLoad;
  gm->myLevels = BuildLevels(level);
  Themes themes = BuildThemes(level);
  gm->forestTheme = themes.forest;
  gm->snowTheme = themes.snow;
  gm->desertTheme = themes.desert;
  SetSkies(gm);
  gm->rainEffect = rain;
  gm->isTesting = false;
  gm->truckNum = 0;
  BuildHud(gm);
  BuildReplay(e);

  auto& rs = e.renderSettings();
  rs.skybox = OpeningSky(gm, level >= 1 && level <= kLevelCount ? level : 1);
  rs.fog = true;
  rs.fogColor = {0.72f, 0.78f, 0.84f, 1};
  rs.ambientLight = {0.50f, 0.50f, 0.55f, 1};
}

}  // namespace scenes
