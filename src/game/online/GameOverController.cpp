/*
 * Ranks the finished game's entries, pays the player for place and words, and then plays the
 * earnings out on the screen. Start notes the profile's coins, experience and level before
 * LoadDataGamePlay changes them, so that the counter and the bar can run from the old values to
 * the new. Coin flight, experience flight, surprise box, bar and level-up panel follow one
 * another, partly through callbacks and partly through Update, which waits for a panel to be gone.
 * The profile is paid before the animations start; they only show it.
 */
#include "game/online/GameOverController.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Template.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/platform/Localization.h"
#include "engine/tween/Tweens.h"
#include "game/core/ComponentSlot.h"
#include "game/core/DataGamePlay.h"
#include "game/core/GameState.h"
#include "game/core/MenuNavigation.h"
#include "game/core/RewardedVideo.h"
#include "game/core/SectionSettings.h"
#include "game/core/TaskUtil.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/DataUser.h"
#include "game/economy/FlyViewManager.h"
#include "game/economy/LevelUp.h"
#include "game/economy/PenManager.h"
#include "game/economy/PopupWinCoin.h"
#include "game/online/Users.h"
#include "game/services/Bridge.h"
#include "game/sound/SoundController.h"
#include "game/ui/BackKey.h"
#include "game/ui/FadeScene5.h"
#include "game/ui/ParticleManager.h"

namespace {

using Registry = engine::SingleInstance<GameOverController>;
using HostSlot = ComponentSlot<GiftPanelHost, int(GameState::OnlineMode)>;

constexpr std::array<std::int64_t, GameOverController::kRankedPlaces> kPlaceBonus = {25, 20, 15, 10};
constexpr std::int64_t kPayPerWord = 10;
// The first is for a bar that moves without a level-up, the second for each of the two moves
// around one.
constexpr float kBarSeconds = 2.f, kFillSeconds = 1.5f;

DataOfUser* Profile() {
    PenManager* pens = PenManager::instance();
    return pens && pens->dataOfUser ? pens->dataOfUser.get() : nullptr;
}

void SaveProfile() {
    if (DataUser* store = DataUser::instance(); store && store->dataOfUser) store->SaveDataFormFile(store->dataOfUser);
}

// A player who has not given a name yet is "You" on the table.
std::string ShownName(const Users& entry) {
    return entry.isPlayer && entry.nameUser.empty() ? engine::Localization::GetTranslation("UI_You") : entry.nameUser;
}

std::int32_t ScoreOf(const std::shared_ptr<Users>& entry) { return entry ? entry->score : 0; }

// A result sound, with the music held back while it plays.
void PlayLowered(SoundController::Clip SoundController::*clip) {
    if (SoundController* sound = SoundController::instance()) sound->FadeMusic(sound->*clip, 0.5f);
}

// From the fifth won chapter level on, the screen's coming and going may bring an interstitial.
void InterstitialAfterGame() {
    // A last won level of 4 brings nothing, 5 lets the request through.
    if (SectionSettings::LastWinLevel() <= 4) return;
    if (Bridge* bridge = Bridge::instance()) bridge->ShowInterstitial();
}

}  // namespace

GameOverController* GameOverController::instance() { return Registry::Get(); }

void GameOverController::Awake() {
    // A second instance stays unregistered, so it takes no Escape key and its OnDestroy leaves the
    // first one's registration alone.
    registered_ = Registry::Register(this, engine::InstancePolicy::FirstWins);
    if (!registered_) return;
    HostSlot::Register(this, *this);
    // The reward panels take Escape first; with none up it leads back to the menu.
    BackKey::Register(*this, BackKey::WinPopup, [this] {
        BackToMenu();
        return true;
    });
}

void GameOverController::OnDestroy() {
    if (!registered_) return;
    Registry::Unregister(this);
    HostSlot::Unregister(this);
}

