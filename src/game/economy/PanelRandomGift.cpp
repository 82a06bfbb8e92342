/*
 * Runs the random gift's board of nine boxes: the idle wave, the key row, the offer of more keys
 * for a video, and closing; it also builds the template. The RandomGift on the same object holds
 * the boxes and the click count, while this class shows and hides what goes with them. A paid
 * video queues its reward, Update drains the queue, and MoreKeysEarned then starts a second round.
 * That sets isWatchVideoMoreKey, after which the offer is not shown again.
 */
#include "game/economy/PanelRandomGift.h"

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/render/RenderPrefetch.h"
#include "engine/skeleton/BoneFollower.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/ComponentSlot.h"
#include "game/core/RewardedVideo.h"
#include "game/economy/GiftAttention.h"
#include "game/economy/GiftItem.h"
#include "game/economy/GiftLayout.h"
#include "game/economy/GiftPanelHost.h"
#include "game/economy/GiftScreens.h"
#include "game/economy/RandomGift.h"
#include "engine/tween/Tweens.h"
#include "game/ui/BackKey.h"
#include "game/ui/ParticleManager.h"

namespace {

void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.get()) o->SetActive(shown);
}

// Waits after each group of three boxes of the idle wave.
constexpr double kGroupPauses[] = {0.1, 0.3, 1.4};
// One pulse grows the button by 12 percent and brings it back, 0.12 seconds each way and 0.24 in
// all.
constexpr float kPulseScale = 1.12f;
constexpr float kPulseSeconds = 0.12f;

}  // namespace

PanelRandomGift* PanelRandomGift::instance() { return engine::SingleInstance<PanelRandomGift>::Get(); }

void PanelRandomGift::Awake() {
    engine::SingleInstance<PanelRandomGift>::Register(this, engine::InstancePolicy::FirstWins);
    // Back takes the close button whenever it is up.
    BackKey::Register(*this, BackKey::RewardPanel, [this] {
        // While the close button is hidden, back does not close the panel, so a round with keys in
        // hand cannot be left this way.
        if (!btnBackPanel || !btnBackPanel->activeInHierarchy()) return false;
        OnClose();
        return true;
    });
}

RandomGift* PanelRandomGift::Gift() const { return gameObject().GetComponent<RandomGift>(); }

void PanelRandomGift::OnDestroy() { engine::SingleInstance<PanelRandomGift>::Unregister(this); }

void PanelRandomGift::Start() {
    engine::RenderPrefetch::Request(gameObject());  // made side by side on the raster workers
    buttonGift.clear();
    if (RandomGift* gift = Gift()) {
        // A missing box still gets a null entry, so an index into buttonGift always names the box
        // with that index in listGiftItem. OnPlayEffect relies on this.
        for (const auto& box : gift->listGiftItem) buttonGift.emplace_back(box ? &box->gameObject() : nullptr);
    }
    StartRoutine(StaggeredIdle());
}

// Rewards queued by _btnMoreKey take effect here, within the normal update of the panel.
void PanelRandomGift::Update() { ExecuteOnMainThread.Drain(); }

// Covers the boxes from the first index up to but not including the second. It stops at the end of
// the list and skips boxes that are gone, so a shorter board does no harm.
void PanelRandomGift::PlayIdleOf(size_t from, size_t to) {
    for (size_t i = from; i < to && i < giftAnims.size(); ++i) {
        if (GiftItem* box = giftAnims[i].get()) box->OnOpen();
    }
}

// Plays the boxes in waves of three: 0 to 2 at once, 3 to 5 after 0.1 seconds, 6 to 8 at 0.4. A
// pause of 1.4 seconds follows, so the whole wave repeats about every 1.8 seconds. The loop has no
// end of its own.
engine::Routine PanelRandomGift::StaggeredIdle() {
    while (true) {
        for (size_t group = 0; group < 3; ++group) {
            PlayIdleOf(group * 3, group * 3 + 3);
            co_await engine::WaitSeconds{kGroupPauses[group]};
        }
    }
}

void PanelRandomGift::ShowbtnMoreKey() {
    if (isWatchVideoMoreKey) return;
    // The offer button at height -400 lies between the key row at -345 and the prompt at -460, so
    // both have to go before it appears.
    HideKeyRowAndPrompt();
    Show(btnMoreKeyGO, true);
    Show(btnBackPanel, true);
    if (moreKeySkeletonGraphic) {
        // The GiftAttention is found on the shine's object, where MakeTemplate puts it.
        if (auto* attention = moreKeySkeletonGraphic->gameObject().GetComponent<GiftAttention>()) attention->Play();
    }
}

