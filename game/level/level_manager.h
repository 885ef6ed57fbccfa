#pragma once
// One level of the play scene: its spawn points, time limit and two maps; runs the countdown and
// starts the failure path when the time is up.
#include <vector>

#include "engine/component.h"

namespace game {

class LevelManager : public engine::Component {
 public:
  static LevelManager* instance;

  std::vector<engine::GameObject*> objToDisable;
  float levelTime = 0;  // seconds left; the scene gives the time limit
  bool startTimer = false;
  // Run time: the limit the level opened with, and the seconds the countdown has run (a continue
  // after a video adds time to levelTime, not to these).
  float timeLimit = 0;
  float timeCounted = 0;
  engine::GameObject* truckSpawnPos = nullptr;
  engine::GameObject* truckSpawnPos2 = nullptr;
  engine::GameObject* trailerSpawnPos = nullptr;
  engine::GameObject* themeToDisable = nullptr;
  engine::GameObject* themeToEnable = nullptr;
  engine::GameObject* RouteMap_1 = nullptr;
  engine::GameObject* RouteMap_2 = nullptr;

  void OnCreate() override;
  void OnDestroy() override;
  void Start() override;
  void Update() override;

  void DisableObjects();
  engine::Task LoadNextmap(float waitTime);
  engine::Task SetRouteMap2Enable(float waitTime);
  void ChangeSkybox();
};

// The countdown text: a space, then minutes and seconds, each at least two digits (" 02:05").
std::string FormatLevelTime(float seconds);

}  // namespace game
