/*
 * Owns a scene object's components and its embedded transform, and answers typed lookups over
 * them. A component enters through AddComponent, which passes ownership to AttachComponent and
 * returns a plain pointer. The lookups match by dynamic_cast and skip components whose life token
 * is dead. The child and parent variants follow the links held by Transform, coming back from a
 * transform to its object through gameObject().
 */
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Component;
class Template;

// An object in a scene: a name, a tag, a layer, an active flag, a transform and components.
class GameObject : public Object {
public:
    // Creates an object in the active scene (under parent when given).
    static GameObject* Create(std::string name, Transform* parent = nullptr);
    // Active object by hierarchy path, "Root/Child/Button"; none when missing or inactive.
    static GameObject* Find(std::string_view path);

    ~GameObject() override;

    const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void SetTag(std::string tag) { tag_ = std::move(tag); }
    const std::string& layer() const { return layer_; }
    void SetLayer(std::string layer) { layer_ = std::move(layer); }
    Transform& transform() { return transform_; }
    const Transform& transform() const { return transform_; }
    std::string Path() const;

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const;
    void SetActive(bool value);

    template <class T, class... Args>
    T* AddComponent(Args&&... args);
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;
    // The list may hold components already marked dead, which is why the lookups below test
    // IsAlive; code that walks it directly needs the same test.
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Which scene the object belongs to; persistent objects survive scene loads.
    int sceneId() const { return sceneId_; }
    bool persistent() const { return persistent_; }
    bool destroyPending() const { return destroyPending_; }
    const std::shared_ptr<const Template>& sourceTemplate() const { return template_; }

private:
    friend class World;
    friend class Transform;
    friend class Component;
    friend GameObject* Instantiate(const std::shared_ptr<const Template>&, Transform*);
    friend void DontDestroyOnLoad(GameObject*);

    GameObject(std::string name, int sceneId);
    Component* AttachComponent(std::unique_ptr<Component> component);
    void OnParentChanged();
    int RootIndex() const;
    void SetRootIndex(int index);
    void PropagateActivation(bool wasActive);

    std::string name_;
    std::string tag_ = "Untagged";
    std::string layer_ = "Default";
    // Held by value and built with a reference back to this object. Members are destroyed in
    // reverse order, so components_ goes before the transform does.
    Transform transform_{*this};
    std::vector<std::unique_ptr<Component>> components_;
    bool activeSelf_ = true;
    bool destroyPending_ = false;
    bool persistent_ = false;
    int sceneId_ = 0;
    // Shared ownership keeps the recipe alive for as long as this object refers to it.
    std::shared_ptr<const Template> template_;
};

}  // namespace engine

#include "engine/core/Component.h"

namespace engine {

template <class T, class... Args>
T* GameObject::AddComponent(Args&&... args) {
    // T is fully constructed before AttachComponent takes it, so its constructor runs while the
    // component is not yet attached.
    return static_cast<T*>(AttachComponent(std::make_unique<T>(std::forward<Args>(args)...)));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : components_) {
        if (c->IsAlive()) {
            // dynamic_cast lets T be a base class or interface; the first live match in list order
            // wins.
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
        }
    }
    return nullptr;
}

// Searches depth first, this object before its children. The activity test repeats at each level,
// so an inactive child hides its whole subtree unless includeInactive is set.
template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* own = GetComponent<T>()) return own;
    for (Transform* child : transform_.children()) {
        if (T* found = child->gameObject().GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    // A std::function, because the walk has to call itself by name. Results come out parent first,
    // in child order.
    std::function<void(const GameObject&)> visit = [&](const GameObject& go) {
        if (!includeInactive && !go.activeInHierarchy()) return;
        for (auto& c : go.components_) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive()) out.push_back(t);
        }
        for (Transform* child : go.transform_.children()) visit(child->gameObject());
    };
    visit(*this);
    return out;
}

// Starts at this object itself, then climbs to the root. Activity is not tested, so a component on
// an inactive ancestor is found too.
template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>()) return found;
    }
    return nullptr;
}

}  // namespace engine
