#pragma once
#include <string>
#include <utility>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"

// Creates the objects that live for the whole run, before the first scene is loaded.
class GameBootstrap {
public:
    // Creates them once per world, in the order they depend on each other; false when they
    // already exist.
    static bool CreateGameWideObjects();

    // One game-wide object: a root object of that name, kept across scene loads, carrying T.
    template <class T, class... Args>
    static T* GameWide(std::string name, Args&&... args) {
        engine::GameObject* object = engine::GameObject::Create(std::move(name));
        engine::DontDestroyOnLoad(object);
        return object->AddComponent<T>(std::forward<Args>(args)...);
    }
};
