/*
 * Runs the opening, claim and closing of the level-up panel and builds its template. Start calls
 * OnOpen, which splits by game mode: Online plays an entrance and a burst, while the other path
 * hides the hint button, calls attention to the claim button and lets the decline button grow in
 * late. The claim and decline of the gift itself go to the LevelUpGift on the same object. OnClose
 * and OnNoThankClick both leave through the GiftPanelHost and share closing_, so the first of them
 * to run shuts out the other.
 */
#include "game/economy/PanelLevelUp.h"

#include "engine/core/GameObject.h"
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
#include "game/economy/LevelUpGift.h"
#include "game/ui/BackKey.h"

using engine::Vec2;

void PanelLevelUp::Awake() {
    // Back declines the gift in Chapter mode. The Online gift is free and may already be the pen
    // in hand: back takes it, as the claim button does.
    BackKey::Register(*this, BackKey::RewardPanel, [this] {
        // Once closing has begun, further presses do nothing here, so the gift is not declined or
        // claimed again during the fade.
        if (closing_) return true;
        LevelUpGift* gift = GetComponent<LevelUpGift>();
        if (GiftScreens::CurrentMode() == GameState::ChapterMode) {
            // The gift hears of the decline before the panel starts to close, in the same order as
            // the decline button's handler in MakeTemplate.
            if (gift) gift->OnNoThankClick();
            OnNoThankClick();
        } else if (gift && gift->button && gift->button->interactable()) {
            gift->Onclick();
        } else {
            // Reached when there is no claim button or it no longer takes presses: nothing is left
            // to claim, so back only closes the panel.
            OnClose();
        }
        return true;
    });
}

void PanelLevelUp::Start() { OnOpen(); }

GiftAttention* PanelLevelUp::Attention() const {
    return getItSkeletonGraphic ? getItSkeletonGraphic->gameObject().GetComponent<GiftAttention>() : nullptr;
}

GiftPanelHost* PanelLevelUp::Host() { return GiftScreens::Host(); }

void PanelLevelUp::OnOpen() {
    gameObject().SetActive(true);
    engine::RenderPrefetch::Request(gameObject());  // made side by side on the raster workers
    if (GiftScreens::CurrentMode() == GameState::OnlineMode) {
        // Declining does nothing outside Chapter mode (see OnNoThankClick), so the button is taken
        // away here.
        if (engine::GameObject* decline = noThankObj.get()) decline->SetActive(false);
        // The animation may end after the panel is gone, so the callback holds a Ref and checks it
        // instead of capturing this.
        engine::Ref<PanelLevelUp> self(this);
        GiftAnim::Play(skeletonGraphic.get(), inAnim, false, [self] {
            PanelLevelUp* panel = self.get();
            if (!panel) return;
            // The idle is started from the entrance's callback, together with the burst, so
            // neither cuts into the entrance.
            GiftAnim::Play(panel->skeletonGraphic.get(), panel->idleAnim, true);
            if (GiftPanelHost* host = Host(); host && panel->skeletonGraphic) {
                host->PlayLevelUpParticleAt(panel->skeletonGraphic->transform().position());
            }
        });
        return;
    }
    if (GiftPanelHost* host = Host()) host->ShowHintButton(false);
    // The template leaves the decline button at scale 0. It starts to grow after 3 seconds and
    // takes 0.25 more, so it is full size about 3.25 seconds after opening.
    StartRoutine(GrowNoThankLater());
    if (GiftAttention* attention = Attention()) attention->Play();
}

engine::Routine PanelLevelUp::GrowNoThankLater() {
    co_await engine::WaitSeconds{kNoThankDelay};
    // Looked up after the wait, not before it, because the button may have gone in the meantime.
    if (engine::GameObject* decline = noThankObj.get()) engine::Tweens::DOScale(decline->transform(), 1.f, kNoThankGrow);
}

// Answers a claim: the burst plays at posParticle and the claim button stops calling for
// attention. The panel stays up for kCloseDelay, one second, so the burst can be seen before
// OnClose runs.
void PanelLevelUp::OnClickButton() {
    if (GiftPanelHost* host = Host(); host && posParticle) host->PlayLevelUpParticleAt(posParticle->transform().position());
    if (GiftAttention* attention = Attention()) attention->Stop();
    StartRoutine(CloseLater());
}

