/*
 * Runs a gift chest from its idle animation through the opening to the close, and builds the
 * template for it. Start plays idle rounds with pauses between them and grows the decline button
 * in late. OnClick ends that phase and plays the opening, whose completion callback brings out the
 * prize through OpeningDone. HidePanelSupriseBox closes the panel directly or behind a screen fade
 * and then asks for an interstitial. isOpenClick separates waiting from opened, closing_ lets one
 * close through, and delayed callbacks check an engine::Ref because the panel may be gone by then.
 */
#include "game/economy/PanelSupriseBox.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/RenderPrefetch.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/economy/GiftAnim.h"
#include "game/economy/GiftAttention.h"
#include "game/economy/GiftLayout.h"
#include "game/economy/GiftPanelHost.h"
#include "game/economy/GiftScreens.h"
#include "game/economy/SupriseBox.h"
#include "game/ui/BackKey.h"
#include "game/ui/ParticleManager.h"

namespace {
// Effect numbers for ParticleManager. The glow starts at the press in OnClick, the sparkles when
// the opening animation ends, and OnClose has to hide both because the manager plays them.
constexpr int kPrizeSparkles = 0;
constexpr int kChestGlow = 4;
}  // namespace

PanelSupriseBox* PanelSupriseBox::instance() { return engine::SingleInstance<PanelSupriseBox>::Get(); }

void PanelSupriseBox::Awake() {
    engine::SingleInstance<PanelSupriseBox>::Register(this, engine::InstancePolicy::FirstWins);
    // Back declines the chest, or closes it early once its prize is out.
    BackKey::Register(*this, BackKey::RewardPanel, [this] {
        HidePanelSupriseBox();
        return true;
    });
}

void PanelSupriseBox::OnDestroy() { engine::SingleInstance<PanelSupriseBox>::Unregister(this); }

// MakeTemplate puts GiftAttention on the same object as the open-now skeleton. The result is null
// when either is missing, so callers test it.
GiftAttention* PanelSupriseBox::Attention() const {
    return openNowSkeletonGraphic ? openNowSkeletonGraphic->gameObject().GetComponent<GiftAttention>() : nullptr;
}

void PanelSupriseBox::Start() {
    engine::RenderPrefetch::Request(gameObject());  // made side by side on the raster workers
    if (openNowSkeletonGraphic) openNowSkeletonGraphic->gameObject().SetActive(true);
    if (GiftAttention* attention = Attention()) attention->Play();
    PlayIdle();
    StartRoutine(GrowNoThankLater());
}

// Plays one round without looping; its completion callback starts the pause that leads back here.
// With kPause at 3, a one-second animation would repeat about every four seconds.
void PanelSupriseBox::PlayIdle() {
    engine::Ref<PanelSupriseBox> self(this);
    GiftAnim::Play(giftBoxSkeletonGraphic.get(), idle, false, [self] {
        PanelSupriseBox* panel = self.get();
        // A round that completes after the press must not queue another one, or idle would cut
        // into the opening.
        if (!panel || panel->isOpenClick) return;
        panel->StopRoutine(panel->coDelay);
        panel->coDelay = panel->StartRoutine(panel->IdleAgainLater());
    });
}

engine::Routine PanelSupriseBox::IdleAgainLater() {
    co_await engine::WaitSeconds{kPause};
    PlayIdle();
}

engine::Routine PanelSupriseBox::GrowNoThankLater() {
    co_await engine::WaitSeconds{kPause};
    // MakeTemplate leaves the button at scale 0, so it stays unseen for 3 seconds and is full size
    // at about 3.25. A chest pressed earlier keeps it from growing.
    if (engine::GameObject* decline = noThankObj.get(); decline && !isOpenClick) {
        engine::Tweens::DOScale(decline->transform(), 1.f, kNoThankGrow);
    }
}

