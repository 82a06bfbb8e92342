#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class BoneFollower;
class SkeletonGraphic;
}

// The "open now" attention of a claim button: the first animation plays once; each time it
// completes, the second plays 3 s later with the follower on the first bone; each time the
// second completes, the first plays again with the follower on the second bone.
class GiftAttention : public engine::Component {
public:
    static constexpr float kPause = 3;

    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string firstAnim, secondAnim;
    engine::Ref<engine::BoneFollower> boneFollower;
    std::string bone1Name, bone2Name;

    void Play();
    void Stop();
    bool playing() const { return playing_; }

    std::string TypeName() const override { return "GiftAttention"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void PlayFirst();
    void PlaySecondLater();
    engine::Routine SecondAfterPause();
    void Follow(const std::string& bone);

    bool playing_ = false;
    engine::RoutineHandle pause_;
};