// Asks for the video and does nothing when no RewardedVideo is at hand. No state changes here: the
// keys come only once the reward callback has run and its queued work is drained.
void PanelRandomGift::_btnMoreKey() {
    RewardedVideo* video = ComponentSlot<RewardedVideo>::Get();
    if (!video) return;
    engine::Ref<PanelRandomGift> self(this);
    video->ShowReward([self] {
        // The callback only queues the work, so the panel's objects are changed from Update and
        // not from wherever the video reports. The Ref is checked twice because the panel may go
        // away before the video ends, or between queueing and draining.
        if (PanelRandomGift* panel = self.get()) panel->ExecuteOnMainThread.Enqueue([self] {
            if (PanelRandomGift* p = self.get()) p->MoreKeysEarned();
        });
    });
}

void PanelRandomGift::MoreKeysEarned() {
    // Set when the video has paid, not when it is asked for, so a video that pays nothing leaves
    // the offer open.
    isWatchVideoMoreKey = true;
    Show(SelectAgift, true);
    Show(btnBackPanel, false);
    Show(btnMoreKeyGO, false);
    // The click count starts again from 0, so the new round uses up its keys from the first icon
    // on.
    if (RandomGift* gift = Gift()) gift->click = 0;
    Show(ShowKeyGO, true);
    // Showing the row is not enough: icons that HideKey switched off one by one stay off until
    // each is switched on again.
    ShowKey();
}

// Takes a zero-based place in the key row, so 0 hides the first icon. A number outside the row is
// ignored.
void PanelRandomGift::HideKey(int click) {
    if (click >= 0 && click < static_cast<int>(key.size())) Show(key[click], false);
}

void PanelRandomGift::ShowKey() {
    for (const auto& icon : key) Show(icon, true);
}

void PanelRandomGift::HideKeyRowAndPrompt() {
    Show(ShowKeyGO, false);
    Show(SelectAgift, false);
}

// Unlike ShowbtnMoreKey, this leaves the more-keys button as it is and gives the player only the
// way out.
void PanelRandomGift::KeysUsedUp() {
    HideKeyRowAndPrompt();
    Show(btnBackPanel, true);
}

void PanelRandomGift::PulseMoreKeys() {
    engine::GameObject* button = btnMoreKeyGO.get();
    // Does nothing while the button is out of sight or its scale is already being tweened, so two
    // tweens do not pull at the same scale.
    if (!button || !button->activeInHierarchy() || engine::Tweens::IsTweening(button->transform())) return;
    auto pulse = engine::Tweens::NewSequence();
    pulse->Append(engine::Tweens::DOScale(button->transform(), kPulseScale, kPulseSeconds))
        ->Append(engine::Tweens::DOScale(button->transform(), 1.f, kPulseSeconds));
    pulse->SetTarget(button);
}

// The first number picks the box whose position is used, the second is handed to ParticleManager
// as the effect. A number outside buttonGift or a box that is gone plays nothing.
void PanelRandomGift::OnPlayEffect(int idButton, int indextEffect) {
    ParticleManager* particles = ParticleManager::instance();
    if (!particles || idButton < 0 || idButton >= static_cast<int>(buttonGift.size()) || !buttonGift[idButton]) return;
    particles->PlayEffectAt(indextEffect, buttonGift[idButton]->transform().position());
}

void PanelRandomGift::OnClose() {
    if (ParticleManager* particles = ParticleManager::instance()) {
        // These effects are played through ParticleManager and not by this panel, so they are
        // hidden explicitly when it closes.
        particles->HideEffect(4);
        particles->HideEffect(0);
    }
    // Only Chapter mode has the host bring back its hint button and put the panel away. In every
    // mode the panel then switches its own object off.
    if (GiftScreens::CurrentMode() == GameState::ChapterMode) {
        if (GiftPanelHost* host = GiftScreens::Host()) {
            host->ShowHintButton(true);
            host->HidePanelRandomGift();
        }
    }
    gameObject().SetActive(false);
}