// Sorts in place, highest score first; a missing entry counts as 0. Scores 3, 5, 4 become 5, 3, 4
// after the first pass and 5, 4, 3 after the second. Equal scores are not swapped with each other,
// but a swap with a third entry can still change their order.
void GameOverController::Rank(std::vector<std::shared_ptr<Users>>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (ScoreOf(entries[i]) < ScoreOf(entries[j])) std::swap(entries[i], entries[j]);
}

std::int64_t GameOverController::PlaceBonus(std::size_t place) {
    // Places count from zero, so the winner is place 0 with 25; a place beyond the table brings no
    // bonus.
    return place < kPlaceBonus.size() ? kPlaceBonus[place] : 0;
}

// Expects a list that Rank has already ordered. There is no pay when the list is shorter than the
// ranked places or the player is not within them. Second place with 7 words gives 20 + 10 * 7 =
// 90; a negative score counts as no words.
std::optional<GameOverController::Pay> GameOverController::PlayerPay(const std::vector<std::shared_ptr<Users>>& ranked) {
    if (ranked.size() < kRankedPlaces) return std::nullopt;
    for (std::size_t place = 0; place < kRankedPlaces; ++place) {
        const auto& entry = ranked[place];
        if (!entry || !entry->isPlayer) continue;
        const std::int64_t words = std::max<std::int32_t>(entry->score, 0);
        return Pay{place, PlaceBonus(place) + kPayPerWord * words};
    }
    return std::nullopt;
}

void GameOverController::Start() {
    if (fadeScene5) fadeScene5->StartFadeScene(nullptr);
    if (Bridge* bridge = Bridge::instance()) bridge->ShowBanner();
    TaskUtil::Delay(*this, [] { if (ParticleManager* effects = ParticleManager::instance()) effects->PlayEffect(kConfettiEffect); },
                    kConfettiDelay);
    DataOfUser* profile = Profile();
    if (profile) {
        barBefore_ = LevelUp::ValueSlider(profile->exp);
        coinsBefore_ = profile->coin;
        levelBefore_ = profile->level;
    }
    LoadDataGamePlay();
    ShowLevel(levelBefore_);
    if (exp) exp->SetValueWithoutNotify(barBefore_);
    // With a pay, the counter starts from the old sum, because the flying coins bring the rest;
    // without one it shows the present stock at once.
    if (coinCounter) coinCounter->SetCoin(paid_ ? coinsBefore_ : profile ? profile->coin : 0);
    if (coinX4Button) coinX4Button->SetActive(false);
    // Read after LoadDataGamePlay, so a game paid just now is already counted in it.
    numberOfPlays = profile ? profile->playCountGift : 0;
    if (paid_) FlyEarnings();
    else TweenLevelUp();
    InterstitialAfterGame();
}

void GameOverController::LoadDataGamePlay() {
    DataGamePlay* result = DataGamePlay::instance();
    // Without a result the table is blank, nothing is paid and the titles stay as the scene has
    // them.
    if (!result) {
        ShowTable({});
        return;
    }
    Rank(result->listDataGP);
    ShowTable(result->listDataGP);
    const std::optional<Pay> pay = PlayerPay(result->listDataGP);
    // Has to come after ShowTable, which switches off the highlight of each row it fills.
    if (pay && pay->place < nenPlayer.size() && nenPlayer[pay->place]) nenPlayer[pay->place]->SetActive(true);
    const bool won = pay && pay->place == 0;
    if (titleWon) titleWon->SetActive(won);
    if (titleResults) titleResults->SetActive(!won);
    // The mark is kept on the result and not on this screen, so showing the same result again
    // fills the table but does not pay twice.
    if (!pay || result->resultPaid) return;
    result->resultPaid = true;
    PayPlayer(*pay);
}

