#pragma once
#include <functional>

// Asking for a rewarded video (Bridge fills this role through ComponentSlot<RewardedVideo>).
// onReward runs on the main thread, and only when the player has earned the reward.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual void ShowReward(std::function<void()> onReward) = 0;
};
