#pragma once
#include "engine/core/Object.h"
#include "engine/core/Template.h"

namespace engine {

// How a component with one live instance registers itself when created.
enum class InstancePolicy {
    FirstWins,         // the first one created stays registered; later ones are not
    LatestWins,        // every new one becomes the registered one
    ReplaceOld,        // a new one replaces the old one and destroys the old one's object
    DestroyDuplicate,  // a later one destroys its own object and the first one stays
};

// Holds the registered instance of T as a weak reference, so it reads as none once destroyed.
// Use from T::Awake: `if (!SingleInstance<T>::Register(this, policy)) return;`
// and from T::OnDestroy: `SingleInstance<T>::Unregister(this);`.
template <class T>
class SingleInstance {
public:
    static T* Get() { return slot().get(); }

    // False when the policy makes the new component give way (it should do nothing more).
    static bool Register(T* self, InstancePolicy policy) {
        T* current = slot().get();
        if (current == self) return true;
        switch (policy) {
            case InstancePolicy::FirstWins:
                if (current) return false;
                break;
            case InstancePolicy::LatestWins:
                break;
            case InstancePolicy::ReplaceOld:
                if (current) Destroy(&current->gameObject());
                break;
            case InstancePolicy::DestroyDuplicate:
                if (current) { Destroy(&self->gameObject()); return false; }
                break;
        }
        slot() = Ref<T>(self);
        return true;
    }

    static void Unregister(T* self) {
        if (slot().get() == self) slot().reset();
    }

private:
    static Ref<T>& slot() {
        static Ref<T> instance;
        return instance;
    }
};

}  // namespace engine