// Goes by the rows of listName: a row without an entry is blanked, and the other lists may be
// shorter. An entry without a flag has its flag image hidden.
void GameOverController::ShowTable(const std::vector<std::shared_ptr<Users>>& ranked) {
    for (std::size_t row = 0; row < listName.size(); ++row) {
        const std::shared_ptr<Users> entry = row < ranked.size() ? ranked[row] : nullptr;
        if (row < nenPlayer.size() && nenPlayer[row]) nenPlayer[row]->SetActive(false);
        if (listName[row]) listName[row]->text = entry ? ShownName(*entry) : std::string();
        if (row < listScore.size() && listScore[row]) listScore[row]->text = entry ? std::to_string(entry->score) : std::string();
        if (row < listFlag.size() && listFlag[row]) {
            listFlag[row]->sprite = entry && entry->flag ? entry->flag->image : std::string();
            listFlag[row]->gameObject().SetActive(entry && entry->flag);
        }
    }
    if (coinEarned) coinEarned->gameObject().SetActive(false);
}

void GameOverController::PayPlayer(const Pay& pay) {
    // Set even when there is no profile to pay, so the earnings are still shown in that case.
    paid_ = pay;
    DataOfUser* profile = Profile();
    if (!profile) return;
    profile->AddCoin(pay.amount);
    // The same amount goes to coins and experience, so a pay of 90 adds 90 to each. It has to be
    // added before the level check, which works on the updated profile.
    profile->exp += pay.amount;
    profile->playCountRate += 1;
    profile->playCountGift += 1;
    doneLevelUp_ = LevelUp::CheckLevelUp(*profile);
    // Taken after the level check; the bar runs to this value once the level-up panel is gone.
    valueLevelUp = profile->exp;
    // Saved now: a game closed on this screen keeps its pay.
    SaveProfile();
    ShowCoinEarned(pay.amount);
}

void GameOverController::ShowCoinEarned(std::int64_t amount) {
    if (!coinEarned) return;
    coinEarned->text = engine::Localization::GetTranslation(youEarnedTerms) + " " + std::to_string(amount);
    coinEarned->gameObject().SetActive(true);
}

void GameOverController::ShowLevel(std::int32_t shownLevel) {
    if (level) level->text = engine::Localization::GetTranslation(levelTerms) + " " + std::to_string(shownLevel);
}

// The pay is in the profile already; the coins fly into the coin counter, then the experience
// into the bar, and the bar moves once they have landed.
void GameOverController::FlyEarnings() {
    FlyViewManager* fly = FlyViewManager::instance();
    // Without the fly manager the counter jumps to its final sum, for example 500 + 90 = 590, and
    // the show goes on with the next step, so the bar and the box do not depend on the flights.
    if (!fly || !paid_) {
        if (coinCounter) coinCounter->SetCoin(coinsBefore_ + (paid_ ? paid_->amount : 0));
        AfterEarningsLanded();
        return;
    }
    // The flights may end after this screen is gone; the callbacks test this reference before they
    // touch it.
    engine::Ref<GameOverController> self(this);
    const double amount = static_cast<double>(paid_->amount);
    auto flyTo = [fly](const engine::Ref<engine::GameObject>& target, engine::Component* label) {
        fly->SetTargetTran(target ? &target->transform() : nullptr);
        fly->StoreSth(label);
        fly->FlyObjParent(&fly->OwnTransform());
    };
    flyTo(coinFlyTarget, coinCounter ? coinCounter->coinText.get() : nullptr);
    fly->ShowPaidInCenter(amount, ObjectFlyType::Coin, [self, fly, flyTo, amount] {
        if (!self) return;
        // The target is changed to the experience only now, when the coin flight has called back,
        // as both flights go through the same manager.
        flyTo(self->experienceFlyTarget, self->level.get());
        fly->ShowPaidInCenter(amount, ObjectFlyType::Experience, [self] {
            if (self) self->AfterEarningsLanded();
        });
    });
}

