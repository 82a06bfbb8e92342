#pragma once
#include <functional>

namespace engine {
class Transform;
}  // namespace engine
class PanelBuyHint;
class PanelMoreController;

namespace scenes {

// The shops' panels, each built hidden on a canvas: the hint shop and the more-hints notice.
class ShopPanelsView {
public:
    // The hint shop; its offer and close buttons do what the screen sets on the panel.
    static PanelBuyHint* BuildHintShop(engine::Transform& canvas);
    // The notice; its button opens the screen's hint shop.
    static PanelMoreController* BuildMoreHint(engine::Transform& canvas, std::function<void()> openHintShop);
};

}  // namespace scenes
