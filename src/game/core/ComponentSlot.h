#pragma once
#include <memory>

#include "engine/core/Component.h"

// Where a game-wide role is filled by a component of a later scene or system: the component
// registers itself for the role, and the slot reads as empty once that component is destroyed.
// Callers never hold on to what Get() returns beyond the current step. A role filled once per
// mode (the hint counter of each screen) uses one slot per key.
template <class Role, int Key = 0>
class ComponentSlot {
public:
    static void Register(Role* implementation, const engine::Component& owner) {
        auto& s = state();
        s.implementation = implementation;
        s.owner = &owner;
        s.life = owner.lifeToken();
    }

    static void Unregister(const Role* implementation) {
        auto& s = state();
        if (s.implementation == implementation) s = {};
    }

    static Role* Get() {
        auto& s = state();
        return s.life && s.life->alive ? s.implementation : nullptr;
    }

    // The component that fills the role, or none.
    static const engine::Component* Owner() { return Get() ? state().owner : nullptr; }

private:
    struct State {
        Role* implementation = nullptr;
        const engine::Component* owner = nullptr;
        std::shared_ptr<engine::LifeToken> life;
    };
    static State& state() {
        static State s;
        return s;
    }
};
