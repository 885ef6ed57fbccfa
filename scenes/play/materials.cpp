/*
 * Holds the single palette of materials that the play scene's builders share. It is built on first
 * use and kept in one static; Materials() returns a reference to it, and FreshMaterials() assigns
 * a newly built palette into that same storage. A Palette reference therefore stays good across a
 * refresh, while a MaterialPtr copied out earlier still names the old material. Refresh before a
 * scene's builders run, or its objects would mix old and new looks.
 */
#include "scenes/play/play_parts.h"

namespace scenes::play {

namespace {
Palette MakePalette() {
  using engine::MakeMaterial;
  Palette m;
    m.road = MakeMaterial("Road", {0.22f, 0.22f, 0.24f, 1});
    m.road->mainTexture = "asphalt";
    m.roadLine = MakeMaterial("RoadLine", {0.95f, 0.95f, 0.9f, 1});
    m.routeLine = MakeMaterial("RouteLine", {1.0f, 0.8f, 0.1f, 1}, "emissive");
    m.routeLine->emission = {0.6f, 0.45f, 0.05f, 1};
    m.grass = MakeMaterial("Grass", {0.30f, 0.52f, 0.24f, 1});
    // Shades::Build copies the texture name of its ground's material, found through
    // GroundMaterial, so the shade patches change along with the land.
    m.grass->mainTexture = "grass";
    m.snow = MakeMaterial("Snow", {0.90f, 0.93f, 0.97f, 1});
    m.snow->mainTexture = "snow";
    m.sand = MakeMaterial("Sand", {0.86f, 0.74f, 0.50f, 1});
    m.sand->mainTexture = "sand";
    m.concrete = MakeMaterial("Concrete", {0.55f, 0.55f, 0.56f, 1});
    m.concrete->mainTexture = "concrete";
    m.farmland = MakeMaterial("Farmland", {0.55f, 0.45f, 0.25f, 1});
    m.water = MakeMaterial("Water", {0.15f, 0.35f, 0.60f, 0.9f});
    m.rock = MakeMaterial("Rock", {0.45f, 0.42f, 0.40f, 1});
    m.rock->mainTexture = "rock";
    m.bark = MakeMaterial("Bark", {0.40f, 0.27f, 0.15f, 1});
    // Placer::Put falls back to this material for a prop's second mesh, so a tint here reaches
    // each crown built without a look of its own.
    m.foliage = MakeMaterial("BackgroundTrees", {0.18f, 0.45f, 0.18f, 1});
    m.pine = MakeMaterial("Pine", {0.12f, 0.35f, 0.20f, 1});
    m.snowPine = MakeMaterial("SnowPine", {0.75f, 0.85f, 0.85f, 1});
    m.cactus = MakeMaterial("Cactus", {0.35f, 0.55f, 0.25f, 1});
    m.building = MakeMaterial("Building", {0.70f, 0.68f, 0.62f, 1});
    m.glass = MakeMaterial("Glass", {0.45f, 0.60f, 0.75f, 1});
    m.roof = MakeMaterial("Roof", {0.45f, 0.18f, 0.15f, 1});
    m.brick = MakeMaterial("Brick", {0.60f, 0.30f, 0.22f, 1});
    m.metal = MakeMaterial("Metal", {0.60f, 0.62f, 0.65f, 1});
    m.metal->mainTexture = "metal";
    m.red = MakeMaterial("Red", {0.80f, 0.12f, 0.10f, 1});
    m.white = MakeMaterial("White", {0.95f, 0.95f, 0.95f, 1});
    m.yellow = MakeMaterial("Yellow", {0.95f, 0.80f, 0.10f, 1});
    m.police = MakeMaterial("Police", {0.10f, 0.20f, 0.60f, 1});
    m.lightRed = MakeMaterial("TailLight", {1.0f, 0.1f, 0.1f, 1}, "emissive");
    m.lightRed->emission = {0.9f, 0.05f, 0.05f, 1};
    m.lightAmber = MakeMaterial("AmberLight", {1.0f, 0.7f, 0.1f, 1}, "emissive");
    m.lightAmber->emission = {0.9f, 0.6f, 0.05f, 1};
    m.fuelGreen = MakeMaterial("FuelStation", {0.10f, 0.60f, 0.30f, 1});
    m.hotelBlue = MakeMaterial("Hotel", {0.25f, 0.35f, 0.70f, 1});
    m.restaurantOrange = MakeMaterial("Restaurant", {0.90f, 0.50f, 0.15f, 1});
    m.black = MakeMaterial("Tyre", {0.08f, 0.08f, 0.08f, 1});
    return m;
}
// A function-local static is built at the first call rather than at program load.
Palette& Current() {
  static Palette p = MakePalette();
  return p;
}
}  // namespace

Palette& Materials() { return Current(); }

// Each play scene starts from fresh materials: rain tints the trees of one level only.
void FreshMaterials() { Current() = MakePalette(); }

}  // namespace scenes::play
