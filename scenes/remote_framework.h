#pragma once
// The first scene's remote-configuration reader, push reminders and game services, added to the
// framework object beside the orchestrator.
namespace engine {
class Engine;
class GameObject;
}  // namespace engine

namespace scenes {

void AddRemoteFramework(engine::Engine& e, engine::GameObject* framework);

}  // namespace scenes
