/*
 * Builds two hint panels as object trees on a given canvas, connects their buttons to the panel
 * components and returns the components with their roots switched off. The hint shop is put
 * together here from its backdrop up, while the notice starts from a shared frame and hands its
 * labels and pictures to its controller. Button and back key callbacks hold a Ref to the panel and
 * test it first, so a call that comes after the panel is gone does nothing. The screen shows the
 * panels later through the returned pointers.
 */
#include "scenes/ShopPanelsView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/PanelBuyHint.h"
#include "game/economy/PanelMoreController.h"
#include "game/ui/AnimatedPanel.h"
#include "game/ui/BackKey.h"
#include "scenes/MenuWidgets.h"
#include "scenes/PanelFrame.h"
#include "scenes/SceneWidgets.h"

namespace scenes {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Transform;
using engine::Vec2;


// A hint picture with its balance on a badge.
GameObject* HintPicture(const std::string& name, Transform& content, const std::string& sprite, Color badgeFill,
                        engine::Text*& count) {
    // Each picture takes the same place in the content, so two of them made on one panel lie on
    // top of each other. The count label goes back through the reference parameter for the caller
    // to fill.
    GameObject* picture = SceneWidgets::Rect(name, content, {0.5f, 0.5f}, {0, 250}, {260, 260});
    SceneWidgets::Icon(sprite, picture->transform(), {0, 0}, 260);
    GameObject* badge = SceneWidgets::Rect("Badge", picture->transform(), {1, 1}, {-30, -40}, {110, 110});
    SceneWidgets::Panel(*badge, badgeFill, 55, 5);
    count = SceneWidgets::Label("Count", badge->transform(), {0.5f, 0.5f}, {0, 0}, {90, 70}, 56, Color::White());
    return picture;
}

}  // namespace

PanelBuyHint* ShopPanelsView::BuildHintShop(Transform& canvas) {
    GameObject* root = SceneWidgets::Stretched("PanelBuyHint", canvas);
    root->AddComponent<engine::Image>()->color = Palette::Ink().WithAlpha(AnimatedPanel::kBackdropOpacity);
    auto* panel = root->AddComponent<PanelBuyHint>();
    Ref<PanelBuyHint> self(panel);
    GameObject* card = SceneWidgets::Rect("Card", root->transform(), {0.5f, 0.5f}, {0, 0}, {900, 980});
    SceneWidgets::Panel(*card, Palette::Cream(), 64, 8);
    Transform& content = card->transform();
    // The title is shifted left to make room for the close button: its box ends at -20 + 320 =
    // 300, and the button starts at 370 - 65 = 305.
    MenuWidgets::Title("Title", content, {-20, 390}, {640, 110}, 80, "UI_HintShop");
    MenuWidgets::RoundIconButton("Close", content, {0.5f, 0.5f}, {370, 410}, 130, Palette::Coral(), "UI/Ads/close",
                                 [self] { if (self) self->OnCloseClick(); });
    // The glow has to be made before the bulb, or it would be drawn over it.
    SceneWidgets::Icon("UI/Gifts/glow", content, {0, 150}, 420);
    SceneWidgets::Icon("UI/Gifts/hint_bulb", content, {0, 150}, 280);
    MenuWidgets::Term("Message", content, {0.5f, 0.5f}, {0, -90}, {780, 150}, 50, "UI_HintShopMessage");
    engine::Button* offer = SceneWidgets::PillButton("VideoOffer", content, {0.5f, 0.5f}, {0, -320}, {640, 170},
                                                     Palette::Green(), [self] { if (self) self->OnVideoOfferClick(); });
    SceneWidgets::Icon("UI/Chapter/video", offer->transform(), {-230, 0}, 110);
    MenuWidgets::Term("Text", offer->transform(), {0.5f, 0.5f}, {50, 0}, {460, 90}, 60, "UI_HintShopOffer",
                      Color::White())->outlineWidth = 3;
    panel->listButtonAnim = {Ref<GameObject>(&offer->gameObject())};
    // The back key goes through the same OnCloseClick as the cross. The handler returns true only
    // when it has closed the panel, and false while the panel is hidden or gone.
    BackKey::Register(*panel, BackKey::SidePanel, [self] {
        if (!self || !self->IsShown()) return false;
        self->OnCloseClick();
        return true;
    });
    root->SetActive(false);
    return panel;
}

PanelMoreController* ShopPanelsView::BuildMoreHint(Transform& canvas, std::function<void()> openHintShop) {
    // BuildFrame fills in this pointer, so the Ref below must be made after that call; made
    // earlier, it would hold null and the button would do nothing.
    PanelMoreController* panel = nullptr;
    PanelFrame frame = BuildFrame(panel, "PanelMoreHint", canvas, "Skeletons/Menu/RatePanel", {920, 1020});
    Transform& content = *frame.content;
    Ref<PanelMoreController> self(panel);
    engine::Text* title = SceneWidgets::Label("Title", content, {0.5f, 0.5f}, {-20, 420}, {640, 100}, 72, Color::White());
    // The outline grows with the font size: 72 / 18 gives 4 pixels.
    title->outlineWidth = 72.f / 18;
    title->outlineColor = Palette::Ink();
    CloseCross(panel, content, {390, 440});
    engine::Text *count = nullptr, *count0 = nullptr;
    // Both pictures are left active here, the empty bulb over the full one; the controller gets
    // both objects and both counts below.
    GameObject* item = HintPicture("ItemHint", content, "UI/Gifts/hint_bulb", Palette::Green(), count);
    GameObject* item0 = HintPicture("ItemHint0", content, "UI/Shop/hint_bulb_empty", Palette::Coral(), count0);
    engine::Text* line1 = SceneWidgets::Label("Description", content, {0.5f, 0.5f}, {0, 40}, {820, 80}, 56, Palette::Coral());
    engine::Text* line2 = SceneWidgets::Label("Description2", content, {0.5f, 0.5f}, {0, -130}, {820, 210}, 44);
    line2->bold = false;
    engine::Button* get = SceneWidgets::PillButton("ButtonGet", content, {0.5f, 0.5f}, {0, -360}, {520, 150},
                                                   Palette::Green(), [self] { if (self) self->btnGet(); });
    engine::Text* caption = SceneWidgets::Label("Caption", get->transform(), {0.5f, 0.5f}, {0, 0}, {460, 90}, 60, Color::White());
    caption->outlineWidth = 3;
    caption->outlineColor = Palette::Ink();
    // The labels have no text yet; the controller receives each one by its role and all six again
    // in listText, so a label added here needs both entries.
    panel->txtTitle = title;
    panel->txtDesCription = line1;
    panel->txtDesCription2 = line2;
    panel->txtBtnPanelMore = caption;
    panel->ItemHint = item;
    panel->ItemHint0 = item0;
    panel->txtHint = count;
    panel->txtHint0 = count0;
    panel->listText = {title, line1, line2, caption, count, count0};
    panel->openHintShop = std::move(openHintShop);
    // The root is switched off last, once the controller has all its parts.
    frame.root->SetActive(false);
    return panel;
}

}  // namespace scenes
