#pragma once
// The play scene's controller: sets up the chosen level, truck and trailer, owns the HUD and its
// buttons, and carries the play-scene side of the truck's engine start and stop.
#include <vector>

#include "engine/component.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/ui.h"

namespace kit {
class DriveController;
}

namespace game {

class GameManager : public engine::Component {
 public:
  static GameManager* instance;

  std::vector<const engine::Prefab*> playerTrucks;  // index = truck index
  std::vector<engine::GameObject*> myLevels;        // element i is level i + 1, inactive
  std::vector<const engine::Prefab*> myTrailers;    // element i is the trailer of level i + 1
  engine::GameObject* myTruck = nullptr;
  kit::DriveController* myTruckController = nullptr;
  engine::GameObject* myTrailer = nullptr;
  engine::GameObject* AutoAccelBtn = nullptr;
  engine::GameObject* RemainingtimeObj = nullptr;
  engine::GameObject* NoFuelObj = nullptr;
  engine::GameObject* restaurantObj = nullptr;
  engine::GameObject* HotelObj = nullptr;
  engine::GameObject* policeCheckingObj = nullptr;
  engine::GameObject* loadingMapObj = nullptr;
  engine::GameObject* startEngineBtn = nullptr;
  engine::GameObject* footerObj = nullptr;
  engine::GameObject* ControlsObj = nullptr;
  engine::Image* OrbitcameraImg = nullptr;
  engine::Image* DriverViewImg = nullptr;
  engine::GameObject* normalMinimap = nullptr;
  engine::GameObject* mirrorImageobj = nullptr;
  engine::GameObject* forestTheme = nullptr;
  engine::GameObject* snowTheme = nullptr;
  engine::GameObject* desertTheme = nullptr;
  engine::MaterialPtr desert_skybox, forset_skybox, cloudy_skybox, snow_skybox, city_skybox;
  engine::GameObject* pausePage = nullptr;
  int truckNum = 0;
  int levelNum = 0;
  bool isTesting = false;
  engine::Text* timerText = nullptr;
  engine::GameObject* helpObj = nullptr;
  engine::GameObject* allHelpObj = nullptr;
  engine::GameObject* startEngineHelpTxt = nullptr;
  engine::GameObject* prelFObj = nullptr;
  engine::GameObject* rainEffect = nullptr;
  engine::Image* tintBg = nullptr;
  engine::GameObject* wipersObj = nullptr;
  engine::Color raining_FogColor;
  engine::Color raining_LightCOlor;
  engine::MaterialPtr bgTreesMat;
  engine::Color bgtreesMat_color;
  bool wipersActivated = false;

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  // The app going to the background pauses the level as the pause button does (without its click).
  void OnApplicationPause(bool paused) override;

  // The set-up chain; each ends by calling the next.
  void SetThemeActive();
  void SetLevelActive();
  void SetTruckActive();
  void SetTrailersActive();

  // HUD buttons.
  void PausebtnClicked();
  void ShowPausePage();  // the pause button's page and its delayed time stop
  void MirrorBtnClicked();
  void HornbtnClicked();
  void WipersBtnClicked();
  void Help_ContinueBtnClicked();
  void OrbitDegreesImageActive();
  void OrbitDegreesImageDisable();

  void RainEffectOn();
  void RainEffectOff();
  void EnableControls();
  void WatchVideoToContinueSuccessEvent();
  void StopTime();
  // Drops a time stop still pending from the pause button: the pause page calls it whenever it is
  // left, so a stop due after a resume or a give-up cannot freeze the game.
  void CancelStopTime();

  // The truck's engine hooks.
  void OnTruckEngineStart();
  void OnTruckEngineStop();
};

}  // namespace game
