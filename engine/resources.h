#pragma once
// Object templates registered by name ("Prefabs/AI_Moving_Vehicle3") and built on demand.
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace engine {

class Engine;
class GameObject;

struct Prefab {
  std::string name;
  // Builds the template's object tree (with Engine::CreateObject) and returns its root.
  std::function<GameObject*(Engine&)> build;
};

class Resources {
 public:
  const Prefab* Register(Prefab p) {
    auto ptr = std::make_shared<Prefab>(std::move(p));
    prefabs_[ptr->name] = ptr;
    return ptr.get();
  }
  // nullptr when nothing has that name.
  const Prefab* Load(const std::string& name) const {
    auto it = prefabs_.find(name);
    return it == prefabs_.end() ? nullptr : it->second.get();
  }

 private:
  std::map<std::string, std::shared_ptr<Prefab>> prefabs_;
};

}  // namespace engine
