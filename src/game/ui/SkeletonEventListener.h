#pragma once
#include <cstdint>
#include <functional>
#include <string>

#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"

// One listener on a skeleton graphic's animation events, removed again on Stop, on a new
// Listen, or when the holder goes away; a destroyed graphic is simply forgotten.
class SkeletonEventListener {
public:
    using Handler = std::function<void(const std::string& eventName)>;

    SkeletonEventListener() = default;
    SkeletonEventListener(const SkeletonEventListener&) = delete;
    SkeletonEventListener& operator=(const SkeletonEventListener&) = delete;
    ~SkeletonEventListener() { Stop(); }

    void Listen(engine::SkeletonGraphic* graphic, Handler handler);
    void Stop();
    bool listening() const { return graphic_ && id_ != 0; }

private:
    engine::Ref<engine::SkeletonGraphic> graphic_;
    std::uint64_t id_ = 0;
};
