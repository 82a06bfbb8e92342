#pragma once
#include <functional>
#include <string_view>

namespace engine {
class SkeletonGraphic;
}

// Playing the reward panels' skeletal animations on track 0.
class GiftAnim {
public:
    // Plays the animation from its start; whenDone runs when it completes (each pass of a
    // looping one). Nothing happens without a graphic or a loadable data set.
    static void Play(engine::SkeletonGraphic* graphic, std::string_view animation, bool loop,
                     std::function<void()> whenDone = nullptr);
    // Stops whatever the graphic plays, so no completion of it is reported any more.
    static void Stop(engine::SkeletonGraphic* graphic);
};
