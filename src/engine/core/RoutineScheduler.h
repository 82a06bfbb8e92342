#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace engine {

class Component;

// Runs every started routine once per frame, after Update, until it ends or is stopped.
class RoutineScheduler {
public:
    RoutineScheduler();
    ~RoutineScheduler();
    static RoutineScheduler* Current();

    // Runs the routine at once up to its first wait.
    RoutineHandle Start(Component* owner, Routine routine);
    void Stop(uint64_t id);
    void StopAllOf(const Component* owner);
    bool IsRunning(uint64_t id) const;
    size_t Count() const;

    void Step(double gameTime, double realTime, uint64_t frame);

private:
    struct Entry {
        uint64_t id = 0;
        const Component* owner = nullptr;
        std::shared_ptr<LifeToken> ownerToken;
        Routine::Handle root;
        bool stopped = false;
        bool running = false;
    };

    bool Ready(const RoutineWait& wait, double gameTime, double realTime, uint64_t frame) const;
    void Resume(Entry& entry);
    void Compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    uint64_t nextId_ = 1;
};

}  // namespace engine
