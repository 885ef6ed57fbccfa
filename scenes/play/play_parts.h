#pragma once
// The pieces of the play scene, each built by its own file.
#include <vector>

#include "engine/engine.h"
#include "engine/render.h"
#include "engine/resources.h"
#include "engine/ui.h"
#include "scenes/art/truck_model.h"

namespace game {
class GameManager;
}

namespace scenes::play {

// What a garage truck is made of: its look and its drive train.
struct TruckSpec {
  const char* name;
  engine::Color paint;
  float maxSpeed;      // km/h
  float engineTorque;  // N m
  float mass;          // kg
  art::TruckLook look;  // cab style, options and livery (its paint is `paint`)
};
inline constexpr int kTruckCount = 15;
const TruckSpec& Truck(int index);
// Index of the slowest truck of the garage.
int SlowestTruck();
// Engine power in horsepower: the truck's torque at the engine's rated 1,500 rpm.
int TruckHorsepower(const TruckSpec& spec);
// The truck's outside as the garage and the road show it (no physics): body, lamps and the six wheel
// models under an object named "ExteriorModel"; its lamps light from the drive controller above it.
// `wheels`, when given, receives the wheel models front left, front right, then the rear pairs.
engine::GameObject* BuildTruckExterior(engine::GameObject* parent, int index,
                                       std::vector<engine::GameObject*>* wheels = nullptr);

// Truck and trailer templates, registered with the engine's resources ("Prefabs/PlayerTruck1", ...).
std::vector<const engine::Prefab*> RegisterTruckTemplates(engine::Engine& e);
std::vector<const engine::Prefab*> RegisterTrailerTemplates(engine::Engine& e);

// The truck's cab seen from the driver's seat (inactive until the driver view), its eye point and the
// trailer's driver-view anchor, built into a truck template; a bonneted truck gives its bonnet's box.
engine::GameObject* BuildCockpit(engine::GameObject* truck, engine::MaterialPtr paint,
                                 engine::Vec3 noseCentre = engine::Vec3(0), engine::Vec3 noseSize = engine::Vec3(0));

// Materials every builder shares (one per look, so the renderer can batch and rain can tint trees).
struct Palette {
  engine::MaterialPtr road, roadLine, routeLine, grass, snow, sand, concrete, farmland, water, rock;
  engine::MaterialPtr bark, foliage, pine, snowPine, cactus, building, glass, roof, brick, metal, red, white;
  engine::MaterialPtr yellow, police, lightRed, lightAmber, fuelGreen, hotelBlue, restaurantOrange, black;
};
Palette& Materials();
void FreshMaterials();

// The three shared scenery themes (inactive), each around the routes of its levels.
struct Themes {
  engine::GameObject* forest;
  engine::GameObject* snow;
  engine::GameObject* desert;
};
// Only the theme `level` stands in gets its scenery; the others stay empty (never switched on in its
// scene).
Themes BuildThemes(int level);

// The level objects, element i for level i + 1, each inactive with its LevelManager and spawn points.
// Only `level` gets its maps' content (the others are never switched on in its scene).
std::vector<engine::GameObject*> BuildLevels(int level);

// The HUD under a Canvas, bound to the controllers; fills the GameManager's HUD fields.
void BuildHud(game::GameManager* gm);
// The road and cockpit pieces of the HUD (cruise control, gear icon, indicators, shortcuts, minimap
// icons), built into the HUD's canvas and driving-controls panel.
void BuildRoadHud(game::GameManager* gm, engine::GameObject* canvas, engine::GameObject* controls,
                  engine::Button* cruiseBtn, engine::GameObject* gearLever);

}  // namespace scenes::play
