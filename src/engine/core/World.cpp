/*
 * Drives the game frame by frame and manages the lifetime of its objects, components and scenes.
 * Tick advances the clocks, then runs hooks, component callbacks and routines in a fixed order,
 * leaving destruction and scene changes until after Render. Destruction has two stages:
 * MarkDestroy flags and queues, and ProcessDestroyed later makes the callbacks and releases the
 * memory. Scene loads are likewise recorded as pending and carried out by ActivatePendingScene,
 * except through LoadSceneImmediately.
 */
#include "engine/core/World.h"

#include <algorithm>
#include <future>
#include <thread>

#include "engine/platform/Log.h"

namespace engine {

namespace {
World* g_world = nullptr;
// Progress reported once the preload is finished; the last step to 1 comes with activation in
// ActivatePendingScene.
constexpr float kPreloadedProgress = 0.9f;
}  // namespace

namespace routine_detail {
double GameTimeNow() { return g_world ? g_world->time() : 0; }
double RealTimeNow() { return g_world ? g_world->unscaledTime() : 0; }
uint64_t FrameNow() { return g_world ? g_world->frameCount() : 0; }
}  // namespace routine_detail

// The newest world becomes the current one. Ids start at 1, so objects made before any scene is
// loaded belong to scene 1, and the first scene activated gets 2.
World::World() {
    if (g_world) Log::Warning("a second world replaces the first");
    g_world = this;
    activeSceneId_ = nextSceneId_++;
}

World::~World() {
    // Everything still alive is destroyed as on quit, then freed.
    for (GameObject* root : std::vector<GameObject*>(roots_)) MarkDestroy(root);
    // g_world stays set until this returns, so OnDisable and OnDestroy can still reach
    // World::Current().
    ProcessDestroyed();
    if (g_world == this) g_world = nullptr;
}

World* World::Current() { return g_world; }

void World::AddFrameHook(FramePhase phase, std::function<void()> hook) { hooks_[phase].push_back(std::move(hook)); }

void World::RunHooks(FramePhase phase) {
    auto it = hooks_.find(phase);
    if (it == hooks_.end()) return;
    for (size_t i = 0; i < it->second.size(); ++i) it->second[i]();
}

void World::Tick(double realDeltaSeconds) {
    unscaledDeltaTime_ = static_cast<float>(realDeltaSeconds);
    // With a step of 0.02 s and timeScale_ 0.5, game time moves by 0.01 and unscaled time by 0.02.
    // At scale 0 game time stands still, but Update goes on.
    deltaTime_ = unscaledDeltaTime_ * timeScale_;
    unscaledTime_ += realDeltaSeconds;
    time_ += realDeltaSeconds * timeScale_;
    ++frameCount_;

    RunHooks(FramePhase::BeforeUpdate);
    StartPending();
    UpdateAll();
    routines_.Step(time_, unscaledTime_, frameCount_);
    RunHooks(FramePhase::AfterRoutines);
    LateUpdateAll();
    RunHooks(FramePhase::Render);
    ProcessDestroyed();
    ActivatePendingScene();
    RunHooks(FramePhase::EndOfFrame);
}

template <class F>
void World::ForEachLiveComponent(F&& f) {
    // The count is taken once, so components added by a callback wait for the next pass; the
    // second bound covers a list that shrinks meanwhile. An index survives push_back moving the
    // storage, which an iterator would not.
    size_t count = components_.size();
    for (size_t i = 0; i < count && i < components_.size(); ++i) {
        Component* c = components_[i];
        if (c->destroyPending_ || !c->awoken_ || !c->isActiveAndEnabled()) continue;
        f(c);
    }
}

void World::StartPending() {
    ForEachLiveComponent([](Component* c) {
        if (c->started_) return;
        c->started_ = true;
        c->Start();
    });
}

void World::UpdateAll() {
    ForEachLiveComponent([](Component* c) {
        // A component woken since StartPending has had no Start yet, so it is skipped here and in
        // LateUpdateAll until the next frame.
        if (c->started_) c->Update();
    });
}

void World::LateUpdateAll() {
    ForEachLiveComponent([](Component* c) {
        if (c->started_) c->LateUpdate();
    });
}

GameObject* World::CreateObject(std::string name, Transform* parent) {
    auto object = std::unique_ptr<GameObject>(new GameObject(std::move(name), activeSceneId_));
    GameObject* raw = object.get();
    objects_.push_back(std::move(object));
    if (parent) {
        // A child takes over its parent's scene and persistence; only an object made without a
        // parent enters roots_ here.
        raw->sceneId_ = parent->gameObject().sceneId_;
        raw->persistent_ = parent->gameObject().persistent_;
        raw->transform_.SetParent(parent, false);
    } else {
        AddRoot(raw);
    }
    return raw;
}

void World::AddRoot(GameObject* object) {
    if (std::find(roots_.begin(), roots_.end(), object) == roots_.end()) roots_.push_back(object);
}

void World::RemoveRoot(GameObject* object) {
    roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
}

void World::AwakeComponent(Component* c) {
    if (c->awoken_ || c->destroyPending_ || !c->gameObject().activeInHierarchy()) return;
    // Set before Awake, so a nested call for the same component returns at once. Awake may
    // disable, deactivate or destroy it, which is why the conditions are tested again before
    // OnEnable.
    c->awoken_ = true;
    c->Awake();
    if (c->enabled_ && !c->destroyPending_ && c->gameObject().activeInHierarchy() && !c->enabledCalled_) {
        c->enabledCalled_ = true;
        c->OnEnable();
    }
}

// Only the outermost call wakes components: with two nested batches the inner one takes the depth
// from 2 to 1 and returns. An unmatched call is reset to 0. The queue is swapped out and the loop
// repeats because an Awake may queue more.
void World::EndBatch() {
    if (--batchDepth_ > 0) return;
    batchDepth_ = 0;
    while (!pendingAwake_.empty()) {
        std::vector<Component*> batch;
        batch.swap(pendingAwake_);
        for (Component* c : batch) {
            if (c->IsAlive()) AwakeComponent(c);
        }
    }
}

// Flags the whole subtree at once, so the remaining passes of the frame skip its components. Null
// and already marked objects are ignored.
void World::MarkDestroy(GameObject* object) {
    if (!object || object->destroyPending_) return;
    object->destroyPending_ = true;
    for (auto& c : object->components_) c->destroyPending_ = true;
    for (Transform* child : object->transform_.children()) MarkDestroy(&child->gameObject());
    destroyQueue_.push_back(object);
}

void World::MarkDestroy(Component* component) {
    if (!component || component->destroyPending_) return;
    component->destroyPending_ = true;
    componentDestroyQueue_.push_back(component);
}

// OnDisable is called only if OnEnable was, and OnDestroy only if Awake was, so a component that
// was never woken gets neither.
void World::DestroyComponentNow(Component* c) {
    if (c->enabledCalled_) { c->enabledCalled_ = false; c->OnDisable(); }
    if (c->awoken_) c->OnDestroy();
    routines_.StopAllOf(c);
    components_.erase(std::remove(components_.begin(), components_.end(), c), components_.end());
}

void World::DestroyTree(GameObject* object, std::vector<GameObject*>& freed) {
    for (auto& c : object->components_) DestroyComponentNow(c.get());
    for (Transform* child : std::vector<Transform*>(object->transform_.children())) {
        DestroyTree(&child->gameObject(), freed);
    }
    object->MarkDead();
    for (auto& c : object->components_) c->MarkDead();
    freed.push_back(object);
}

void World::ProcessDestroyed() {
    // Callbacks may destroy more, so rounds repeat until both queues stay empty. Components go
    // first, while an owner queued in the same round is still in memory.
    while (!destroyQueue_.empty() || !componentDestroyQueue_.empty()) {
        std::vector<Component*> components;
        components.swap(componentDestroyQueue_);
        for (Component* c : components) {
            if (!c->IsAlive()) continue;
            DestroyComponentNow(c);
            c->MarkDead();
            auto& list = c->owner_->components_;
            // This drops the owner's hold on the component, so c must not be used afterwards.
            list.erase(std::remove_if(list.begin(), list.end(), [c](auto& p) { return p.get() == c; }), list.end());
        }
        std::vector<GameObject*> marked;
        marked.swap(destroyQueue_);
        std::vector<GameObject*> freed;
        for (GameObject* object : marked) {
            if (object->IsAlive()) DestroyTree(object, freed);
        }
        for (GameObject* object : freed) {
            // Links to and from dead objects are cut before objects_ releases them, so surviving
            // parents, children and roots_ do not point at freed memory.
            object->transform_.DetachFromParent();
            for (Transform* child : object->transform_.children_) child->parent_ = nullptr;
            object->transform_.children_.clear();
            RemoveRoot(object);
        }
        std::erase_if(objects_, [](auto& o) { return !o->IsAlive(); });
    }
}

void World::RegisterScene(const std::string& name, SceneDefinition definition) {
    scenes_[name] = std::move(definition);
}

// Only records the request. A later request replaces one still pending, while an unknown name
// leaves it as it is.
void World::LoadScene(const std::string& name) {
    if (!SceneExists(name)) { Log::Error("no scene named {}", name); return; }
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->name = name;
}

std::shared_ptr<AsyncOperation> World::LoadSceneAsync(const std::string& name) {
    auto operation = std::make_shared<AsyncOperation>();
    if (!SceneExists(name)) { Log::Error("no scene named {}", name); return operation; }
    pendingLoad_ = std::make_unique<PendingLoad>();
    pendingLoad_->name = name;
    pendingLoad_->operation = operation;
    pendingLoad_->preloaded = std::make_shared<std::atomic<bool>>(false);
    // Copied, like the shared flag, so the thread touches neither the scene map nor pendingLoad_,
    // which another request may replace meanwhile.
    auto preload = scenes_[name].preload;
    auto flag = pendingLoad_->preloaded;
    // Nothing to read: ready at once, so that the load takes the same frames on every run.
    if (!preload) {
        operation->progress_ = kPreloadedProgress;
        *flag = true;
        return operation;
    }
    // The preload reads files only; objects are made on the main thread at activation.
    // The flag first: a caller that sees 0.9 may allow activation on the very next frame.
    std::thread([preload, flag, operation] {
        if (preload) preload();
        *flag = true;
        operation->progress_ = kPreloadedProgress;
    }).detach();
    return operation;
}

void World::ActivatePendingScene() {
    if (!pendingLoad_) return;
    if (pendingLoad_->operation) {
        if (!*pendingLoad_->preloaded || !pendingLoad_->operation->allowSceneActivation) return;
    }
    // Moved out first, so a build function or listener that requests another scene fills a new
    // pendingLoad_ for a later Tick.
    auto load = std::move(pendingLoad_);
    ActivateScene(load->name);
    if (load->operation) {
        load->operation->progress_ = 1.f;
        load->operation->done_ = true;
    }
}

void World::ActivateScene(const std::string& name) {
    for (GameObject* root : std::vector<GameObject*>(roots_)) {
        if (!root->persistent_) MarkDestroy(root);
    }
    ProcessDestroyed();
    activeScene_ = name;
    activeSceneId_ = nextSceneId_++;
    BeginBatch();
    if (scenes_[name].build) scenes_[name].build();
    EndBatch();
    // Unless an outer batch is open, active components are awake by now, but their Start waits for
    // the next StartPending.
    for (size_t i = 0; i < sceneLoadedListeners_.size(); ++i) sceneLoadedListeners_[i](name);
}

// Runs the preload on the calling thread and blocks until the scene is built. A pending load stays
// queued.
void World::LoadSceneImmediately(const std::string& name) {
    if (!SceneExists(name)) { Log::Error("no scene named {}", name); return; }
    if (scenes_[name].preload) scenes_[name].preload();
    ActivateScene(name);
}

void World::AddSceneLoadedListener(std::function<void(const std::string&)> listener) {
    sceneLoadedListeners_.push_back(std::move(listener));
}

// Notifies on every call, even when the state does not change. Services hear of it before
// components, and inactive components are told too if they were ever woken.
void World::SetPaused(bool paused) {
    paused_ = paused;
    for (auto& listener : pauseListeners_) listener(paused);
    for (Component* c : std::vector<Component*>(components_)) {
        if (c->IsAlive() && !c->destroyPending_ && c->awoken_) c->OnApplicationPause(paused);
    }
}

void World::Quit() {
    if (quitRequested_) return;
    // Set first, so an OnApplicationQuit that calls Quit again returns at once. Nothing is
    // destroyed here.
    quitRequested_ = true;
    for (Component* c : std::vector<Component*>(components_)) {
        if (c->IsAlive() && !c->destroyPending_ && c->awoken_) c->OnApplicationQuit();
    }
}

}  // namespace engine
