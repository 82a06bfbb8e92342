/*
 * Builds three of the menu's pop-up panels: the settings, the rate prompt and the notice that
 * Online mode is open. Each builder lets BuildFrame make the panel and its card, places widgets on
 * the card, and stores in the panel's fields and lists what the panel works with later. Buttons
 * reach their panel through a Ref that is checked at each press. Each builder ends by making the
 * panel's root inactive and returns the panel for the menu to open.
 */
#include "scenes/MenuPanelsView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/online/PanelUnlockOnline.h"
#include "game/settings/LanguageNames.h"
#include "game/settings/PanelRate.h"
#include "game/settings/PanelSetting.h"
#include "game/settings/PanelThanksForRate.h"
#include "game/sound/SoundSettingAnim.h"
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

// The distance from one row to the next. The button in a row is 8 lower (122) and the marker 18
// lower (112), so gaps stay between the rows. Five rows make a view of 650, and the bar around it
// is 20 higher, 670.
constexpr float kLanguageRow = 130;
constexpr int kLanguageRowsShown = 5;

// The panel's title on a ribbon that swings now and then.
void TitleRibbon(AnimatedPanel& panel, Transform& content, float y, const std::string& term) {
    // Puts the ribbon and its title into the panel's lists, so the panel handles them with its
    // other graphics. The title is a child of the ribbon and follows when the ribbon's object
    // moves.
    GameObject* ribbon = SceneWidgets::Rect("TitleRibbon", content, {0.5f, 0.5f}, {0, y}, {760, 170});
    auto* graphic = ribbon->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonDataAsset = "Skeletons/Menu/Ribbon";
    panel.textSkeletonGraphic = graphic;
    panel.listSkeleton.push_back(graphic);
    panel.listText.push_back(MenuWidgets::Title("Title", ribbon->transform(), {0, 10}, {560, 90}, 56, term));
}

// One switch of the settings: its animated icon, its name and an On or Off tag under it.
SoundSettingAnim* Switch(const std::string& name, Transform& content, float x, const std::string& term,
                         GameObject*& onTag, GameObject*& offTag, std::function<void()> onClick) {
    // Icon, label and tag are stacked in one column around x. The button reports through onClick
    // and does not touch the tags itself; they come back through the references, so that the panel
    // can hold them.
    engine::SkeletonGraphic* graphic = nullptr;
    engine::Button* button = MenuWidgets::SkeletonButton(name, content, {0.5f, 0.5f}, {x, 370}, {220, 220},
                                                         "Skeletons/Menu/Switch", graphic, std::move(onClick));
    auto* anim = button->gameObject().AddComponent<SoundSettingAnim>();
    anim->skeletonGraphic = graphic;
    anim->dialogSlot = "icon";
    anim->idleAnim = "idle";
    MenuWidgets::Term("Label", content, {0.5f, 0.5f}, {x, 215}, {360, 70}, 52, term);
    onTag = SceneWidgets::Rect(name + "On", content, {0.5f, 0.5f}, {x, 135}, {170, 70});
    SceneWidgets::Panel(*onTag, Palette::Green(), 35, 5);
    MenuWidgets::Term("Text", onTag->transform(), {0.5f, 0.5f}, {0, 0}, {140, 54}, 40, "UI_On", Color::White());
    // The Off tag takes exactly the same place as the On tag, and both are left active here. One
    // of them has to be hidden before the switch is shown, or they cover each other.
    offTag = SceneWidgets::Rect(name + "Off", content, {0.5f, 0.5f}, {x, 135}, {170, 70});
    SceneWidgets::Panel(*offTag, Color::FromHex("#C4C0CC"), 35, 5);
    MenuWidgets::Term("Text", offTag->transform(), {0.5f, 0.5f}, {0, 0}, {140, 54}, 40, "UI_Off");
    return anim;
}

