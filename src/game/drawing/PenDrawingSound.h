#pragma once
#include <cstdint>
#include <string_view>

// Which clip a pen draws with.
class PenDrawingSound {
public:
    static std::string_view ClipFor(std::int32_t penUse);
    // The clip of the pen the profile uses now (pen 0 when there is no profile).
    static std::string_view CurrentClip();
};
