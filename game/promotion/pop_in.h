#pragma once
// The framework's two pop-up animations, shared by its pages.
namespace engine {
class GameObject;
}

namespace game::popin {

// Puts the panel at local (0, 0, 0) and drops it in from local y = 1000 over 0.4 s, ease "spring".
void DropIn(engine::GameObject* panel);
// Stops the object's animations, sets its scale to 1 and scales it in from 0 on x and y.
void ScaleIn(engine::GameObject* obj, float seconds, float delay);

}  // namespace game::popin
