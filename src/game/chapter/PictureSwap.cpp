/*
 * Creates the on-screen objects of a picture and plays its change to the completed state. Build
 * appends to four lists, which ChangAnim later hides, fades out or fades in, and DestroyAll
 * empties a list. FlyToMissingObject moves the effect to the target, then OnEffectArrived fades
 * the target in and runs the caller's callback. Object references kept for a later step are tested
 * again there, since the object may be destroyed meanwhile.
 */
#include "game/chapter/PictureSwap.h"

#include "engine/core/Template.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"

using engine::GameObject;
using engine::Tweens;

namespace {

// Puts the view back where the next flight begins and hides it. Without a resting place it stays
// where it landed.
void ResetTravellingEffect(const PictureSwap::SuccessEffect& effect) {
    if (!effect.view) return;
    if (effect.restingPlace) effect.view->transform().SetPosition(effect.restingPlace->transform().position());
    effect.view->SetActive(false);
}

void PlayBurst(const PictureSwap::SuccessEffect& effect) {
    if (!effect.burst) return;
    effect.burst->SetActive(true);
    PictureSwap::PlayParticles(*effect.burst);
}

void OnEffectArrived(const PictureSwap::SuccessEffect& effect, GameObject& target, std::function<void()> changAnim) {
    // The burst is placed now, while the target is at hand; the later step holds only the effect
    // and the callback.
    if (effect.burst) effect.burst->transform().SetPosition(target.transform().position());
    auto thenShow = [effect, changAnim] {
        changAnim();
        ResetTravellingEffect(effect);
        PlayBurst(effect);
    };
    // A target without its own graphic returns false and leaves thenShow unused, so the children's
    // fade can take it over.
    if (PictureSwap::FadeOwnGraphic(target, 1, 0.75f, thenShow)) return;
    std::vector<engine::SpriteRenderer*> childImages;
    for (engine::Transform* child : target.transform().children()) {
        // Takes at most one sprite from each direct child.
        if (auto* sprite = child->gameObject().GetComponentInChildren<engine::SpriteRenderer>(true)) childImages.push_back(sprite);
    }
    // With nothing to fade, the callback runs at once and the burst stays hidden.
    if (childImages.empty()) {
        ResetTravellingEffect(effect);
        if (effect.burst) effect.burst->SetActive(false);
        changAnim();
        return;
    }
    // Only the first child's fade triggers the next step. It takes 0.75 s and the others 1 s, so
    // the callback runs about 0.25 s before those finish.
    PictureSwap::FadeSprite(*childImages.front(), 1, 0.75f)->OnComplete(thenShow);
    for (size_t i = 1; i < childImages.size(); ++i) PictureSwap::FadeSprite(*childImages[i], 1, 1.f);
}

}  // namespace

void PictureSwap::PlayParticles(GameObject& object) {
    for (auto* system : object.GetComponentsInChildren<engine::ParticleSystem>(true)) system->Play();
}

void PictureSwap::FlyToMissingObject(const SuccessEffect& effect, GameObject* target, std::function<void()> changAnim) {
    GameObject* view = effect.view.get();
    // Without a view the flight is skipped and the fade starts directly; without a target only the
    // callback runs. The callback is called without a test, so it must not be empty.
    if (!target || !view) {
        if (target) OnEffectArrived(effect, *target, changAnim);
        else changAnim();
        return;
    }
    view->SetActive(true);
    PlayParticles(*view);
    Obj targetRef(target);
    Tweens::DOMove(view->transform(), target->transform().position(), 0.5f)->OnComplete([effect, targetRef, changAnim] {
        if (targetRef) OnEffectArrived(effect, *targetRef, changAnim);
        else changAnim();
    });
}

void PictureSwap::Build(const LevelPrefab& prefab, engine::Transform* parent, std::vector<Obj>& listPrefab,
                        std::vector<Obj>& listObjBefore, std::vector<Obj>& listObjAfter, std::vector<Obj>& listItem) {
    // A visibility of 1 shows the copy, -1 hides it, and 0 skips the call. Copies are added to
    // what the list already holds, so a list must be emptied first if the old picture is to go.
    auto build = [parent](const LevelPrefab::Templates& templates, std::vector<Obj>& to, int visibility) {
        for (const auto& recipe : templates) {
            GameObject* object = engine::Instantiate(recipe, parent);
            if (visibility != 0) object->SetActive(visibility > 0);
            to.emplace_back(object);
        }
    };
    build(prefab.listPrefab, listPrefab, 0);
    build(prefab.objBefore, listObjBefore, 1);
    build(prefab.objAfter, listObjAfter, -1);
    build(prefab.item, listItem, 0);
}

void PictureSwap::DestroyAll(std::vector<Obj>& list) {
    for (auto& object : list) {
        if (object) engine::Destroy(object.get());
    }
    list.clear();
}

// The tween works through a raw pointer, so the sprite must live as long as the tween runs.
engine::TweenPtr PictureSwap::FadeSprite(engine::SpriteRenderer& sprite, float alpha, float seconds) {
    auto* target = &sprite;
    return Tweens::To<float>([target] { return target->color.a; },
                             [target](const float& a) { target->color = target->color.WithAlpha(a); }, alpha, seconds)
        ->SetTarget(target);
}

// A sprite is preferred to a skeleton. When neither is found, `done` is never called and the
// caller must handle that case.
bool PictureSwap::FadeOwnGraphic(GameObject& object, float alpha, float seconds, std::function<void()> done) {
    engine::TweenPtr tween;
    if (auto* sprite = object.GetComponent<engine::SpriteRenderer>()) {
        tween = FadeSprite(*sprite, alpha, seconds);
    } else if (auto* skeleton = object.GetComponent<engine::SkeletonGraphic>()) {
        tween = Tweens::DOFade(*skeleton, alpha, seconds);
    } else {
        return false;
    }
    if (done) tween->OnComplete(std::move(done));
    return true;
}

void PictureSwap::ChangAnim(std::vector<Obj>& listItem, std::vector<Obj>& listObjBefore, std::vector<Obj>& listObjAfter,
                            float fadeObjBefore, float fadeObjAfter) {
    for (auto& item : listItem) {
        if (item) item->SetActive(false);
    }
    auto fadeOutAndHide = [fadeObjBefore](GameObject& object) {
        Obj ref(&object);
        return FadeOwnGraphic(object, 0, fadeObjBefore, [ref] { if (ref) ref->SetActive(false); });
    };
    for (auto& before : listObjBefore) {
        // An object without its own graphic has its direct children faded and hidden one by one,
        // while it stays active itself.
        if (!before || fadeOutAndHide(*before)) continue;
        for (engine::Transform* child : before->transform().children()) fadeOutAndHide(child->gameObject());
    }
    for (auto& after : listObjAfter) {
        if (!after) continue;
        if (auto* sprite = after->GetComponent<engine::SpriteRenderer>()) {
            after->SetActive(true);
            // The alpha is read before it is zeroed. With an authored 0.4, an object tagged "abc"
            // ends at 0.4 and one with another tag at 1.
            const float authored = sprite->color.a;
            sprite->color = sprite->color.WithAlpha(0);
            FadeSprite(*sprite, after->tag() == "abc" ? authored : 1.f, fadeObjAfter);
        } else if (auto* skeleton = after->GetComponent<engine::SkeletonGraphic>()) {
            after->SetActive(true);
            skeleton->color = skeleton->color.WithAlpha(0);
            Tweens::DOFade(*skeleton, 1, fadeObjAfter);
        }
    }
}