// Makes the list that folds out under the language button: a bar, a viewport that clips, and a
// list of rows that scrolls inside it. The row for each Language value is also stored in the
// panel, which can then move the marker between them.
GameObject* LanguageBar(PanelSetting* panel, Transform& content) {
    const float viewHeight = kLanguageRow * kLanguageRowsShown + 20;
    GameObject* bar = SceneWidgets::Rect("LanguageBar", content, {0.5f, 0.5f}, {0, -105}, {700, viewHeight});
    // With the pivot on the top edge, the bar hangs down from y = -105, just under the language
    // button, whose lower edge is at -30 - 70 = -100. A change of its vertical scale then unfolds
    // it downwards and leaves the top edge where it is.
    bar->transform().SetPivot({0.5f, 1});
    SceneWidgets::Panel(*bar, Color::White(), 40, 6);
    GameObject* viewport = SceneWidgets::Stretched("Viewport", bar->transform());
    viewport->transform().SetSizeDelta({-20, -20});
    viewport->AddComponent<engine::RectMask2D>();
    GameObject* list = SceneWidgets::Rect("List", viewport->transform(), {0.5f, 1}, {0, 0},
                                          {680, kLanguageRow * LanguageNames::kCount});
    // The pivot at the top keeps the first row at the top of the view. With seven rows the list is
    // 7 * 130 = 910 high in a view of 650, so it can scroll by 260.
    list->transform().SetPivot({0.5f, 1});
    GameObject* buttons[LanguageNames::kCount] = {};
    for (int i = 0; i < LanguageNames::kCount; ++i) {
        const std::string english(LanguageNames::Name(static_cast<Language>(i)));
        // The half places the centre of a row in the middle of its slot: row 0 at -65, row 1 at
        // -195, row 6 at -845.
        GameObject* row = SceneWidgets::Rect(english, list->transform(), {0.5f, 1}, {0, -kLanguageRow * (i + 0.5f)},
                                             {660, kLanguageRow - 8});
        // A transparent image gives the row an area to press across its whole width, not just on
        // the letters.
        row->AddComponent<engine::Image>()->color = Color::White().WithAlpha(0);
        SceneWidgets::Label("Text", row->transform(), {0.5f, 0.5f}, {0, 0}, {600, 76}, 52)->text =
            LanguageNames::OwnName(english);
        auto* choose = row->AddComponent<engine::Button>();
        // The name is captured by value, because the string ends with this pass of the loop while
        // the listener lives on. The Ref is checked, so a press after the panel has gone does
        // nothing.
        choose->onClick.AddListener([p = Ref<PanelSetting>(panel), english] { if (p) p->ChangeLanguage(english); });
        buttons[i] = row;
    }
    auto* scroll = bar->AddComponent<engine::ScrollRect>();
    scroll->content = list;
    scroll->viewport = viewport;
    scroll->horizontal = false;
    scroll->movementType = engine::ScrollRect::MovementType::Clamped;
    panel->languageScrollRect = scroll;
    // These indices repeat the order of the Language values from which the rows were made. If that
    // order changes, the fields point to the wrong rows, and kCount must be at least 7 for the
    // last of them to exist.
    panel->englishObj = buttons[0];
    panel->vietnameseObj = buttons[1];
    panel->portugesObj = buttons[2];
    panel->russianObj = buttons[3];
    panel->spanishObj = buttons[4];
    panel->thaiObj = buttons[5];
    panel->japaneseObj = buttons[6];
    // The marker starts in the first row whatever the current language is. As first sibling it
    // lies under the row's label, and it takes no touches, so presses still reach the row. Its
    // corner radius of 56 is half its height, which gives round ends.
    GameObject* marker = SceneWidgets::Rect("CurrentLanguage", buttons[0]->transform(), {0.5f, 0.5f}, {0, 0},
                                            {640, kLanguageRow - 18});
    SceneWidgets::Panel(*marker, Palette::Yellow(), (kLanguageRow - 18) / 2, 4)->raycastTarget = false;
    marker->transform().SetAsFirstSibling();
    panel->currentLanguageImg = marker;
    // Height 0 is the folded state: the object stays active but shows nothing until its vertical
    // scale grows.
    bar->transform().SetLocalScale({1, 0, 1});
    return bar;
}

}  // namespace

