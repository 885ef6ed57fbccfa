#pragma once
// A small scene that shows everything the renderer draws: a road through grass and trees, a truck
// with trailer, wheels and brake lights, a sun, optional rain, mirror and minimap cameras, and an
// interface with panels, texts, buttons (one disabled), a slider, a scroll bar, sprites and fills.
namespace engine {
class Engine;
}

namespace frontend {

struct ShowcaseOptions {
  bool rain = false;
  bool driverView = false;  // camera in the cab instead of behind the truck
  bool hud = true;
  int traffic = 0;  // traffic vehicles on the road, for a busy frame
  int trees = 40;
};

// Builds into the scene being built (call it from a registered scene's builder).
void BuildShowcaseScene(engine::Engine& engine, const ShowcaseOptions& options = {});

}  // namespace frontend
