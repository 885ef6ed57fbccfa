#pragma once
// Scenery beside the roads: trees, rocks, buildings, fields, water, by kind; placed from a fixed seed
// so every run of a level looks the same, and never on or near a road.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/render.h"
#include "scenes/levels/level_data.h"

namespace engine {
class GameObject;
}

namespace scenes::play {

class Terrain;

engine::MaterialPtr GroundMaterial(Scenery s);
// The scenery kind a second map's theme name stands for.
Scenery SceneryOfTheme(const std::string& themeName);
// Props along the routes, `busyness` per 100 m of road, clear of the `avoid` roads (default: routes).
// Props stand on `ground` where given (else on flat ground at y = 0).
void BuildScenery(engine::GameObject* parent, const std::vector<const Route*>& routes, Scenery s, int busyness,
                  uint32_t seed, const std::vector<const Route*>& avoid = {}, const Terrain* ground = nullptr);

}  // namespace scenes::play
