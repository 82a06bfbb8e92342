#pragma once
#include <functional>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"
#include "game/chapter/LevelPrefab.h"

namespace engine {
class SpriteRenderer;
}

// The objects of one picture on screen and how they change when the missing object is drawn;
// shared by the chapter screen and Online mode's word list.
class PictureSwap {
public:
    using Obj = engine::Ref<engine::GameObject>;

    // Copies the picture's templates under `parent`: the fixed rest and the missing objects as
    // authored, the before objects shown, the after objects hidden.
    static void Build(const LevelPrefab& prefab, engine::Transform* parent, std::vector<Obj>& listPrefab,
                      std::vector<Obj>& listObjBefore, std::vector<Obj>& listObjAfter, std::vector<Obj>& listItem);
    static void DestroyAll(std::vector<Obj>& list);

    // Hides the missing objects, fades the before objects out (then hides them) and the after
    // objects in; an after object tagged "abc" ends at its authored opacity.
    static void ChangAnim(std::vector<Obj>& listItem, std::vector<Obj>& listObjBefore, std::vector<Obj>& listObjAfter,
                          float fadeObjBefore, float fadeObjAfter);

    // The success effect of a drawn word: `view` flies from its resting place to the missing
    // object, which fades in; then `changAnim` runs and `burst` plays where the object is.
    struct SuccessEffect {
        Obj view, burst, restingPlace;
    };
    static void FlyToMissingObject(const SuccessEffect& effect, engine::GameObject* target,
                                   std::function<void()> changAnim);
    static void PlayParticles(engine::GameObject& object);

    static engine::TweenPtr FadeSprite(engine::SpriteRenderer& sprite, float alpha, float seconds);
    // Fades the object's own sprite or skeleton; false when it has neither.
    static bool FadeOwnGraphic(engine::GameObject& object, float alpha, float seconds, std::function<void()> done);
};