void GameOverController::AfterEarningsLanded() {
    if (coinX4Button) coinX4Button->SetActive(paid_ && paid_->amount > 0 && !coinVideoTaken_);
    // The box comes in the one game that brings the count to its number; the bar waits for it.
    if (paid_ && numberOfPlays == timeOfSupriseBox) {
        // The count is compared for equality, so with a number of 3 the box comes after the third
        // paid game and not after the fourth. If no box could be made, the bar starts right away.
        OpenPanel(panelSupriseBox, panelSupriseBoxClone);
        boxOffered_ = static_cast<bool>(panelSupriseBoxClone);
        if (boxOffered_) return;
    }
    TweenLevelUp();
}

// Without a level-up the bar goes straight from its old value to the new one. With one it first
// fills to the end, BarFull opens the panel, and Update moves the bar on after the panel has gone.
void GameOverController::TweenLevelUp() {
    DataOfUser* profile = Profile();
    if (!exp) return;
    exp->SetValueWithoutNotify(barBefore_);
    if (!doneLevelUp_) {
        engine::Tweens::DOValue(*exp, LevelUp::ValueSlider(profile ? profile->exp : 0), kBarSeconds);
        PlayLowered(&SoundController::Online_resault);
        return;
    }
    engine::Ref<GameOverController> self(this);
    engine::Tweens::DOValue(*exp, 1.f, kFillSeconds)->OnComplete([self] {
        if (self) self->BarFull();
    });
}

// The level was counted when paying; the screen shows it as the bar fills.
void GameOverController::BarFull() {
    if (DataOfUser* profile = Profile()) ShowLevel(profile->level);
    // The bar starts the new level from empty; the rest of its way is left to Update.
    if (exp) exp->SetValueWithoutNotify(0);
    OpenPanel(panelLevelUp, panelLevelUpClone);
    // Set even when no panel was made. The reference is then empty, and Update moves the bar on
    // without waiting.
    levelUpPanelMade_ = true;
    PlayLowered(&SoundController::SFX_LEVELUP);
}

void GameOverController::OpenPanel(const std::shared_ptr<const engine::Template>& recipe,
                                   engine::Ref<engine::GameObject>& copy) {
    // Without a recipe the reference stays as it was, which the callers use to tell that no panel
    // came up.
    if (!recipe) return;
    copy = engine::Instantiate(recipe, parentCreatePanel ? &parentCreatePanel->transform() : &transform());
}

void GameOverController::HidePanelLevelUp() { ClosePanel(panelLevelUpClone); }

void GameOverController::HidePanelSupriseBox() { ClosePanel(panelSupriseBoxClone); }

// A panel goes under the curtain: it closes, the panel is destroyed, and it opens again.
void GameOverController::ClosePanel(engine::Ref<engine::GameObject>& copy) {
    // The curtain needs time to close, so the callback keeps its own reference and tests it, in
    // case the panel is gone by then. Destroying the panel also empties the member reference, and
    // that is what Update waits for.
    engine::Ref<engine::GameObject> panel = copy;
    auto destroy = [panel] {
        if (panel) engine::Destroy(panel.get());
    };
    if (fadeScene5) fadeScene5->CoverThenOpen(destroy);
    else destroy();
}

void GameOverController::PlayLevelUpParticleAt(engine::Vec3 position) {
    if (!particleLevelUp) return;
    // Moved before it is switched on, so that it does not show for a moment at its former place.
    particleLevelUp->transform().SetPosition(position);
    particleLevelUp->SetActive(true);
    for (auto* emitter : particleLevelUp->GetComponentsInChildren<engine::ParticleSystem>()) emitter->Play();
}

void GameOverController::HideLevelUpParticle() {
    if (particleLevelUp) particleLevelUp->SetActive(false);
}

void GameOverController::OnCoinX4Click() {
    // Checked here and again in GrantCoinVideo, since a second request may be made before the
    // first video has ended.
    if (!paid_ || coinVideoTaken_) return;
    engine::Ref<GameOverController> self(this);
    RewardedVideo::AskFor(*this, [self] { if (self) self->GrantCoinVideo(); }, "the result's coins video");
}

