#pragma once
#include <functional>

namespace engine {
class Transform;
}  // namespace engine
class ListAutoDrawBasic;
class PanelUnlockPen;
class PenUIManager;

namespace scenes {

// The pen panel (the chosen pen drawing its samples, a cell per pen drawing in its own ink,
// and the random pen for coins) and the reveal of a pen bought for coins, each built hidden
// on a canvas. The chosen pen's drawer joins the scene's list of such drawers.
class PenShopView {
public:
    struct Actions {
        std::function<void()> unlockRandom;  // the random pen for 500 coins
        std::function<void()> close;         // the close button and Escape
    };
    static PenUIManager* BuildPenShop(engine::Transform& canvas, ListAutoDrawBasic& drawers, Actions actions);
    // Built after the pen panel, so that it shows over it.
    static PanelUnlockPen* BuildUnlockPen(engine::Transform& canvas);
};

}  // namespace scenes