void PanelRandomGift::WriteState(nlohmann::json& out) const {
    // Reports each object's own flag, not whether it can be seen: a key icon may read true while
    // the whole key row is hidden.
    auto shown = [](const engine::Ref<engine::GameObject>& o) { return o && o->activeSelf(); };
    auto keys = nlohmann::json::array();
    for (const auto& icon : key) keys.push_back(shown(icon));
    out["imgTopPrize"] = imgTopPrize ? imgTopPrize->sprite : std::string();
    out["key"] = std::move(keys);
    out["buttonGift"] = buttonGift.size();
    out["giftAnims"] = giftAnims.size();
    out["ShowKeyGO"] = shown(ShowKeyGO);
    out["SelectAgift"] = shown(SelectAgift);
    out["btnMoreKeyGO"] = shown(btnMoreKeyGO);
    out["btnBackPanel"] = shown(btnBackPanel);
    out["isWatchVideoMoreKey"] = isWatchVideoMoreKey;
    out["ExecuteOnMainThread"] = ExecuteOnMainThread.Pending();
}

namespace {

constexpr int kBoxColumns = 3;
constexpr float kBoxPitch = 270;

// Builds one closed box at its place in a grid of three columns, 270 apart and centred on the
// parent. Index 0 lands at (-270, 270), 4 at (0, 0) and 8 at (270, -270), so the numbers run left
// to right and top to bottom.
GiftItem* MakeBox(int index, engine::Transform& parent) {
    const engine::Vec2 position{(index % kBoxColumns - 1) * kBoxPitch, kBoxPitch - (index / kBoxColumns) * kBoxPitch};
    engine::GameObject* node = GiftLayout::Node("Box" + std::to_string(index), parent, position, {250, 250});
    auto* box = node->AddComponent<GiftItem>();
    engine::Image* frame = GiftLayout::Card("KhungItem", node->transform(), Palette::Yellow(), {0, 0}, {240, 240});
    // The frame, the prize picture and the amount all start fully transparent, which leaves just
    // the closed box in sight.
    frame->color.a = 0;
    box->khungItem = frame;
    engine::Image* prize = GiftLayout::Picture("ImagePrize", node->transform(), "UI/coin", {0, 14}, {150, 150});
    prize->color.a = 0;
    box->imagePrize = prize;
    engine::Text* amount = GiftLayout::Label("Amount", node->transform(), "", 56, {50, -80}, {150, 70});
    amount->color.a = 0;
    box->text = amount;
    engine::GameObject* cover = GiftLayout::Node("HidePrize", node->transform(), {0, 0}, {250, 250});
    box->hidePrize = cover;
    box->skeletonGraphic = GiftLayout::Skeleton("GiftBox", cover->transform(), "Skeletons/Panels/GiftBox", {0, -100});
    // Adds nothing to see; it gives the button on this node a graphic of its own to be pressed on.
    auto* hit = node->AddComponent<engine::Image>();
    hit->color = engine::Color::Clear();
    auto* button = node->AddComponent<engine::Button>();
    engine::Ref<GiftItem> boxRef(box);
    // The box bursts with the effect of the prize it was dealt.
    button->onClick.AddListener([boxRef, index] {
        // Sends the box's index and its effect number as one text: box 4 with effect 2 would send
        // "4,2". The type is read at the press, not when the box is built, because the prizes are
        // dealt later.
        if (GiftItem* b = boxRef.get()) b->OnOpen(std::to_string(index) + "," + std::to_string(GiftItem::EffectFor(b->type)));
    });
    box->button = button;
    return box;
}

}  // namespace