// Paid and saved at once like the game's pay; the coins then fly in to show it.
void GameOverController::GrantCoinVideo() {
    DataOfUser* profile = Profile();
    if (coinVideoTaken_ || !paid_ || !profile) return;
    coinVideoTaken_ = true;
    // The pay itself was given once already, so only the remaining shares are added: with a factor
    // of 4, a pay of 90 brings 270 more, and the label shows 360.
    const std::int64_t extra = paid_->amount * (kVideoCoinFactor - 1);
    profile->AddCoin(extra);
    SaveProfile();
    ShowCoinEarned(paid_->amount * kVideoCoinFactor);
    if (coinX4Button) coinX4Button->SetActive(false);
    FlyViewManager* fly = FlyViewManager::instance();
    if (!fly) {
        if (coinCounter) coinCounter->SetCoin(profile->coin);
        return;
    }
    fly->SetTargetTran(coinFlyTarget ? &coinFlyTarget->transform() : nullptr);
    fly->StoreSth(coinCounter ? coinCounter->coinText.get() : nullptr);
    fly->FlyObjParent(&fly->OwnTransform());
    fly->ShowPaidInCenter(static_cast<double>(extra), ObjectFlyType::Coin, nullptr);
}

void GameOverController::Update() {
    ExecuteOnMainThread.Drain();
    // The box was offered and its reference is now empty, so it has been closed. Clearing
    // checkPanelSB makes the bar start only once.
    if (boxOffered_ && checkPanelSB && !panelSupriseBoxClone) {
        checkPanelSB = false;
        TweenLevelUp();
    }
    // The second part of a level-up: with the panel gone, the bar moves from zero to the share of
    // the new level. The flag keeps later frames from starting the move again.
    if (levelUpPanelMade_ && !panelLevelUpClone && !barAfterLevelUp_ && exp) {
        barAfterLevelUp_ = true;
        engine::Ref<GameOverController> self(this);
        engine::Tweens::DOValue(*exp, LevelUp::ValueSlider(valueLevelUp), kFillSeconds)->OnComplete([self] {
            if (self) self->checkUpValueAfterLevelUp = true;
        });
    }
}

void GameOverController::BackToMenu() {
    // A second Escape during the closing fade would otherwise leave twice.
    if (leaving_) return;
    leaving_ = true;
    auto leave = [] {
        // The result is needed up to here and is destroyed before the menu loads; kept longer, it
        // would still carry its paid mark.
        if (DataGamePlay* result = DataGamePlay::instance()) engine::Destroy(&result->gameObject());
        MenuNavigation::ReturnToMainMenu();
        InterstitialAfterGame();
    };
    if (fadeScene5) fadeScene5->EndFadeScene(leave);
    else leave();
}

void GameOverController::WriteState(nlohmann::json& out) const {
    // Written as null while nothing has been paid, which sets it apart from a pay of zero.
    out["paid"] = paid_ ? nlohmann::json{{"place", paid_->place}, {"amount", paid_->amount}} : nlohmann::json();
    out["doneLevelUp"] = doneLevelUp_;
    out["leaving"] = leaving_;
    out["timeOfSupriseBox"] = timeOfSupriseBox;
    out["numberOfPlays"] = numberOfPlays;
    out["supriseBoxOffered"] = boxOffered_;
    out["checkPanelSB"] = checkPanelSB;
    out["valueLevelUp"] = valueLevelUp;
    out["checkUpValueAfterLevelUp"] = checkUpValueAfterLevelUp;
    out["panelSupriseBoxClone"] = static_cast<bool>(panelSupriseBoxClone);
    out["panelLevelUpClone"] = static_cast<bool>(panelLevelUpClone);
    out["coinVideoTaken"] = coinVideoTaken_;
}
