#pragma once
#include <cstdint>

namespace engine {

// When a cached picture was last drawn, in rendered frames and in the world's unscaled
// seconds. An entry goes once it has gone unused for long enough by either measure: by time,
// so that a headless run taking a screenshot now and then does not keep every picture it
// ever drew, and by frames, so that a clock standing still does not keep them either.
struct CacheAge {
    uint64_t frame = 0;
    double seconds = 0;

    struct Retention {
        uint64_t frames;
        double seconds;
    };

    bool ExpiredAt(const CacheAge& now, const Retention& keep) const {
        return now.frame - frame > keep.frames || now.seconds - seconds > keep.seconds;
    }
};

}  // namespace engine
