#pragma once
// Physics over Bullet. (Placeholder world until the physics layer lands.)
namespace engine {
class Engine;
class Collider {
 public:
  virtual ~Collider() = default;
};
struct Collision {};
class PhysicsWorld {
 public:
  explicit PhysicsWorld(Engine& e) : engine_(e) {}
  // One fixed step of dt seconds, then trigger and contact notifications.
  void Step(double dt) {}
 private:
  Engine& engine_;
};
}  // namespace engine
