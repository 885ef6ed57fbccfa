#pragma once
// Small helpers the play scene's builders share: visible boxes and cylinders with materials, static
// colliders, trigger volumes and interface elements.
#include <string>

#include "engine/engine.h"
#include "engine/physics.h"
#include "engine/render.h"
#include "engine/ui.h"
#include "engine/ui_style.h"

namespace scenes::play {

using engine::Color;
using engine::GameObject;
using engine::MaterialPtr;
using engine::Vec2;
using engine::Vec3;

// Physics layers of the play scene.
inline constexpr int kLayerDefault = 0;
inline constexpr int kLayerIgnoreRaycast = 2;  // trigger volumes: wheels never stand on them
inline constexpr int kLayerTraffic = 8;
inline constexpr int kLayerTruck = 13;
inline constexpr int kLayerTrafficWheels = 14;
inline constexpr int kLayerTrailer = 9;
inline constexpr int kLayerCargo = 10;
inline constexpr int kLayerCouplingPoint = 11;   // the truck's coupling point
inline constexpr int kLayerTrailerCoupling = 12;  // the parked trailer's coupling volume
inline constexpr int kLayerTerrain = 16;
inline constexpr int kLayerProps = 18;  // trees, rocks, posts and buildings beside the road: solid to vehicles
inline constexpr int kLayerRoad = 15;
inline constexpr int kLayerMinimap = 17;  // marks only the minimap camera draws (the route from above)

GameObject* Obj(const std::string& name, GameObject* parent, Vec3 localPos = Vec3(0), Vec3 eulerDeg = Vec3(0));
// A box model (no collider), centred at the object's origin.
GameObject* BoxModel(const std::string& name, GameObject* parent, Vec3 localPos, Vec3 size, MaterialPtr mat,
                     Vec3 eulerDeg = Vec3(0));
GameObject* CylinderModel(const std::string& name, GameObject* parent, Vec3 localPos, float radius, float length,
                          MaterialPtr mat, bool axisX = true, Vec3 eulerDeg = Vec3(0));
GameObject* SphereModel(const std::string& name, GameObject* parent, Vec3 localPos, float radius, MaterialPtr mat);
// A box model with a matching solid collider.
GameObject* SolidBox(const std::string& name, GameObject* parent, Vec3 localPos, Vec3 size, MaterialPtr mat,
                     int layer = kLayerDefault, Vec3 eulerDeg = Vec3(0));
// An invisible trigger volume with a tag.
GameObject* TriggerBox(const std::string& name, const std::string& tag, GameObject* parent, Vec3 localPos, Vec3 size,
                       Vec3 eulerDeg = Vec3(0));

// Interface elements: local position in canvas units relative to the parent element.
GameObject* Panel(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Color c, bool active = true);
engine::Image* ImageEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Color c,
                       const std::string& sprite = "", bool active = true);
engine::Text* TextEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& text,
                     int fontSize = 40, Color c = Color{1, 1, 1, 1});
engine::Button* ButtonEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const std::string& label,
                         Color c = Color{0.15f, 0.45f, 0.85f, 1});
// A play button: its icon (a sprite of the style's icon set) over a caption fitted to its width, on
// the HUD's button plate.
engine::Button* IconButtonEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const char* icon,
                             const std::string& caption, Color plate = engine::style::kHudButton);
// An on-screen driving control (pedal, steering button) held by pointers, drawn as a play button.
engine::DriveButton* DriveEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, const char* icon,
                             const std::string& caption, engine::HeldDrive control, Color plate);
engine::Slider* SliderEl(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, float minV, float maxV,
                         float value, Color fill = Color{0.2f, 0.8f, 0.3f, 1});

// Keeps an interface object at the window's edges it names (engine::Anchor); returns it.
GameObject* AnchorTo(GameObject* o, Vec2 edges);

// Yaw in degrees that looks along a horizontal heading.
float YawOf(Vec3 heading);

}  // namespace scenes::play
