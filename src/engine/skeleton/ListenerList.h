#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

// Callbacks registered under an id so that they can be removed again. A callback may
// add or remove callbacks while the list is being called: removed ones are skipped,
// added ones wait for the next call.
template <class... Args>
class ListenerList {
public:
    using Id = uint64_t;
    using Callback = std::function<void(Args...)>;

    Id Add(Callback callback) {
        Id id = nextId_++;
        entries_.push_back({id, std::make_shared<Callback>(std::move(callback))});
        return id;
    }

    // False when no callback has that id (already removed, or never added here).
    bool Remove(Id id) {
        auto found = std::find_if(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
        if (found == entries_.end()) return false;
        entries_.erase(found);
        return true;
    }

    void Clear() { entries_.clear(); }
    bool empty() const { return entries_.empty(); }
    size_t size() const { return entries_.size(); }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& entry : snapshot) {
            if (Contains(entry.id)) (*entry.callback)(args...);
        }
    }

private:
    struct Entry {
        Id id;
        std::shared_ptr<Callback> callback;
    };

    bool Contains(Id id) const {
        return std::any_of(entries_.begin(), entries_.end(), [id](const Entry& e) { return e.id == id; });
    }

    std::vector<Entry> entries_;
    Id nextId_ = 1;
};

}  // namespace engine
