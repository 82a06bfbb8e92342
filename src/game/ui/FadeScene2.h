#pragma once
#include <vector>

#include "engine/core/Object.h"
#include "game/ui/FadeScene.h"

namespace engine {
class Image;
class SkeletonGraphic;
class Text;
}  // namespace engine

// A cross-fade of what is on screen: the first lists fade out on start, the second lists fade
// in on end. It plays no switch sound, and calls back only through its first skeletal graphic.
class FadeScene2 : public FadeScene {
public:
    std::vector<engine::Ref<engine::Image>> listImage1;
    std::vector<engine::Ref<engine::Text>> listText1;
    std::vector<engine::Ref<engine::SkeletonGraphic>> listSkeleton1;
    std::vector<engine::Ref<engine::Image>> listImage2;
    std::vector<engine::Ref<engine::Text>> listText2;
    std::vector<engine::Ref<engine::SkeletonGraphic>> listSkeleton2;

    void StartFadeScene(FadeCallback callback) override;
    void EndFadeScene(FadeCallback callback) override;

    std::string TypeName() const override { return "FadeScene2"; }
    void WriteState(nlohmann::json& out) const override;

private:
    struct Fade {
        float alpha;
        float seconds;
        engine::Ease ease;
    };
    void FadeAll(const std::vector<engine::Ref<engine::Image>>& images,
                 const std::vector<engine::Ref<engine::Text>>& texts,
                 const std::vector<engine::Ref<engine::SkeletonGraphic>>& skeletons, Fade fade,
                 const FadeCallback& callback);
};
