#pragma once
#include <functional>

#include "engine/core/Object.h"
#include "engine/platform/Log.h"
#include "game/core/ComponentSlot.h"

// Asking for a rewarded video (Bridge fills this role through ComponentSlot<RewardedVideo>).
// onReward runs on the main thread, and only when the player has earned the reward.
class RewardedVideo {
public:
    virtual ~RewardedVideo() = default;
    virtual void ShowReward(std::function<void()> onReward) = 0;

    // Asks for a video on behalf of a screen with an `ExecuteOnMainThread` queue: the reward is
    // granted on the screen's next frame, and not at all once the screen is gone.
    template <class Screen>
    static void AskFor(Screen& screen, std::function<void()> onReward, const char* what) {
        auto* video = ComponentSlot<RewardedVideo>::Get();
        if (!video) {
            engine::Log::Info("no rewarded video provider: {} not granted", what);
            return;
        }
        engine::Ref<Screen> asking(&screen);
        video->ShowReward([asking, onReward = std::move(onReward)] {
            if (asking) asking->ExecuteOnMainThread.Enqueue(onReward);
        });
    }
};
