/*
 * Walks the menu through its panels at five window sizes and checks where the buttons and the
 * sketchbook land on screen. Screens() supplies the steps as open and close pairs, and the first
 * test runs them in order on one launched menu, handing each opened root to the shared layout
 * checks. Each close has to bring back the bare menu, because the next entry opens from there.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "game/core/SectionSettings.h"
#include "game/economy/PanelBuyHint.h"
#include "game/economy/PanelMoreController.h"
#include "game/online/PanelUnlockOnline.h"
#include "game/settings/PanelRate.h"
#include "game/settings/PanelSetting.h"
#include "layout_checks.h"
#include "menu_world.h"

namespace {

using engine::GameObject;
using layout::Shape;

// The menu and every panel on it at the window shapes players have (DOODLE_LAYOUT_SHOTS writes
// each one to a PNG, as for the chapter screen).
class MenuLayoutTest : public MenuWorldTest, public ::testing::WithParamInterface<Shape> {
protected:
    // Both values are stored before Launch, so the menu starts with them. A last win of 9 is the
    // tenth level, counted from zero, which opens Online mode; without it Play() would not bring
    // up the loading screen.
    void SetUp() override {
        SectionSettings::LastWinLevel(9);
        engine::PlayerPrefs::SetString(SectionSettings::isUnlockedOnline, PanelUnlockOnline::kSeen);
        Launch(true, 2, GetParam().width, GetParam().height);
    }

    struct Screen {
        const char* name;
        std::function<GameObject*()> open;
        std::function<void()> close;
    };

    // The order matters at the end: "loading" starts an entry into the Online game and has nothing
    // to undo it, so it comes last.
    std::vector<Screen> Screens() {
        return {
            {"menu", [] { return Find("Canvas"); }, [] {}},
            {"settings",
             [this] {
                 // The wait lets the panel finish opening. A close asked for sooner is ignored,
                 // and the settings would then still cover the next screen.
                 menu().Setting();
                 Seconds(1);
                 return &menu().panelSetting->gameObject();
             },
             [this] {
                 menu().CloseSetting();
                 Seconds(1);
             }},
            {"pen_shop",
             [this] {
                 menu().ChangePen();
                 Seconds(1.5);
                 return menu().panelChangePen.get();
             },
             [this] {
                 menu().CloseChangePen();
                 Seconds(0.5);
             }},
            {"more_hint",
             [this] {
                 menu().OnHintCounterClick();
                 Seconds(1);
                 return &menu().panelMoreHint->gameObject();
             },
             [this] {
                 menu().panelMoreHint->OnClose();
                 Seconds(1);
             }},
            {"hint_shop",
             [this] {
                 menu().OnHintButtonClick();
                 Seconds(1.5);
                 return &menu().panelBuyHint->gameObject();
             },
             [this] {
                 menu().CloseBuyHint();
                 Seconds(1.5);
             }},
            {"rate",
             [this] {
                 menu().panelRate->OnOpen();
                 Seconds(1);
                 return &menu().panelRate->gameObject();
             },
             [this] {
                 menu().panelRate->OnClose();
                 Seconds(1);
             }},
            {"loading",
             [this] {
                 menu().Play();
                 Seconds(1.5);
                 return menu().panelLoading.get();
             },
             [] {}},
        };
    }
};

TEST_P(MenuLayoutTest, EveryButtonIsLargeEnoughAndClearOfTheBanner) {
    for (const Screen& shown : Screens()) {
        GameObject* root = shown.open();
        ASSERT_NE(root, nullptr) << shown.name;
        ASSERT_TRUE(root->activeInHierarchy()) << shown.name;
        // The banner is asked about after the screen has opened, so each screen is held to the
        // strip only if the banner shows there.
        layout::CheckButtons(shown.name, GetParam(), *root, layout::BannerShown());
        layout::Shot(world(), std::string("menu_") + shown.name, GetParam());
        shown.close();
        Frame();
    }
}

// The sketchbook sits between the mode buttons and the banner, clear of both.
TEST_P(MenuLayoutTest, TheDemonstrationPanelLiesClearOfTheButtonsAndTheBanner) {
    const engine::Rect sketch = engine::Canvas::ScreenRect(menu().panelAutoDraw->transform());
    const engine::Rect online = engine::Canvas::ScreenRect(Find("Canvas/ButtonOnline")->transform());
    // Screen rectangles have y up from the bottom edge.
    EXPECT_LE(sketch.y + sketch.height, online.y) << "under the Online button";
    const engine::Rect lock = engine::Canvas::ScreenRect(menu().textLockOnline->transform());
    // With Online mode open this line is switched off, yet its rectangle is still measured, so the
    // sketchbook also keeps clear of it for players who see it.
    EXPECT_LE(sketch.y + sketch.height, lock.y) << "under the locked mode's line";
    if (layout::BannerShown()) {
        const engine::Rect banner = engine::Canvas::ScreenRect(layout::Banner()->transform());
        EXPECT_GE(sketch.y + 0.5f, banner.y + banner.height) << "above the banner";
    }
    EXPECT_GE(sketch.x, 0);
    EXPECT_LE(sketch.x + sketch.width, GetParam().width);
}

// Three sizes share the 9:16 shape, 1080x2400 is narrower (0.45) and 1440x1920 wider (0.75). At
// 540x960 a reference pixel is half a screen pixel, so the least button side is 120 * 0.5 - 0.5 =
// 59.5.
INSTANTIATE_TEST_SUITE_P(Shapes, MenuLayoutTest,
                         ::testing::Values(Shape{540, 960}, Shape{720, 1280}, Shape{1080, 1920}, Shape{1080, 2400},
                                           Shape{1440, 1920}),
                         [](const auto& info) { return layout::ShapeName(info.param); });

}  // namespace
