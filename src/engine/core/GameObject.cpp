/*
 * Creates, finds, activates, copies and destroys objects in the current World. An object counts as
 * active when it and its ancestors have activeSelf_ set, so a change at one level is passed down
 * the tree to the components below. The World keeps the root list, a list of components and the
 * queue of those waiting for Awake while a batch is open.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Template.h"
#include "engine/core/World.h"

namespace engine {

GameObject::GameObject(std::string name, int sceneId) : name_(std::move(name)), sceneId_(sceneId) {}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return World::Current()->CreateObject(std::move(name), parent);
}

GameObject* GameObject::Find(std::string_view path) {
    World* world = World::Current();
    if (!world) return nullptr;
    size_t slash = path.find('/');
    std::string_view rootName = path.substr(0, slash);
    // "A/B/C" splits into root "A" and "B/C" for the transform to resolve; without a slash the
    // root itself is the result.
    std::string_view rest = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    for (GameObject* root : world->RootObjects()) {
        if (!root->activeSelf_ || root->name_ != rootName) continue;
        Transform* found = rest.empty() ? &root->transform_ : root->transform_.Find(rest);
        // An inactive match does not end the search, since another root may have the same name.
        if (found && found->gameObject().activeInHierarchy()) {
            return &found->gameObject();
        }
    }
    return nullptr;
}

std::string GameObject::Path() const {
    std::string path = name_;
    for (const Transform* t = transform_.parent(); t; t = t->parent()) path = t->gameObject().name_ + "/" + path;
    return path;
}

bool GameObject::activeInHierarchy() const {
    for (const Transform* t = &transform_; t; t = t->parent()) {
        if (!t->gameObject().activeSelf_) return false;
    }
    return true;
}

void GameObject::SetActive(bool value) {
    if (activeSelf_ == value) return;
    bool was = activeInHierarchy();
    activeSelf_ = value;
    // Under an inactive parent the object is inactive before and after, so the flag changes and no
    // callback runs.
    if (was != activeInHierarchy()) PropagateActivation(was);
}

void GameObject::PropagateActivation(bool wasActive) {
    World* world = World::Current();
    bool now = activeInHierarchy();
    // Indexed because a callback may attach components, and growing the vector would invalidate
    // iterators.
    for (size_t i = 0; i < components_.size(); ++i) {
        Component* c = components_[i].get();
        if (c->destroyPending_) continue;
        if (now) {
            if (!c->awoken_) {
                // Inside a batch Awake is put off, so the component is queued instead of being
                // woken half-built.
                if (world->batchDepth_ > 0) { world->pendingAwake_.push_back(c); continue; }
                world->AwakeComponent(c);
            } else if (c->enabled_ && !c->enabledCalled_) {
                c->enabledCalled_ = true;
                c->OnEnable();
            }
        } else {
            // Routines stop before OnDisable, the same order as in Component::SetEnabled.
            world->routines().StopAllOf(c);
            if (c->enabledCalled_) { c->enabledCalled_ = false; c->OnDisable(); }
        }
    }
    // Works on a copy of the child list, as callbacks may add or move children.
    for (Transform* child : std::vector<Transform*>(transform_.children())) {
        GameObject& go = child->gameObject();
        // A child switched off itself was inactive before and stays so, which spares its whole
        // subtree.
        if (go.activeSelf_) go.PropagateActivation(wasActive);
    }
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component) {
    Component* raw = component.get();
    // The owner must be set before AwakeComponent, because the component's accessors go through
    // it. This object owns the component; the World's list holds a plain pointer.
    raw->owner_ = this;
    components_.push_back(std::move(component));
    World* world = World::Current();
    world->components_.push_back(raw);
    if (world->batchDepth_ > 0) world->pendingAwake_.push_back(raw);
    else world->AwakeComponent(raw);
    return raw;
}

void GameObject::OnParentChanged() {
    World* world = World::Current();
    if (!world) return;
    // Keeps the root list to objects without a parent, which Find depends on.
    if (transform_.parent()) world->RemoveRoot(this);
    else world->AddRoot(this);
}

int GameObject::RootIndex() const {
    auto& roots = World::Current()->roots_;
    // For an object that is not a root this gives the number of roots.
    return static_cast<int>(std::find(roots.begin(), roots.end(), this) - roots.begin());
}

void GameObject::SetRootIndex(int index) {
    auto& roots = World::Current()->roots_;
    roots.erase(std::remove(roots.begin(), roots.end(), this), roots.end());
    // Clamped after the removal, so the largest index means last: with three roots, index 5
    // becomes 2.
    index = std::clamp(index, 0, static_cast<int>(roots.size()));
    roots.insert(roots.begin() + index, this);
}

GameObject* Instantiate(const std::shared_ptr<const Template>& recipe, Transform* parent) {
    World* world = World::Current();
    // Build runs inside the batch so that components can wait for Awake until the object is
    // assembled.
    world->BeginBatch();
    GameObject* object = world->CreateObject(recipe ? recipe->name() : "Object", parent);
    object->template_ = recipe;
    if (recipe) recipe->Build(*object);
    world->EndBatch();
    return object;
}

GameObject* Instantiate(const GameObject* original, Transform* parent) {
    if (!original) return nullptr;
    // The copy is rebuilt from the original's template. Components or children added to the
    // original since then are not carried over, nor is its active flag; the name and the root
    // transform are.
    GameObject* copy = Instantiate(original->sourceTemplate(), parent);
    copy->SetName(original->name());
    const Transform& from = original->transform();
    Transform& to = copy->transform();
    if (from.isRect()) {
        to.SetAnchors(from.anchorMin(), from.anchorMax());
        to.SetPivot(from.pivot());
        to.SetSizeDelta(from.sizeDelta());
        to.SetAnchoredPosition(from.anchoredPosition());
    } else {
        to.SetLocalPosition(from.localPosition());
    }
    to.SetLocalRotation(from.localRotation());
    to.SetLocalScale(from.localScale());
    return copy;
}

void Destroy(GameObject* object) {
    // Only marks the object, so pointers to it are not invalidated by this line itself. Null is
    // ignored.
    if (object && World::Current()) World::Current()->MarkDestroy(object);
}

void Destroy(Component* component) {
    if (component && World::Current()) World::Current()->MarkDestroy(component);
}

void DontDestroyOnLoad(GameObject* object) {
    if (!object) return;
    // Starts at the root, so passing a nested object keeps its whole tree. Children attached later
    // are not flagged by this walk.
    GameObject& root = object->transform().root()->gameObject();
    std::vector<GameObject*> stack{&root};
    while (!stack.empty()) {
        GameObject* go = stack.back();
        stack.pop_back();
        go->persistent_ = true;
        for (Transform* child : go->transform().children()) stack.push_back(&child->gameObject());
    }
}

}  // namespace engine
