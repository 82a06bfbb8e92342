#pragma once
#include <string_view>

// Playing a named effect clip ("SFX_COIN", "SFX_UNLOCKLOOT") from the start on a free source
// (SoundController fills this role through ComponentSlot<SoundEffects>).
class SoundEffects {
public:
    virtual ~SoundEffects() = default;
    virtual void PlayRandomSfx(std::string_view clip) = 0;
};
