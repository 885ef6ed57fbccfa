#pragma once
// The road's cross-section drawn beside each road of a map: from the road's edge the gravel verge,
// the ditch and a cutting's face where the land rises, an embankment's slope where it falls, then the
// land itself out to Terrain::kStripReach, where the strip dives under the tiles' grid. Sections
// follow the road every few metres (closer on bends) and round its ends, so the land meets the road's
// edge without gaps at any distance; each stretch carries a mesh collider of what it draws.
#include "engine/render.h"

namespace engine {
class GameObject;
}

namespace scenes::play {

class Terrain;

void BuildRoadStrips(const Terrain& ground, engine::GameObject* parent, const engine::MaterialPtr& look);

}  // namespace scenes::play
