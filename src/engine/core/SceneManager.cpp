/*
 * Forwards scene registration, loading, queries and load listeners to the current World and keeps
 * no state here. Each call goes straight through World::Current(), so a World must exist before
 * the first one.
 */
#include "engine/core/SceneManager.h"

#include "engine/core/World.h"

namespace engine {

void SceneManager::Register(const std::string& name, SceneDefinition definition) {
    World::Current()->RegisterScene(name, std::move(definition));
}
bool SceneManager::Exists(const std::string& name) { return World::Current()->SceneExists(name); }
void SceneManager::LoadScene(const std::string& name) { World::Current()->LoadScene(name); }
std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(const std::string& name) {
    return World::Current()->LoadSceneAsync(name);
}
const std::string& SceneManager::ActiveSceneName() { return World::Current()->activeSceneName(); }
void SceneManager::OnSceneLoaded(std::function<void(const std::string&)> listener) {
    World::Current()->AddSceneLoadedListener(std::move(listener));
}

}  // namespace engine
