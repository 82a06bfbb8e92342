/*
 * Sends clipboard text to the installed backend, or to a string of the process where the callback
 * is empty. One mutex guards both.
 */
#include "engine/platform/Clipboard.h"

#include <mutex>
#include <utility>

namespace engine {

namespace {

struct ClipboardState {
    std::mutex mutex;
    Clipboard::Backend backend;
    std::string own;
};

ClipboardState& State() {
    static ClipboardState state;
    return state;
}

}  // namespace

void Clipboard::Install(Backend backend) {
    std::lock_guard lock(State().mutex);
    State().backend = std::move(backend);
}

void Clipboard::Uninstall() { Install({}); }

std::string Clipboard::GetText() {
    std::lock_guard lock(State().mutex);
    // The callback runs with the mutex held, so a backend must not call Clipboard again: the mutex
    // is not recursive.
    return State().backend.get ? State().backend.get() : State().own;
}

void Clipboard::SetText(const std::string& text) {
    std::lock_guard lock(State().mutex);
    if (State().backend.set) State().backend.set(text);
    else State().own = text;
}

}  // namespace engine
