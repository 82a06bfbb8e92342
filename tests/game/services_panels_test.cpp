/*
 * Drives the two connection popups through simulated frames and checks what the player would be
 * left looking at. The loading popup is built inactive, given a fake video source that reads the
 * test's own clock, and then activated to start its wait. The no-internet panel is opened and
 * closed repeatedly on one object, so each pass starts from the state the last one left.
 */
#include <gtest/gtest.h>

#include "core_test_world.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/services/LoaddingAdsPopup.h"
#include "game/services/PanelNoInternet.h"

using engine::GameObject;

namespace {

struct PopupCase {
    // Counted in simulated seconds from the moment the popup is activated.
    double videoReadyAfter;  // negative: never
    bool closes;
    // A video ready at 0.5 s is found with the count at 2 and one ready at 2.9 s with the count at
    // 4. One ready at 3.5 s comes too late and the count ends at 5, as it does with no video at
    // all.
    int checks;
};

class AdsLoadingPopupTest : public GameWorldTest, public ::testing::WithParamInterface<PopupCase> {};

TEST_P(AdsLoadingPopupTest, WaitsThreeSecondsForAVideoThenSaysThereIsNone) {
    const PopupCase& c = GetParam();
    GameObject* root = GameObject::Create("LoaddingAdsPopup");
    // Inactive while it is set up, so that the wait begins only once the fields and callbacks are
    // in place.
    root->SetActive(false);
    auto* popup = root->AddComponent<LoaddingAdsPopup>();
    GameObject* loading = GameObject::Create("Loadding", &root->transform());
    GameObject* noVideo = GameObject::Create("Novideo", &root->transform());
    popup->Loadding = engine::Ref<GameObject>(loading);
    popup->Novideo = engine::Ref<GameObject>(noVideo);
    double elapsed = 0;
    // Captures the clock by reference, so each poll sees the time reached so far.
    popup->videoAvailable = [&] { return c.videoReadyAfter >= 0 && elapsed >= c.videoReadyAfter; };
    int currentRuns = 0;
    popup->current = [&] { ++currentRuns; };

    root->SetActive(true);
    EXPECT_TRUE(popup->isOpen);
    // Six simulated seconds run past 3.5, so that late video does become available and must still
    // not close the popup.
    for (int i = 0; i < 6 * 60; ++i) {
        Frame();
        elapsed += 1.0 / 60;
    }
    EXPECT_EQ(root->activeSelf(), !c.closes);
    EXPECT_EQ(popup->isOpen, !c.closes);
    EXPECT_EQ(currentRuns, c.closes ? 1 : 0);
    EXPECT_EQ(popup->countCheck, c.checks);
    if (!c.closes) {
        EXPECT_FALSE(loading->activeSelf());
        EXPECT_TRUE(noVideo->activeSelf());
    }
}

INSTANTIATE_TEST_SUITE_P(Ads, AdsLoadingPopupTest,
                         ::testing::Values(PopupCase{0.5, true, 2}, PopupCase{2.9, true, 4},
                                           PopupCase{3.5, false, 5}, PopupCase{-1, false, 5}));

using AdsLoadingPopupReadyTest = GameWorldTest;

TEST_F(AdsLoadingPopupReadyTest, AVideoAlreadyReadyLeavesThePopupAlone) {
    GameObject* root = GameObject::Create("LoaddingAdsPopup");
    root->SetActive(false);
    auto* popup = root->AddComponent<LoaddingAdsPopup>();
    popup->videoAvailable = [] { return true; };
    root->SetActive(true);
    Frame(10);
    EXPECT_FALSE(popup->isOpen);
    EXPECT_EQ(popup->countCheck, 0);
}

class AdsNoInternetPanelTest : public GameWorldTest {};

TEST_F(AdsNoInternetPanelTest, OpensFadedInAndEitherOkButtonClosesItTransparent) {
    GameObject* root = GameObject::Create("PanelNoInternet");
    auto* panel = root->AddComponent<PanelNoInternet>();
    auto* image = GameObject::Create("Back", &root->transform())->AddComponent<engine::Image>();
    auto* text = GameObject::Create("Text", &root->transform())->AddComponent<engine::Text>();
    // Starting from transparent makes the later alpha of 1 the work of OnOpen.
    image->color.a = 0;
    text->color.a = 0;
    panel->listImage.emplace_back(image);
    panel->listText.emplace_back(text);
    root->SetActive(false);
    for (auto click : {&PanelNoInternet::OnClickLine, &PanelNoInternet::OnClickContry}) {
        panel->OnOpen();
        Frame(12);
        EXPECT_TRUE(root->activeSelf());
        EXPECT_FLOAT_EQ(image->color.a, 1);
        EXPECT_FLOAT_EQ(text->color.a, 1);
        (panel->*click)();
        Frame();
        EXPECT_FALSE(root->activeSelf());
        EXPECT_FLOAT_EQ(image->color.a, 0);
        EXPECT_FLOAT_EQ(text->color.a, 0);
    }
}

}  // namespace
