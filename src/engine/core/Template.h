#pragma once
#include <functional>
#include <memory>
#include <string>

namespace engine {

class GameObject;
class Transform;

// A recipe for an object tree: instantiating it builds a fresh copy under a parent.
class Template {
public:
    using Builder = std::function<void(GameObject& root)>;

    Template(std::string name, Builder builder) : name_(std::move(name)), builder_(std::move(builder)) {}
    static std::shared_ptr<const Template> Make(std::string name, Builder builder) {
        return std::make_shared<const Template>(std::move(name), std::move(builder));
    }

    const std::string& name() const { return name_; }
    void Build(GameObject& root) const { if (builder_) builder_(root); }

private:
    std::string name_;
    Builder builder_;
};

// Builds an object from the template (its root is named after the template).
GameObject* Instantiate(const std::shared_ptr<const Template>& recipe, Transform* parent = nullptr);
// A copy of an object that was built from a template, with the original's transform values.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// Marks the object (and later its children) for destruction at the end of the frame.
void Destroy(GameObject* object);
void Destroy(class Component* component);
// Keeps a root object alive across scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace engine