PanelSetting* MenuPanelsView::BuildSettings(Transform& canvas) {
    PanelSetting* panel = nullptr;
    PanelFrame frame = BuildFrame(panel, "PanelSetting", canvas, "Skeletons/Menu/SettingsPanel", {920, 1440});
    Transform& content = *frame.content;
    // Made after BuildFrame has set panel. A Ref taken earlier would hold null, and each handler
    // below would skip its call.
    Ref<PanelSetting> self(panel);
    panel->listText.push_back(MenuWidgets::Title("Title", content, {0, 600}, {600, 110}, 84, "UI_Settings"));
    CloseCross(panel, content, {370, 600});
    GameObject *soundOn = nullptr, *soundOff = nullptr, *musicOn = nullptr, *musicOff = nullptr;
    panel->soundButtonAnim = Switch("SoundButton", content, -200, "UI_Sound", soundOn, soundOff,
                                    [self] { if (self) self->OnSoundButtonClick(); });
    panel->musicButtonAnim = Switch("MusicButton", content, 200, "UI_Music", musicOn, musicOff,
                                    [self] { if (self) self->OnMusicButtonClick(); });
    // The tags are created inside Switch and reach the panel here, as one On and Off pair for each
    // switch.
    panel->soundEnableObj = soundOn;
    panel->soundDisableObj = soundOff;
    panel->musicEnableObj = musicOn;
    panel->musicDisableObj = musicOff;

    engine::Button* language = SceneWidgets::PillButton(
        "LanguageButton", content, {0.5f, 0.5f}, {0, -30}, {760, 140}, Palette::Yellow(),
        [self] { if (self) self->OnLanguageButtonClick(); });
    SceneWidgets::Icon("UI/Settings/globe", language->transform(), {-300, 0}, 96);
    // A plain label without a term: no text is set here, and the panel gets the label to fill.
    panel->languageText = SceneWidgets::Label("Text", language->transform(), {0.5f, 0.5f}, {40, 0}, {580, 84}, 52);

    engine::Button* rate = MenuWidgets::CaptionButton("RateButton", content, {0.5f, 0.5f}, {0, -250}, {760, 140},
                                                      Palette::Green(), "UI_RateUs", [self] { if (self) self->OnRateButtonClick(); });
    SceneWidgets::Icon("UI/Rate/star_on", rate->transform(), {-300, 0}, 100);
    MenuWidgets::Term("FollowUs", content, {0.5f, 0.5f}, {0, -390}, {700, 70}, 48, "UI_FollowUs");
    MenuWidgets::RoundIconButton("Facebook", content, {0.5f, 0.5f}, {-230, -520}, 150, Color::FromHex("#3B5998"),
                                 "UI/Settings/link_facebook", [self] { if (self) self->OnFacebookButtonClick(); });
    MenuWidgets::RoundIconButton("Instagram", content, {0.5f, 0.5f}, {0, -520}, 150, Color::FromHex("#C13584"),
                                 "UI/Settings/link_instagram", [self] { if (self) self->OnInstagramButtonClick(); });
    MenuWidgets::RoundIconButton("Twitter", content, {0.5f, 0.5f}, {230, -520}, 150, Color::FromHex("#1DA1F2"),
                                 "UI/Settings/link_twitter", [self] { if (self) self->OnTwitterButtonClick(); });
    // Over the rest of the card when it folds out.
    panel->languageBar = LanguageBar(panel, content);
    frame.root->SetActive(false);
    return panel;
}