void PanelSupriseBox::OnClick() {
    if (engine::GameObject* decline = noThankObj.get()) decline->SetActive(false);
    if (isOpenClick) return;
    // Set before the animations change, so an idle callback that still arrives returns at its
    // test, and a second press cannot replay the opening.
    isOpenClick = true;
    // The flag alone would not end a pause already running: IdleAgainLater does not test it and
    // would play idle over the opening.
    StopRoutine(coDelay);
    if (GiftAttention* attention = Attention()) attention->Stop();
    if (openNowSkeletonGraphic) openNowSkeletonGraphic->gameObject().SetActive(false);
    engine::Ref<PanelSupriseBox> self(this);
    GiftAnim::Play(giftBoxSkeletonGraphic.get(), click, false, [self] {
        if (PanelSupriseBox* panel = self.get()) panel->OpeningDone();
    });
    if (engine::SkeletonGraphic* chest = giftBoxSkeletonGraphic.get()) {
        if (portDown) engine::Tweens::DOMove(chest->transform(), portDown->transform().position(), kMoveSeconds);
        if (ParticleManager* particles = ParticleManager::instance()) {
            particles->PlayEffectAt(kChestGlow, chest->transform().position());
        }
    }
}

// Second half of the opening, run when the click animation completes. The prize's move and the
// fades of its picture and amount share kMoveSeconds, so they finish together. The fades start
// from the alpha 0 set in MakeTemplate.
void PanelSupriseBox::OpeningDone() {
    if (ParticleManager* particles = ParticleManager::instance(); particles && portEffect) {
        particles->PlayEffectAt(kPrizeSparkles, portEffect->transform().position());
    }
    if (prize && portUp) engine::Tweens::DOMove(prize->transform(), portUp->transform().position(), kMoveSeconds);
    for (const auto& image : listImage) {
        if (image) engine::Tweens::DOFade(*image, 1, kMoveSeconds);
    }
    for (const auto& text : listText) {
        if (text) engine::Tweens::DOFade(*text, 1, kMoveSeconds);
    }
    GiftAnim::Play(giftBoxSkeletonGraphic.get(), in_idleAnim, true);
}

void PanelSupriseBox::HidePanelSupriseBox() {
    if (closing_) return;
    // Set before the fade starts, so a second press while it runs cannot start another fade or
    // another interstitial.
    closing_ = true;
    if (GiftScreens::CurrentMode() != GameState::ChapterMode) {
        OnClose();
        GiftScreens::InterstitialAfterPanel();
        return;
    }
    GiftPanelHost* host = GiftScreens::Host();
    if (!host) return;
    engine::Ref<PanelSupriseBox> self(this);
    // In chapter mode the close waits for the host's fade callback. The interstitial request
    // stands outside the panel check, so it is made even if the panel was destroyed meanwhile.
    host->FadeOutAndIn([self] {
        if (PanelSupriseBox* panel = self.get()) panel->OnClose();
        GiftScreens::InterstitialAfterPanel();
    });
}

void PanelSupriseBox::OnClose() {
    // Effects are ended before the host is looked up, because they need ending even when there is
    // no host to hide the panel.
    if (ParticleManager* particles = ParticleManager::instance()) {
        particles->StopEffect(kChestGlow);
        particles->HideEffect(kChestGlow);
        particles->HideEffect(kPrizeSparkles);
    }
    GiftPanelHost* host = GiftScreens::Host();
    if (!host) return;
    host->HidePanelSupriseBox();
    if (GiftScreens::CurrentMode() == GameState::ChapterMode) host->ShowHintButton(true);
}

void PanelSupriseBox::WriteState(nlohmann::json& out) const {
    out["idle"] = idle;
    out["click"] = click;
    out["in_idleAnim"] = in_idleAnim;
    out["openNowIdleAnim"] = openNowIdleAnim;
    out["openNowIdle2Anim"] = openNowIdle2Anim;
    out["bone1Name"] = bone1Name;
    out["bone2Name"] = bone2Name;
    // One number covers two facts: 0 while the button is hidden or has not grown, rising to 1
    // during its 0.25 second growth.
    out["noThankObj"] = noThankObj && noThankObj->activeSelf() ? noThankObj->transform().localScale().x : 0.f;
    out["isOpenClick"] = isOpenClick;
    out["coDelay"] = coDelay.IsRunning();
}

