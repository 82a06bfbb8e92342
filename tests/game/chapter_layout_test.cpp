/*
 * Brings up the chapter screen's panels one after another and checks their layout, once per window
 * shape and once per language. A shared fixture opens the chapter screen and builds a list of
 * Screen entries, each with an open step that returns the object to inspect and a close step that
 * clears the way for the next. The parameterised tests walk that list in order on one running
 * world, so what an entry leaves behind is still there for the entries after it. A further test
 * compares the board, the picture frame and the top bar in screen pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "chapter_screen_world.h"
#include "layout_checks.h"
#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/Localization.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/ResultGameMode.h"
#include "game/chapter/WinPopup.h"
#include "game/core/SectionSettings.h"
#include "game/core/ComponentSlot.h"
#include "game/economy/GiftItem.h"
#include "game/economy/PanelLevelUp.h"
#include "game/economy/PanelRandomGift.h"
#include "game/economy/PanelSupriseBox.h"
#include "game/economy/RandomGift.h"
#include "game/services/Bridge.h"
#include "game/services/HouseAdScreens.h"
#include "game/services/LoaddingAdsPopup.h"
#include "game/services/ShowAds.h"

namespace {

using engine::GameObject;
using engine::Rect;

using layout::Shape;
using layout::ShapeName;

// One screen the player meets: how to bring it up, and the object whose buttons are the
// player's to press there.
struct Screen {
    const char* name;
    // Also advances the clock until the panel has settled, so the returned object can be measured
    // at once. A null result fails the test.
    std::function<GameObject*()> open;
    std::function<void()> close;
    // Whether the banner may be up with this screen: it is hidden while a level is played.
    bool underBanner = true;
};

// The chapter screen and every panel on it at the window shapes players have; with
// DOODLE_LAYOUT_SHOTS set to a folder each one is also written there as a PNG for a look.
class ChapterScreensTest : public ChapterScreenWorldTest {
protected:
    // A null language leaves the current one alone. Otherwise both the stored setting and the live
    // localization are changed before the screen opens, so the two agree from its first frame.
    void Open(Shape shape, const char* language) {
        shape_ = shape;
        if (language) {
            SectionSettings::CurrentLanguage(language);
            engine::Localization::SetCurrentLanguage(language);
        }
        OpenChapterScreen(shape.width, shape.height);
        AdSeconds(1);  // the first ads have loaded
    }
    const Shape& Param() const { return shape_; }

    GameChapterController& screen() { return *GameChapterController::instance(); }
    WinPopup& popup() {
        // The slot hands out its owner as a const component, so constness is cast away before the
        // downcast to WinPopup.
        return *dynamic_cast<WinPopup*>(const_cast<engine::Component*>(ComponentSlot<WinPopupScreen>::Owner()));
    }
    ResultGameMode& result() { return *popup().resultGameMode; }

    // Stores the new panel in the caller's reference, here one of the result screen's own clone
    // fields, and parents it where that screen keeps its panels.
    GameObject* Panel(const std::shared_ptr<const engine::Template>& made, engine::Ref<GameObject>& clone) {
        clone = engine::Ref<GameObject>(engine::Instantiate(made, &result().parentCreatePanel->transform()));
        return clone.get();
    }

    // A reward panel made as the result screen makes it, once its decline button has grown in.
    Screen RewardPanel(const char* name, std::shared_ptr<const engine::Template> made, engine::Ref<GameObject>& clone) {
        // The template is captured by value and so lives as long as the entry. The clone is
        // captured by reference, so the field it names must outlive the entry; close reads it only
        // after open has filled it.
        return {name,
                [this, made, &clone] {
                    GameObject* panel = Panel(made, clone);
                    Seconds(3.5);
                    return panel;
                },
                [&clone] { engine::Destroy(clone.get()); }};
    }

    void Shot(const std::string& name) { layout::Shot(world(), name, Param()); }

    void CheckButtons(const Screen& shown, GameObject& root) {
        layout::CheckButtons(shown.name, Param(), root, shown.underBanner);
    }

    // Order matters. The win popup is never closed, so it comes after the panels that need the
    // play screen, and only the two ads follow it. The arguments of RewardPanel are evaluated
    // while the list is built, so the win popup and its result mode must already exist when this
    // is called.
    std::vector<Screen> Screens() {
        return {
            {"play", [&] { return &screen().gameObject(); }, [] {}, false},
            {"hint",
             [&] {
                 screen().Hint();
                 Seconds(1);
                 return &screen().panelHint->gameObject();
             },
             [&] {
                 screen().panelHint->OnClose();
                 Seconds(1);
             }},
            {"no_network",
             [&] {
                 screen().panelNoInternet->SetActive(true);
                 Seconds(1);
                 return screen().panelNoInternet.get();
             },
             [&] { screen().panelNoInternet->SetActive(false); }},
            {"hint_shop",
             [&] {
                 // The shop and pen panels get 1.5 s to open and again to close, where the simpler
                 // panels get one second or less.
                 screen().OnHintButtonClick();
                 Seconds(1.5);
                 return &screen().panelBuyHint->gameObject();
             },
             [&] {
                 screen().CloseBuyHint();
                 Seconds(1.5);
             }},
            {"more_hint",
             [&] {
                 screen().OnHintCounterClick();
                 Seconds(1);
                 return &screen().panelMoreHint->gameObject();
             },
             [&] {
                 screen().panelMoreHint->OnClose();
                 Seconds(1);
             }},
            {"pen_shop",
             [&] {
                 screen().OnChangePenButtonClick();
                 Seconds(1.5);
                 return screen().panelChangePen.get();
             },
             [&] {
                 screen().CloseChangePen();
                 Seconds(1.5);
             }},
            RewardPanel("surprise_box", PanelSupriseBox::MakeTemplate(), result().panelSupriseBoxClone),
            RewardPanel("level_up", PanelLevelUp::MakeTemplate(), result().panelLevelUpClone),
            {"lucky_gifts_more_keys",
             [&] {
                 GameObject* panel = Panel(PanelRandomGift::MakeTemplate(), result().panelRandomGiftClone);
                 // One frame passes between creating the panel and reaching it through
                 // RandomGift::instance().
                 Frame();
                 // Opens three gifts by index, passing the strings "0,0", "4,0" and "8,0"; the
                 // panel is inspected in the state that follows.
                 for (int i : {0, 4, 8}) RandomGift::instance()->listGiftItem[i]->OnOpen(std::to_string(i) + ",0");
                 Seconds(2.5);
                 return panel;
             },
             [&] { engine::Destroy(result().panelRandomGiftClone.get()); }},
            {"loading_video",
             [&] {
                 GameObject* popup = &engine::FindObjectOfType<LoaddingAdsPopup>(true)->gameObject();
                 popup->SetActive(true);
                 Frame();
                 return popup;
             },
             [&] { engine::FindObjectOfType<LoaddingAdsPopup>(true)->gameObject().SetActive(false); }},
            {"win_popup",
             [&] {
                 screen().SetDoneCheck();
                 // The wait is built on timeOfAnim, so it grows with the length of the level's own
                 // animation instead of relying on one fixed time.
                 Seconds(screen().timeOfAnim + 3.5);
                 return &popup().gameObject();
             },
             [] {}},
            {"rewarded_video",
             [&] {
                 // The reward callback is empty because only the ad's layout is of interest here.
                 Bridge::instance()->ShowReward([] {});
                 AdSeconds(1);
                 return FullScreenAd();
             },
             [&] {
                 ShowAds::Instance()->CloseFullScreenAd();
                 AdSeconds(1);
             }},
            {"interstitial",
             [&] {
                 AdSeconds(31);  // full-screen ads keep their distance
                 Bridge::instance()->ShowInterstitial();
                 AdSeconds(0.5);
                 return FullScreenAd();
             },
             [&] { ShowAds::Instance()->CloseFullScreenAd(); }},
        };
    }

    GameObject* FullScreenAd() {
        auto* ads = engine::FindObjectOfType<HouseAdScreens>(true);
        // Looks at direct children only and gives null when no ad is up, which the tests report
        // under the screen's name.
        for (engine::Transform* child : ads->transform().children()) {
            if (child->gameObject().name() == "FullScreenAd") return &child->gameObject();
        }
        return nullptr;
    }


private:
    // Held here rather than read from GetParam, because the language fixture's parameter is a
    // string and the shared checks still need a shape. Open replaces this default.
    Shape shape_{1080, 1920};
};

class ChapterLayoutTest : public ChapterScreensTest, public ::testing::WithParamInterface<Shape> {
protected:
    // getenv gives null when the variable is unset, and Open then keeps the current language.
    void SetUp() override { Open(GetParam(), std::getenv("DOODLE_LAYOUT_LANGUAGE")); }
};

// Every language on the reference screen: titles and ways out keep their size.
class ChapterTextFitTest : public ChapterScreensTest, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override { Open({1080, 1920}, GetParam()); }
    // The language is static state that outlives the fixture, so it is put back for the tests that
    // run later in the same process.
    void TearDown() override { engine::Localization::SetCurrentLanguage("English"); }
};

TEST_P(ChapterLayoutTest, EveryButtonIsLargeEnoughAndClearOfTheBanner) {
    for (const Screen& shown : Screens()) {
        GameObject* root = shown.open();
        // An assertion, not an expectation: the lines below dereference root, and an entry that
        // failed to open would also upset those after it.
        ASSERT_NE(root, nullptr) << shown.name;
        ASSERT_TRUE(root->activeInHierarchy()) << shown.name;
        CheckButtons(shown, *root);
        Shot(shown.name);
        shown.close();
        // Gives the close a frame to take effect before the next screen opens.
        Frame();
    }
}

// The board's controls sit on the board, and the picture's frame clear of the counters.
TEST_P(ChapterLayoutTest, ControlsSitOnTheBoardAndThePictureUnderTheCounters) {
    // A missing object is reported, and an empty rectangle is returned so that the remaining
    // checks still run.
    auto rectOf = [&](const char* path) {
        GameObject* object = GameObject::Find(path);
        EXPECT_NE(object, nullptr) << path;
        return object ? engine::Canvas::ScreenRect(object->transform()) : Rect{};
    };
    const engine::Camera* camera = engine::Camera::main();
    const float ppu = camera->PixelsPerUnit();
    // The board's paper, 10.4 x 9.2 units around (0, -4.8), less its 0.3-unit dashed margin.
    const engine::Vec3 paperMin = camera->WorldToScreenPoint({-5.2f + 0.3f, -9.4f + 0.3f, 0});
    // The right edge is 5.2 - 0.3 = 4.9 units. The top keeps the paper's full height, -4.8 + 9.2 /
    // 2 = -0.2, because it is compared with the picture frame and not with the controls.
    const engine::Vec3 paperMax = camera->WorldToScreenPoint({5.2f - 0.3f, -0.2f, 0});
    for (const char* control : {"Canvas/ClearButton", "Canvas/PenButton", "Canvas/SkipButton", "Canvas/HintButton"}) {
        const Rect r = rectOf(control);
        EXPECT_GE(r.x, paperMin.x) << control << " " << ShapeName(Param());
        EXPECT_LE(r.x + r.width, paperMax.x) << control << " " << ShapeName(Param());
        // Only the left, right and bottom edges are held to the paper; a control's upper edge is
        // not checked.
        EXPECT_GE(r.y, paperMin.y) << control << " " << ShapeName(Param());
    }
    const Rect bar = rectOf("Canvas/TopBar");
    // The frame is 10.2 units tall at scale 1.
    const engine::Transform& frame = GameObject::Find("PictureFrame")->transform();
    // Half of 10.2 units, times the frame's own vertical scale: at a scale of 0.8 the half height
    // is 4.08 units.
    const engine::Vec3 halfFrame{0, 5.1f * frame.localScale().y, 0};
    const engine::Vec3 frameTop = camera->WorldToScreenPoint(frame.position() + halfFrame);
    // Screen y grows upwards, so bar.y is the lower edge of the counters. The gap of 0.05 units is
    // turned into pixels with ppu, which makes it scale with the window.
    EXPECT_LT(frameTop.y + 0.05f * ppu, bar.y) << "the frame's top edge shows under the counters, "
                                                << ShapeName(Param());
    const engine::Vec3 frameBottom = camera->WorldToScreenPoint(frame.position() - halfFrame);
    EXPECT_GT(frameBottom.y, paperMax.y) << "the frame runs into the board, " << ShapeName(Param());
}

// Titles on the ribbons and cards, and the captions of the ways out, drawn in a frame: best fit
// may shrink a long translation a little, never to a fraction of its size.
TEST_P(ChapterTextFitTest, TitlesAndWaysOutKeepTheirSize) {
    // Matched against object names, not against the text shown; text on objects with other names
    // may shrink further without failing here.
    const std::vector<std::string> names{"Title", "TitleLevelUp", "TitleUnlockPen", "Caption"};
    auto renderer = engine::Renderer::CreateSoftware(Param().width, Param().height);
    for (const Screen& shown : Screens()) {
        GameObject* root = shown.open();
        ASSERT_NE(root, nullptr) << shown.name;
        // Must come before the sizes are read, since best fit settles the shown size while the
        // text is drawn.
        renderer->RenderFrame(world());
        for (engine::Text* text : root->GetComponentsInChildren<engine::Text>()) {
            // Hidden, empty or fully transparent text is passed over, as the player cannot see it.
            if (!text->gameObject().activeInHierarchy() || text->text.empty() || text->color.a <= 0) continue;
            if (std::find(names.begin(), names.end(), text->gameObject().name()) == names.end()) continue;
            // A text set at size 50 must be shown at 40 or larger.
            EXPECT_GE(text->shownFontSize(), 0.8f * text->fontSize)
                << GetParam() << " " << shown.name << " " << text->gameObject().name() << " \"" << text->text << "\"";
        }
        shown.close();
        Frame();
    }
}

// The language name becomes the test name's suffix. GoogleTest wants these suffixes unique and
// made of letters, digits and underscores, so a name with a space or hyphen would need converting.
INSTANTIATE_TEST_SUITE_P(Languages, ChapterTextFitTest,
                         ::testing::Values("English", "Vietnamese", "Portuguese", "Russian", "Spanish", "Thai",
                                           "Japanese"),
                         [](const auto& info) { return std::string(info.param); });

// The first three shapes are 9:16 at different sizes, 1080 x 2400 is the tall 9:20 case and 1440 x
// 1920 the wide 3:4 one.
INSTANTIATE_TEST_SUITE_P(Shapes, ChapterLayoutTest,
                         ::testing::Values(Shape{540, 960}, Shape{720, 1280}, Shape{1080, 1920}, Shape{1080, 2400},
                                           Shape{1440, 1920}),
                         [](const auto& info) { return ShapeName(info.param); });

}  // namespace