PanelRate* MenuPanelsView::BuildRatePrompt(Transform& canvas) {
    PanelRate* panel = nullptr;
    PanelFrame frame = BuildFrame(panel, "PanelRate", canvas, "Skeletons/Menu/RatePanel", {920, 1020});
    Transform& content = *frame.content;
    Ref<PanelRate> self(panel);
    // Called before the other widgets are made, so the ribbon and its title come first in the
    // panel's lists and lie under what follows.
    TitleRibbon(*panel, content, 380, "UI_RateTitle");
    panel->listText.push_back(MenuWidgets::Term("Message", content, {0.5f, 0.5f}, {0, 205}, {760, 150}, 52, "UI_RateMessage"));
    CloseCross(panel, content, {400, 470});
    for (int i = 0; i < 5; ++i) {
        // Gives -320, -160, 0, 160 and 320. The buttons are 150 wide, so 10 stays free between
        // neighbours.
        const float x = -320 + 160.f * i;
        engine::Button* star = MenuWidgets::RoundIconButton("Star" + std::to_string(i + 1), content, {0.5f, 0.5f}, {x, 30},
                                                            150, Color::White().WithAlpha(0), "UI/Rate/star_off",
                                                            [self, i] { if (self) self->OnClickStarButton(i + 1); });
        // The round button's own face is transparent, and without its outline just the star is
        // left to see.
        star->GetComponent<engine::Image>()->outlineWidth = 0;
        // Brings the unlit star to 130, the size of the lit one laid over it, so the lit star
        // covers it exactly. The child is looked up by name without a check, so RoundIconButton
        // must go on calling it Icon.
        star->transform().Find("Icon")->SetSizeDelta({130, 130});
        engine::Image* lit = SceneWidgets::Icon("UI/Rate/star_on", star->transform(), {0, 0}, 130);
        lit->gameObject().SetActive(false);
        // The lit stars are stored from left to right, so entry 0 belongs to the button that
        // reports 1 and entry 4 to the one that reports 5.
        panel->listStar.push_back(&lit->gameObject());
    }
    engine::SkeletonGraphic* confirmGraphic = nullptr;
    engine::Button* confirm = MenuWidgets::SkeletonButton("Confirm", content, {0.5f, 0.5f}, {0, -200}, {440, 150},
                                                          "Skeletons/Menu/ConfirmButton", confirmGraphic,
                                                          [self] { if (self) self->OnClickRateLevelMode(); });
    MenuWidgets::Term("Text", confirm->transform(), {0.5f, 0.5f}, {0, 6}, {380, 80}, 56, "UI_RateNow", Color::White());
    confirm->transition = engine::Button::Transition::ColorTint;
    // A colour tint needs a graphic to work on. Here it is the button's skeleton, so the states of
    // the button show on the drawn shape.
    confirm->targetGraphic = confirmGraphic;
    panel->buttonRate = confirmGraphic;
    panel->confirmButton = confirm;
    MenuWidgets::CaptionButton("Later", content, {0.5f, 0.5f}, {0, -370}, {320, 120}, Color::White(), "UI_Later",
                               [self] { if (self) self->OnClose(); });

    // The thanks panel hangs on the canvas and not on the prompt's root, so it can be shown while
    // the prompt is inactive.
    GameObject* thanksRoot = SceneWidgets::Rect("PanelThanksForRate", canvas, {0.5f, 0.5f}, {0, 0}, {600, 420});
    auto* thanksGraphic = thanksRoot->AddComponent<engine::SkeletonGraphic>();
    thanksGraphic->skeletonDataAsset = "Skeletons/Menu/Thanks";
    auto* thanks = thanksRoot->AddComponent<PanelThanksForRate>();
    thanks->skeletonGraphic = thanksGraphic;
    thanks->listText.push_back(MenuWidgets::Term("Text", thanksRoot->transform(), {0.5f, 0.5f}, {0, 132}, {480, 70}, 52,
                                                 "UI_ThanksForRate"));
    thanksRoot->SetActive(false);
    panel->panelThanksForRate = thanks;
    // Comes after the stars, the confirm button and the thanks panel have been stored, so the call
    // finds the panel's fields filled.
    panel->FillRatePromptRole();
    frame.root->SetActive(false);
    return panel;
}

PanelUnlockOnline* MenuPanelsView::BuildUnlockOnline(Transform& canvas) {
    PanelUnlockOnline* panel = nullptr;
    PanelFrame frame = BuildFrame(panel, "PanelUnlockOnline", canvas, "Skeletons/Menu/UnlockOnlinePanel", {920, 1120});
    Transform& content = *frame.content;
    Ref<PanelUnlockOnline> self(panel);
    engine::Image* badge = SceneWidgets::Icon("UI/Menu/online_badge", content, {0, 250}, 420);
    badge->gameObject().SetName("Badge");
    panel->listImage.push_back(badge);
    // The badge spans 40 to 460 and the ribbon 345 to 515, so they overlap. The ribbon is made
    // second and therefore lies over the top of the badge.
    TitleRibbon(*panel, content, 430, "UI_OnlineUnlocked");
    panel->listText.push_back(MenuWidgets::Term("Message", content, {0.5f, 0.5f}, {0, -40}, {760, 170}, 50,
                                                "UI_OnlineUnlockedMessage"));
    CloseCross(panel, content, {400, 520});
    engine::SkeletonGraphic* buttonGraphic = nullptr;
    engine::Button* ok = MenuWidgets::SkeletonButton("ButtonOnline", content, {0.5f, 0.5f}, {0, -330}, {440, 150},
                                                     "Skeletons/Menu/ConfirmButton", buttonGraphic,
                                                     [self] { if (self) self->OnClick(); });
    MenuWidgets::Term("Text", ok->transform(), {0.5f, 0.5f}, {0, 6}, {380, 80}, 56, "UI_Ok", Color::White());
    // The graphic is known once SkeletonButton has returned, and the panel keeps that graphic, not
    // the Button component.
    panel->buttonOnline = buttonGraphic;
    frame.root->SetActive(false);
    return panel;
}

}  // namespace scenes
