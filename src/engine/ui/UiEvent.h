#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

// A widget's event (a button's onClick, a slider's onValueChanged): listeners by id.
// A listener may add or remove listeners while the event runs: removed ones are skipped,
// added ones are called from the next time on.
template <class... Args>
class UiEvent {
public:
    using Listener = std::function<void(Args...)>;
    using Id = uint64_t;

    Id AddListener(Listener listener) {
        Id id = nextId_++;
        entries_.push_back({id, std::make_shared<Listener>(std::move(listener))});
        return id;
    }

    bool RemoveListener(Id id) {
        auto found = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (found == entries_.end()) return false;
        entries_.erase(found);
        return true;
    }

    void RemoveAllListeners() { entries_.clear(); }
    size_t listenerCount() const { return entries_.size(); }

    void Invoke(Args... args) const {
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (IsRegistered(e.id)) (*e.listener)(args...);
        }
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<Listener> listener;
    };

    bool IsRegistered(Id id) const {
        return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

}  // namespace engine
