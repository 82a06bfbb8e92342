/*
 * Connects a component to its owner and to the current World's routines. The enabledCalled_ flag,
 * shared with GameObject's activation code, keeps OnEnable and OnDisable paired whichever side
 * causes the change.
 */
#include "engine/core/Component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/World.h"

namespace engine {

Transform& Component::transform() const { return owner_->transform(); }

const std::string& Component::name() const { return owner_->name(); }

void Component::SetEnabled(bool value) {
    if (enabled_ == value) return;
    enabled_ = value;
    // The new value is already stored, so a component that is not awake or sits on an inactive
    // object gets its callback later, or none.
    if (!awoken_ || destroyPending_ || !owner_->activeInHierarchy()) return;
    if (value && !enabledCalled_) {
        // Set before the callback, so a nested SetEnabled sees the new state.
        enabledCalled_ = true;
        OnEnable();
    } else if (!value && enabledCalled_) {
        enabledCalled_ = false;
        World::Current()->routines().StopAllOf(this);
        OnDisable();
    }
}

bool Component::isActiveAndEnabled() const { return enabled_ && owner_->activeInHierarchy(); }

RoutineHandle Component::StartRoutine(Routine routine) {
    // Being disabled does not prevent a start; an inactive object does, and yields an empty
    // handle.
    if (destroyPending_ || !owner_->activeInHierarchy()) return {};
    return World::Current()->routines().Start(this, std::move(routine));
}

void Component::StopRoutine(RoutineHandle& handle) {
    if (handle.valid() && World::Current()) World::Current()->routines().Stop(handle.id);
    handle = {};
}

void Component::StopAllRoutines() { World::Current()->routines().StopAllOf(this); }

std::string Component::TypeName() const {
    const char* mangled = typeid(*this).name();
    int status = 0;
    // The demangler allocates with malloc, hence free as the deleter.
    std::unique_ptr<char, void (*)(void*)> demangled(abi::__cxa_demangle(mangled, nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && demangled ? demangled.get() : mangled;
    // Dumps show the class as the game knows it, without namespaces.
    size_t colon = name.rfind("::");
    return colon == std::string::npos ? name : name.substr(colon + 2);
}

}  // namespace engine
