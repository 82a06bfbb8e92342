#pragma once
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/FramePhase.h"
#include "engine/core/GameObject.h"
#include "engine/core/RoutineScheduler.h"
#include "engine/core/SceneManager.h"

namespace engine {

// The running game: every object, the frame loop, the clock and the scenes.
// One world exists at a time; tests make a fresh one each.
//
// One frame (Tick):
//   1. time advances (game time by delta x timeScale, unscaled time by delta)
//   2. BeforeUpdate hooks (input, web requests, native messages)
//   3. Start for every active component that has not started
//   4. Update for every active, enabled component, in creation order
//   5. routines resume (waits that are due)
//   6. AfterRoutines hooks (tweens, skeleton animation)
//   7. LateUpdate
//   8. Render hooks
//   9. objects destroyed during the frame get OnDisable/OnDestroy and are freed
//  10. a pending scene load is activated (old scene destroyed, new scene built)
//  11. EndOfFrame hooks
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World* Current();

    void Tick(double realDeltaSeconds);

    // Objects.
    GameObject* CreateObject(std::string name, Transform* parent);
    void MarkDestroy(GameObject* object);
    void MarkDestroy(Component* component);
    const std::vector<GameObject*>& RootObjects() const { return roots_; }
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    size_t ObjectCount() const { return objects_.size(); }

    // Creation batches: Awake of objects created inside a batch runs when the batch ends,
    // after every component of the batch exists (as when a template or scene is built).
    void BeginBatch() { ++batchDepth_; }
    void EndBatch();

    // Time.
    float deltaTime() const { return deltaTime_; }
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    double time() const { return time_; }
    double unscaledTime() const { return unscaledTime_; }
    uint64_t frameCount() const { return frameCount_; }
    float timeScale() const { return timeScale_; }
    void SetTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
    int targetFrameRate() const { return targetFrameRate_; }
    void SetTargetFrameRate(int fps) { targetFrameRate_ = fps; }

    // Scenes.
    void RegisterScene(const std::string& name, SceneDefinition definition);
    bool SceneExists(const std::string& name) const { return scenes_.count(name) > 0; }
    void LoadScene(const std::string& name);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(const std::string& name);
    const std::string& activeSceneName() const { return activeScene_; }
    int activeSceneId() const { return activeSceneId_; }
    void AddSceneLoadedListener(std::function<void(const std::string&)> listener);
    // Loads the scene now, outside the frame loop (the first scene at start-up).
    void LoadSceneImmediately(const std::string& name);

    // Application events.
    void SetPaused(bool paused);
    bool paused() const { return paused_; }
    // Engine services that must hold while the app is in the background (audio).
    void AddPauseListener(std::function<void(bool)> listener) { pauseListeners_.push_back(std::move(listener)); }
    void Quit();
    bool quitRequested() const { return quitRequested_; }

    // Engine services hook into the frame here.
    void AddFrameHook(FramePhase phase, std::function<void()> hook);

    RoutineScheduler& routines() { return routines_; }

private:
    friend class GameObject;
    friend class Component;
    struct PendingLoad {
        std::string name;
        std::shared_ptr<AsyncOperation> operation;
        std::shared_ptr<std::atomic<bool>> preloaded;
    };

    void RunHooks(FramePhase phase);
    void StartPending();
    void UpdateAll();
    void LateUpdateAll();
    void ProcessDestroyed();
    void DestroyTree(GameObject* object, std::vector<GameObject*>& freed);
    void DestroyComponentNow(Component* component);
    void ActivatePendingScene();
    void ActivateScene(const std::string& name);
    void AwakeComponent(Component* component);
    void RemoveRoot(GameObject* object);
    void AddRoot(GameObject* object);
    template <class F>
    void ForEachLiveComponent(F&& f);

    std::vector<std::unique_ptr<GameObject>> objects_;
    std::vector<GameObject*> roots_;
    std::vector<Component*> components_;
    std::vector<Component*> pendingAwake_;
    std::vector<GameObject*> destroyQueue_;
    std::vector<Component*> componentDestroyQueue_;
    int batchDepth_ = 0;

    float deltaTime_ = 0, unscaledDeltaTime_ = 0, timeScale_ = 1;
    double time_ = 0, unscaledTime_ = 0;
    uint64_t frameCount_ = 0;
    int targetFrameRate_ = 60;

    std::map<std::string, SceneDefinition> scenes_;
    std::string activeScene_;
    int activeSceneId_ = 0;
    int nextSceneId_ = 1;
    std::unique_ptr<PendingLoad> pendingLoad_;
    std::vector<std::function<void(const std::string&)>> sceneLoadedListeners_;

    std::map<FramePhase, std::vector<std::function<void()>>> hooks_;
    std::vector<std::function<void(bool)>> pauseListeners_;
    bool paused_ = false;
    bool quitRequested_ = false;

    RoutineScheduler routines_;
};

template <class T>
T* World::FindObjectOfType(bool includeInactive) const {
    for (Component* c : components_) {
        if ((!includeInactive && !c->gameObject().activeInHierarchy())) continue;
        if (auto* t = dynamic_cast<T*>(c)) return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> World::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    for (Component* c : components_) {
        if ((!includeInactive && !c->gameObject().activeInHierarchy())) continue;
        if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
    }
    return out;
}

template <class T>
T* FindObjectOfType(bool includeInactive = false) { return World::Current()->FindObjectOfType<T>(includeInactive); }
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    return World::Current()->FindObjectsOfType<T>(includeInactive);
}

}  // namespace engine
