#pragma once
#include <atomic>
#include <functional>
#include <memory>
#include <string>

namespace engine {

// How a scene is made: an optional preload (runs on a worker thread: read files, decode
// images) and the build that creates its objects on the main thread.
struct SceneDefinition {
    std::function<void()> preload;
    std::function<void()> build;
};

// A background scene load. Progress holds at 0.9 until activation is allowed.
class AsyncOperation {
public:
    float progress() const { return progress_.load(); }
    bool isDone() const { return done_.load(); }
    bool allowSceneActivation = true;

private:
    friend class World;
    std::atomic<float> progress_{0.f};
    std::atomic<bool> done_{false};
};

class SceneManager {
public:
    static void Register(const std::string& name, SceneDefinition definition);
    static bool Exists(const std::string& name);
    // Loads at the end of the current frame.
    static void LoadScene(const std::string& name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    static const std::string& ActiveSceneName();
    static void OnSceneLoaded(std::function<void(const std::string&)> listener);
};

}  // namespace engine
