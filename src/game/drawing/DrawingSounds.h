#pragma once
#include <string_view>

// The pen's drawing sound as the board plays it (SoundController fills this role through
// ComponentSlot<DrawingSounds>).
class DrawingSounds {
public:
    virtual ~DrawingSounds() = default;
    // Plays the clip unless it is already playing; never doubles or restarts it.
    virtual void PlaySfxIsExist(std::string_view clip) = 0;
    // Stops every source that holds the clip.
    virtual void StopSF(std::string_view clip) = 0;
};
