#pragma once
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class GameObject;
class Transform;

// Behaviour attached to a game object. The engine calls, in this order:
//   Awake      once, when the component exists on an active object (at once, or at first activation)
//   OnEnable   after Awake, and whenever the component or its object becomes active again
//   Start      once, before the component's first Update (on the next frame after creation)
//   Update     every frame while active and enabled; LateUpdate after routines and tweens
//   OnDisable  when the component or its object stops being active
//   OnApplicationPause(bool) / OnApplicationQuit  broadcast to every live component
//   OnDestroy  at the end of the frame in which it (or its object) was destroyed
class Component : public Object {
public:
    ~Component() override = default;

    GameObject& gameObject() const { return *owner_; }
    Transform& transform() const;
    const std::string& name() const;

    bool enabled() const { return enabled_; }
    void SetEnabled(bool value);
    bool isActiveAndEnabled() const;

    // Resumable routines; they stop when the component is destroyed or its object deactivated.
    RoutineHandle StartRoutine(Routine routine);
    void StopRoutine(RoutineHandle& handle);
    void StopAllRoutines();

    template <class T>
    T* GetComponent() const;

    // The component's class name as shown in state dumps.
    virtual std::string TypeName() const;
    // The component's own state fields by name, for state dumps.
    virtual void WriteState(nlohmann::json& out) const {}

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnApplicationPause(bool paused) {}
    virtual void OnApplicationQuit() {}

private:
    friend class GameObject;
    friend class World;

    GameObject* owner_ = nullptr;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool enabledCalled_ = false;
    bool destroyPending_ = false;
};

}  // namespace engine

#include "engine/core/GameObject.h"

namespace engine {
template <class T>
T* Component::GetComponent() const { return owner_->GetComponent<T>(); }
}  // namespace engine
