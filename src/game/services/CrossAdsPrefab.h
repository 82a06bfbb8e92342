#pragma once
#include <functional>
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/tween/Ease.h"

namespace engine {
class GameObject;
class Image;
class RawImage;
class Template;
class Text;
}  // namespace engine

// The cross-promotion panel: a TV playing the promoted game's video with its name under it; the
// whole TV is the button that opens the game's store page.
class CrossAdsPrefab : public engine::Component {
public:
    // The TV's size in the panel's units; the video screen inside it keeps the clips' 4:5.
    static constexpr float kTvWidth = 150, kTvHeight = 210;
    static constexpr float kScreenWidth = 104, kScreenHeight = 130, kScreenY = -4;

    engine::Ref<engine::GameObject> farther;
    engine::Ref<engine::Text> txtShowName;
    engine::Ref<engine::GameObject> tv;
    engine::Ref<engine::GameObject> obcrossinstall;
    // The video's picture, and the poster shown instead when the video does not play.
    engine::Ref<engine::RawImage> screen;
    engine::Ref<engine::Image> poster;
    engine::Ease curveIn = engine::Ease::OutBack;
    std::function<void()> OnClickCross;

    // The panel's button.
    void ClickCross();

    // The panel template ("CrossAds") whose screen shows the named picture.
    static std::shared_ptr<const engine::Template> MakeTemplate(const std::string& screenPicture);

    std::string TypeName() const override { return "CrossAdsPrefab"; }
    void WriteState(nlohmann::json& out) const override;
};