std::shared_ptr<const engine::Template> PanelSupriseBox::MakeTemplate() {
    return engine::Template::Make("PanelSupriseBox", [](engine::GameObject& root) {
        GiftLayout::FullScreen(root);
        engine::Transform& t = root.transform();
        auto* panel = root.AddComponent<PanelSupriseBox>();
        auto* box = root.AddComponent<SupriseBox>();
        engine::Ref<PanelSupriseBox> panelRef(panel);
        engine::Ref<SupriseBox> boxRef(box);

        GiftLayout::Picture("Glow", t, "UI/Gifts/glow", {0, 120}, {1000, 1000});
        GiftLayout::Picture("Ribbon", t, "UI/Gifts/ribbon", {0, 720}, {980, 260});
        GiftLayout::TermLabel("Title", t, "GIFT_SURPRISE_TITLE", 76, {0, 740}, {GiftLayout::kRibbonTextWidth, 120});
        // Markers read for their positions. The prize starts at y 60 and portUp is at 330 under
        // the same parent, so OpeningDone lifts it by 270 units, to the spot where portEffect
        // places the sparkles.
        panel->portDown = GiftLayout::Node("PortDown", t, {0, -60}, {10, 10});
        panel->portUp = GiftLayout::Node("PortUp", t, {0, 330}, {10, 10});
        panel->portEffect = GiftLayout::Node("PortEffect", t, {0, 330}, {10, 10});
        panel->giftBoxSkeletonGraphic = GiftLayout::Skeleton("Chest", t, "Skeletons/Panels/Chest", {0, -120});

        engine::GameObject* prizeView = GiftLayout::Node("Prize", t, {0, 60}, {300, 300});
        panel->prize = prizeView;
        engine::Image* icon = GiftLayout::Picture("ImagePrize", prizeView->transform(), box->hint, {0, 0}, {240, 240});
        icon->color.a = 0;
        box->imagePrize = icon;
        engine::Text* amount = GiftLayout::Label("Amount", prizeView->transform(), "", 96, {150, -110}, {200, 120},
                                                 Palette::Yellow());
        amount->color.a = 0;
        box->text = amount;
        panel->listImage.emplace_back(icon);
        panel->listText.emplace_back(amount);

        engine::GameObject* openNow = GiftLayout::Node("OpenNow", t, {0, -500}, {620, 180});
        engine::Button* open = GiftLayout::TermButton("ButtonOpen", openNow->transform(), "", Palette::Green(),
                                                      {0, 0}, {620, 180}, [boxRef] {
                                                          // The press goes to the SupriseBox on the same root,
                                                          // not straight to this panel's OnClick.
                                                          if (SupriseBox* b = boxRef.get()) b->OnClick();
                                                      });
        GiftLayout::Picture("VideoMark", open->transform(), "UI/Gifts/video_mark", {-210, 0}, {110, 110});
        GiftLayout::TermLabel("Caption", open->transform(), "GIFT_OPEN_NOW", 60, {50, 0}, {400, 140});
        box->button = open;
        auto* shine = openNow->AddComponent<engine::SkeletonGraphic>();
        shine->skeletonDataAsset = "Skeletons/Panels/OpenNow";
        shine->Initialize(false);
        panel->openNowSkeletonGraphic = shine;
        engine::Image* pointer = GiftLayout::Picture("Pointer", openNow->transform(), "UI/Gifts/sparkle", {0, 0}, {90, 90});
        auto* follower = pointer->gameObject().AddComponent<engine::BoneFollower>();
        follower->skeletonGraphic = shine;
        follower->followRotation = false;
        follower->SetBone(panel->bone2Name);
        panel->boneFollower = follower;
        auto* attention = openNow->AddComponent<GiftAttention>();
        attention->skeletonGraphic = shine;
        attention->firstAnim = panel->openNowIdleAnim;
        attention->secondAnim = panel->openNowIdle2Anim;
        attention->boneFollower = follower;
        attention->bone1Name = panel->bone1Name;
        attention->bone2Name = panel->bone2Name;

        engine::Button* decline = GiftLayout::TermButton(
            "NoThank", t, "GIFT_NO_THANKS", engine::Color::FromHex("#858CA3"), {0, -680}, GiftLayout::kDeclineSize, [panelRef] {
                if (PanelSupriseBox* p = panelRef.get()) p->HidePanelSupriseBox();
            });
        decline->transform().SetLocalScale({0, 0, 0});
        panel->noThankObj = &decline->gameObject();
    });
}