engine::Routine PanelLevelUp::CloseLater() {
    co_await engine::WaitSeconds{kCloseDelay};
    OnClose();
}

void PanelLevelUp::OnClose() {
    if (closing_) return;
    // Set before the fade starts, since the panel stays up until the fade calls back and a second
    // call in that time would start another fade.
    closing_ = true;
    GiftPanelHost* host = Host();
    if (!host) return;
    if (GiftScreens::CurrentMode() == GameState::ChapterMode) {
        host->FadeOutAndIn([] {
            // The host is asked for again instead of being captured, as it may have changed or
            // gone by the time the fade calls back.
            if (GiftPanelHost* h = Host()) {
                h->HidePanelLevelUp();
                h->ShowHintButton(true);
            }
        });
        return;
    }
    // Outside Chapter mode there is no fade, and the hint button is left alone because OnOpen did
    // not hide it in Online mode. The burst is put away along with the panel.
    host->HidePanelLevelUp();
    host->HideLevelUpParticle();
}

// The Chapter mode way out for a declined gift. It differs from OnClose in asking for the
// interstitial, which happens inside the fade's callback and before the panel is hidden.
void PanelLevelUp::OnNoThankClick() {
    if (GiftScreens::CurrentMode() != GameState::ChapterMode || closing_) return;
    closing_ = true;
    GiftPanelHost* host = Host();
    if (!host) return;
    host->FadeOutAndIn([] {
        GiftScreens::InterstitialAfterPanel();
        if (GiftPanelHost* h = Host()) {
            h->HidePanelLevelUp();
            h->ShowHintButton(true);
        }
    });
}

void PanelLevelUp::WriteState(nlohmann::json& out) const {
    out["inAnim"] = inAnim;
    out["idleAnim"] = idleAnim;
    out["outAnim"] = outAnim;
    out["getItIdleAnim"] = getItIdleAnim;
    out["getItIdle1Anim"] = getItIdle1Anim;
    out["bone1"] = bone1;
    out["bone2"] = bone2;
    out["boneFollower"] = boneFollower ? boneFollower->boneName : std::string();
    // Written as the x scale, not as a shown flag: 0 before the button grows (or when there is
    // none), 1 once it is full size, and a value between while it grows.
    out["noThankObj"] = noThankObj ? noThankObj->transform().localScale().x : 0.f;
    out["closing"] = closing_;
}