// Puts PanelRandomGift and RandomGift on one root, as Gift() expects, then lays out the board, the
// key row and the two buttons that appear later.
std::shared_ptr<const engine::Template> PanelRandomGift::MakeTemplate() {
    return engine::Template::Make("PanelRandomGift", [](engine::GameObject& root) {
        GiftLayout::FullScreen(root);
        engine::Transform& t = root.transform();
        auto* panel = root.AddComponent<PanelRandomGift>();
        auto* gift = root.AddComponent<RandomGift>();
        engine::Ref<PanelRandomGift> panelRef(panel);

        // Laid out from the top of the screen down to the banner's strip, which stays clear.
        GiftLayout::Card("Card", t, Palette::Cream(), {0, 35}, {960, 1510});
        GiftLayout::Picture("Ribbon", t, "UI/Gifts/ribbon", {0, 800}, {980, 260});
        GiftLayout::TermLabel("Title", t, "GIFT_RANDOM_TITLE", 76, {0, 820}, {GiftLayout::kRibbonTextWidth, 120});
        GiftLayout::TermLabel("TopPrizeLabel", t, "GIFT_TOP_PRIZE", 52, {-150, 600}, {360, 90}, Palette::Ink());
        panel->imgTopPrize = GiftLayout::Picture("ImgTopPrize", t, "UI/Gifts/hint_bulb", {140, 600}, {140, 140});

        engine::GameObject* boxes = GiftLayout::Node("Boxes", t, {0, 130}, {830, 790});
        for (int i = 0; i < 9; ++i) {
            GiftItem* box = MakeBox(i, boxes->transform());
            // Each box goes into both lists in the same order, so one index means the same box to
            // the idle wave, the key presses and the effects.
            gift->listGiftItem.emplace_back(box);
            panel->giftAnims.emplace_back(box);
        }
        // Nine prize types for the nine boxes made above; a change to the number of boxes has to
        // be made here as well.
        gift->giftTypes = {GiftType::coin, GiftType::coin, GiftType::coin, GiftType::coin, GiftType::hint,
                           GiftType::hint, GiftType::hint, GiftType::hint, GiftType::pen};

        engine::GameObject* keyRow = GiftLayout::Node("ShowKeyGO", t, {0, -345}, {600, 130});
        panel->ShowKeyGO = keyRow;
        for (int i = 0; i < RandomGift::kKeysPerRound; ++i) {
            // Icons stand 140 apart from -140 on, so the row is centred for three keys: -140, 0
            // and 140.
            panel->key.emplace_back(&GiftLayout::Picture("Key" + std::to_string(i), keyRow->transform(), "UI/Gifts/key",
                                                         {(i - 1) * 140.f, 0}, {120, 120})
                                         ->gameObject());
        }
        panel->SelectAgift =
            &GiftLayout::TermLabel("SelectAgift", t, "GIFT_PICK_A_BOX", 54, {0, -460}, {800, 90}, Palette::Ink())
                 ->gameObject();

        engine::Button* moreKeys = GiftLayout::TermButton("BtnMoreKey", t, "", Palette::Green(), {0, -400},
                                                          {620, 170}, [panelRef] {
                                                              if (PanelRandomGift* p = panelRef.get()) p->_btnMoreKey();
                                                          });
        GiftLayout::Picture("VideoMark", moreKeys->transform(), "UI/Gifts/video_mark", {-210, 0}, {110, 110});
        GiftLayout::TermLabel("Caption", moreKeys->transform(), "GIFT_MORE_KEYS", 56, {50, 0}, {400, 140});
        engine::SkeletonGraphic* shine =
            GiftLayout::Skeleton("OpenNow", moreKeys->transform(), "Skeletons/Panels/OpenNow", {0, 0});
        panel->moreKeySkeletonGraphic = shine;
        engine::Image* pointer = GiftLayout::Picture("Pointer", moreKeys->transform(), "UI/Gifts/sparkle", {0, 0}, {90, 90});
        auto* follower = pointer->gameObject().AddComponent<engine::BoneFollower>();
        follower->skeletonGraphic = shine;
        follower->followRotation = false;
        follower->SetBone(panel->bone2Name);
        panel->boneFollower = follower;
        auto* attention = shine->gameObject().AddComponent<GiftAttention>();
        attention->skeletonGraphic = shine;
        attention->firstAnim = panel->openNowIdleAnim;
        attention->secondAnim = panel->openNowIdle2Anim;
        attention->boneFollower = follower;
        attention->bone1Name = panel->bone1Name;
        attention->bone2Name = panel->bone2Name;
        panel->btnMoreKeyGO = &moreKeys->gameObject();
        // Hidden until ShowbtnMoreKey offers the video. The close button below starts hidden as
        // well, which also keeps the back key from closing the panel.
        moreKeys->gameObject().SetActive(false);

        engine::Button* back = GiftLayout::TermButton("BtnBackPanel", t, "GIFT_CLOSE", engine::Color::FromHex("#858CA3"),
                                                      {0, -600}, GiftLayout::kDeclineSize, [panelRef] {
                                                          if (PanelRandomGift* p = panelRef.get()) p->OnClose();
                                                      });
        panel->btnBackPanel = &back->gameObject();
        back->gameObject().SetActive(false);
        // Called last, once the boxes and the prize types are both in place.
        gift->RandomGiftItem();
    });
}
