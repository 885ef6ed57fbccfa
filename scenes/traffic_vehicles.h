#pragma once
// The 11 traffic models, registered as the resources "Prefabs/AI_Moving_Vehicle1" .. "11": cars, vans,
// a bus, lorries, and a police car and an ambulance with sirens.
namespace engine {
class Engine;
}

namespace scenes {

inline constexpr int kTrafficModelCount = 11;
inline constexpr int kTrafficBodyLayer = 8;
inline constexpr int kRoadLayer = 15;

// Registers every model (again replaces the earlier registration).
void RegisterTrafficTemplates(engine::Engine& engine);

}  // namespace scenes
