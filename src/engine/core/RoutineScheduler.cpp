/*
 * Keeps started coroutines in entries and resumes those whose wait is over. Start runs a routine
 * up to its first wait; Step then checks the innermost nested routine of each entry, continues it
 * through Resume and finally compacts the list. Stop may be called from inside the routine it
 * stops, so it just flags a running entry, and Start or Resume destroys the coroutine once control
 * returns.
 */
#include "engine/core/RoutineScheduler.h"

#include <algorithm>

namespace engine {

namespace {
RoutineScheduler* g_current = nullptr;
constexpr double kTimeEpsilon = 1e-6;

Routine::Handle Innermost(Routine::Handle h) {
    while (h.promise().child) h = h.promise().child;
    return h;
}

// Promises link downwards only, so a parent is found by walking from the root.
Routine::Handle ParentOf(Routine::Handle root, Routine::Handle child) {
    for (Routine::Handle h = root; h; h = h.promise().child) {
        if (h.promise().child == child) return h;
    }
    return nullptr;
}
}  // namespace

RoutineScheduler::RoutineScheduler() { g_current = this; }

RoutineScheduler::~RoutineScheduler() {
    for (auto& e : entries_) {
        if (e->root) e->root.destroy();
    }
    if (g_current == this) g_current = nullptr;
}

RoutineScheduler* RoutineScheduler::Current() { return g_current; }

RoutineHandle RoutineScheduler::Start(Component* owner, Routine routine) {
    Routine::Handle h = routine.release();
    if (!h) return {};
    auto entry = std::make_unique<Entry>();
    entry->id = nextId_++;
    entry->owner = owner;
    entry->ownerToken = owner ? reinterpret_cast<const Object*>(owner)->lifeToken() : nullptr;
    entry->root = h;
    // entries_ may grow while the routine runs, if it starts another. This reference stays good
    // because it points at the heap Entry, not at the vector slot.
    Entry& e = *entry;
    entries_.push_back(std::move(entry));
    e.running = true;
    h.resume();
    e.running = false;
    // A routine that ended at once still returns its id, for which IsRunning gives false.
    if (h.done() || e.stopped) {
        h.destroy();
        e.root = nullptr;
        return {e.id};
    }
    return {e.id};
}

void RoutineScheduler::Stop(uint64_t id) {
    for (auto& e : entries_) {
        if (e->id != id || !e->root) continue;
        e->stopped = true;
        // Destroying a coroutine while it executes is undefined behaviour, so a running one keeps
        // its root for now.
        if (!e->running) { e->root.destroy(); e->root = nullptr; }
    }
}

void RoutineScheduler::StopAllOf(const Component* owner) {
    for (auto& e : entries_) {
        if (e->owner == owner && e->root) Stop(e->id);
    }
}

bool RoutineScheduler::IsRunning(uint64_t id) const {
    for (auto& e : entries_) {
        if (e->id == id) return e->root && !e->stopped;
    }
    return false;
}

size_t RoutineScheduler::Count() const {
    return std::count_if(entries_.begin(), entries_.end(), [](auto& e) { return e->root && !e->stopped; });
}

bool RoutineScheduler::Ready(const RoutineWait& w, double gameTime, double realTime, uint64_t frame) const {
    using K = RoutineWait::Kind;
    switch (w.kind) {
        case K::None: return true;
        case K::NextFrame: return frame > w.sinceFrame;
        // With until = 10.5, a game time of 10.4999995 is enough: the epsilon absorbs rounding in
        // the times.
        case K::GameSeconds: return frame > w.sinceFrame && gameTime + kTimeEpsilon >= w.until;
        case K::RealSeconds: return frame > w.sinceFrame && realTime + kTimeEpsilon >= w.until;
        case K::Until: return w.predicate && w.predicate();
        case K::Child: return false;
    }
    return false;
}

void RoutineScheduler::Resume(Entry& e) {
    Routine::Handle h = Innermost(e.root);
    e.running = true;
    h.resume();
    // A finished nested routine hands control back to the routine that awaited it.
    while (h.done() && h != e.root && !e.stopped) {
        Routine::Handle parent = ParentOf(e.root, h);
        // Unlink before destroying, because the parent's promise destructor destroys child if it
        // is still set.
        parent.promise().child = nullptr;
        parent.promise().wait = {};
        h.destroy();
        h = parent;
        h.resume();
    }
    e.running = false;
    if (e.stopped || e.root.done()) {
        e.root.destroy();
        e.root = nullptr;
    }
}

void RoutineScheduler::Step(double gameTime, double realTime, uint64_t frame) {
    // The count is fixed first, so routines started during this pass wait for the next Step.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = *entries_[i];
        if (!e.root || e.stopped) continue;
        if (e.ownerToken && !e.ownerToken->alive) { Stop(e.id); continue; }
        if (!Ready(Innermost(e.root).promise().wait, gameTime, realTime, frame)) continue;
        Resume(e);
    }
    Compact();
}

void RoutineScheduler::Compact() {
    std::erase_if(entries_, [](auto& e) { return !e->root && !e->running; });
}

}  // namespace engine
