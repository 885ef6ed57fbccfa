#pragma once
// Slide-ins of interface elements from x = -1500 back to where the scene placed them.
#include <vector>

#include "engine/math.h"
#include "engine/tween.h"

namespace engine {
class GameObject;
}

namespace game {

inline constexpr float kSlideInFromX = -1500;

// Where each element stands in the scene (taken once, before any slide moves it).
std::vector<engine::Vec3> HomePositions(const std::vector<engine::GameObject*>& objs);

// Moves the element from x = -1500 to its home over the given time. A slide still running from an
// earlier showing is stopped first, so showing a page twice never leaves an element off its place.
engine::Tween* SlideInX(engine::GameObject* o, engine::Vec3 home, engine::Ease ease, float seconds = 1);

// Slides every element from index `first` on; homes[i] belongs to objs[i].
void SlideAllIn(const std::vector<engine::GameObject*>& objs, const std::vector<engine::Vec3>& homes,
                engine::Ease ease, size_t first = 0);

}  // namespace game
