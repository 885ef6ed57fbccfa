#pragma once
// On the truck: reacts to the tagged trigger volumes of the road (stops, map switch, rain, finish).
#include "engine/component.h"

namespace engine {
class Collider;
}

namespace game {

class TruckCollisionManager : public engine::Component {
 public:
  engine::GameObject* ObjTriggeredToTruck = nullptr;  // the volume entered most recently

  void OnTriggerEnter(engine::Collider* other) override;
  // The dispatch itself, by the entered volume's object.
  void EnteredVolume(engine::GameObject* volume);

  engine::Task OpenPetrolPumpObj();
  engine::Task OpenRestaurantObj();
  engine::Task OpenHotelObj();
  engine::Task OpenPoliceCheckObj();
  engine::Task LoadNextmap();
  engine::Task LoadLevelComplete(float waitTime);

 private:
  enum class Stop { PetrolPump, Restaurant, Hotel, Police };
  bool runRated_ = false;
  engine::Task StopStep(Stop kind);
};

}  // namespace game
