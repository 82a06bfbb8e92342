#pragma once
#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "game/core/Callback.h"

// The game-wide event bus. EventDispacher<> has listeners without argument, EventDispacher<T>
// listeners of one argument, EventDispacher<T, U> of two. Every form and argument type has its
// own table, so the same name in two forms names two unrelated events.
//
// Each name maps to an immutable list of listeners; subscribing or unsubscribing builds a new
// list (and a new table) under the table's lock. A dispatch reads the table as it is at that
// moment and calls that list without any lock, so listeners added or removed while it runs
// only change the next dispatch.
template <class... Args>
class EventDispacher {
    static_assert(sizeof...(Args) <= 2, "the bus carries at most two arguments");

public:
    using Listeners = std::vector<Callback<Args...>>;
    using Table = std::map<std::string, std::shared_ptr<const Listeners>, std::less<>>;

    static void AddListener(std::string_view eventType, Callback<Args...> handler) {
        std::lock_guard lock(tableLock());
        auto table = std::make_shared<Table>(*eventTable());
        auto& entry = (*table)[std::string(eventType)];
        auto list = entry ? std::make_shared<Listeners>(*entry) : std::make_shared<Listeners>();
        list->push_back(std::move(handler));
        entry = std::move(list);
        tableSlot().store(std::move(table));
    }

    static void RemoveListener(std::string_view eventType, const Callback<Args...>& handler) {
        std::lock_guard lock(tableLock());
        auto current = eventTable();
        auto found = current->find(eventType);
        if (found == current->end()) return;
        const Listeners& old = *found->second;
        for (size_t i = old.size(); i-- > 0;) {
            if (!(old[i] == handler)) continue;
            auto table = std::make_shared<Table>(*current);
            auto list = std::make_shared<Listeners>(old);
            list->erase(list->begin() + static_cast<std::ptrdiff_t>(i));
            if (list->empty()) {
                table->erase(std::string(eventType));
            } else {
                (*table)[std::string(eventType)] = std::move(list);
            }
            tableSlot().store(std::move(table));
            return;
        }
    }

    // Calls the listeners in subscription order on the caller's thread. A listener that throws
    // ends the dispatch and the failure goes back to the raiser.
    static void Dispatch(std::string_view eventType, Args... args) {
        auto table = eventTable();
        auto found = table->find(eventType);
        if (found == table->end()) return;
        std::shared_ptr<const Listeners> list = found->second;
        for (const auto& listener : *list) {
            if (!listener.OwnerGone()) listener(args...);
        }
    }

    // The table as it stands now: names with at least one listener.
    static std::shared_ptr<const Table> eventTable() { return tableSlot().load(); }

    static size_t ListenerCount(std::string_view eventType) {
        auto table = eventTable();
        auto found = table->find(eventType);
        return found == table->end() ? 0 : found->second->size();
    }

private:
    static std::mutex& tableLock() {
        static std::mutex lock;
        return lock;
    }
    static std::atomic<std::shared_ptr<const Table>>& tableSlot() {
        static std::atomic<std::shared_ptr<const Table>> slot{std::make_shared<const Table>()};
        return slot;
    }
};