// Puts PanelLevelUp and LevelUpGift on the same root, which the GetComponent call in Awake depends
// on. Button handlers hold Refs to both and check them on each press.
std::shared_ptr<const engine::Template> PanelLevelUp::MakeTemplate() {
    return engine::Template::Make("PanelLevelUp", [](engine::GameObject& root) {
        GiftLayout::FullScreen(root);
        engine::Transform& t = root.transform();
        auto* panel = root.AddComponent<PanelLevelUp>();
        auto* gift = root.AddComponent<LevelUpGift>();
        engine::Ref<PanelLevelUp> panelRef(panel);
        engine::Ref<LevelUpGift> giftRef(gift);

        GiftLayout::Card("Card", t, Palette::Cream(), {0, 40}, {880, 1120});
        panel->skeletonGraphic = GiftLayout::Skeleton("Burst", t, "Skeletons/Panels/LevelUpBurst", {0, 160});
        GiftLayout::Picture("Ribbon", t, "UI/Gifts/ribbon", {0, 600}, {960, 260});
        gift->titleLevelUp =
            &GiftLayout::TermLabel("TitleLevelUp", t, "GIFT_LEVEL_UP", 80, {0, 620}, {GiftLayout::kRibbonTextWidth, 120})->gameObject();
        gift->titleUnlockPen =
            &GiftLayout::TermLabel("TitleUnlockPen", t, "GIFT_NEW_PEN", 80, {0, 620}, {GiftLayout::kRibbonTextWidth, 120})->gameObject();
        // Both titles sit at the same spot on the ribbon, so they start hidden and only one should
        // be shown at a time.
        gift->titleUnlockPen->SetActive(false);
        gift->titleLevelUp->SetActive(false);
        GiftLayout::TermLabel("Congratulations", t, "GIFT_LEVEL_UP_TEXT", 52, {0, 410}, {760, 110}, Palette::Ink());

        engine::GameObject* penView = GiftLayout::Node("GiftPen", t, {0, 160}, {420, 420});
        gift->giftPen = penView;
        gift->imagePrizePen = GiftLayout::Picture("ImagePrizePen", penView->transform(), gift->pen, {0, 0}, {360, 360});
        // The pen view and the hint view also share one place, {0, 160}, and both start hidden.
        penView->SetActive(false);
        engine::GameObject* hintView = GiftLayout::Node("GiftCoinOrHint", t, {0, 160}, {420, 420});
        gift->giftCoinOrHint = hintView;
        gift->imagePrize = GiftLayout::Picture("ImagePrize", hintView->transform(), gift->hint, {0, 0}, {240, 240});
        gift->text = GiftLayout::Label("Amount", hintView->transform(), "x1", 96, {150, -120}, {200, 120},
                                       Palette::Yellow());
        hintView->SetActive(false);
        // The same point as the prize views, so the burst of a claim comes from the middle of the
        // prize.
        panel->posParticle = GiftLayout::Node("PosParticle", t, {0, 160}, {10, 10});

        gift->button = GiftLayout::TermButton("ButtonGetIt", t, "", Palette::Green(), {0, -300}, {600, 180},
                                              [giftRef] { if (LevelUpGift* g = giftRef.get()) g->Onclick(); });
        engine::Transform& claim = gift->button->transform();
        // The claim button carries two captions as children, one with a video mark and one
        // without. Both start hidden, as they overlap.
        engine::GameObject* offline = GiftLayout::Node("GetItOffline", claim, {0, 0}, {600, 180});
        GiftLayout::Picture("VideoMark", offline->transform(), "UI/Gifts/video_mark", {-200, 0}, {110, 110});
        GiftLayout::TermLabel("Caption", offline->transform(), "GIFT_GET_IT", 60, {50, 0}, {380, 140});
        offline->SetActive(false);
        gift->getItOffline = offline;
        engine::GameObject* online = GiftLayout::Node("GetItOnline", claim, {0, 0}, {600, 180});
        GiftLayout::TermLabel("Caption", online->transform(), "GIFT_CLAIM", 64, {0, 0}, {520, 140});
        online->SetActive(false);
        gift->getItOnline = online;

        engine::SkeletonGraphic* shine = GiftLayout::Skeleton("GetItShine", claim, "Skeletons/Panels/OpenNow", {0, 0});
        panel->getItSkeletonGraphic = shine;
        engine::Image* pointer = GiftLayout::Picture("Pointer", claim, "UI/Gifts/sparkle", {0, 0}, {90, 90});
        auto* follower = pointer->gameObject().AddComponent<engine::BoneFollower>();
        follower->skeletonGraphic = shine;
        // The sparkle takes its place from the bone but stays upright when the bone turns.
        follower->followRotation = false;
        follower->SetBone(panel->bone2);
        panel->boneFollower = follower;
        // This has to sit on the shine's own object, because Attention() looks for it there
        // through getItSkeletonGraphic.
        auto* attention = shine->gameObject().AddComponent<GiftAttention>();
        attention->skeletonGraphic = shine;
        attention->firstAnim = panel->getItIdleAnim;
        attention->secondAnim = panel->getItIdle1Anim;
        attention->boneFollower = follower;
        attention->bone1Name = panel->bone1;
        attention->bone2Name = panel->bone2;

        engine::Button* decline = GiftLayout::TermButton(
            "NoThank", t, "GIFT_NO_THANKS", engine::Color::FromHex("#858CA3"), {0, -640}, GiftLayout::kDeclineSize, [giftRef, panelRef] {
                if (LevelUpGift* g = giftRef.get()) g->OnNoThankClick();
                if (PanelLevelUp* p = panelRef.get()) p->OnNoThankClick();
            });
        // GrowNoThankLater scales up from here. The object itself stays active, so scale alone
        // keeps it out of sight until then.
        decline->transform().SetLocalScale({0, 0, 0});
        panel->noThankObj = &decline->gameObject();
    });
}
