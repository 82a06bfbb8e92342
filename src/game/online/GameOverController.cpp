#include "game/online/GameOverController.h"

#include <algorithm>
#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Template.h"
#include "engine/input/Input.h"
#include "engine/platform/Localization.h"
#include "engine/tween/Tweens.h"
#include "game/core/DataGamePlay.h"
#include "game/core/MenuNavigation.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/DataUser.h"
#include "game/economy/LevelUp.h"
#include "game/economy/PenManager.h"
#include "game/online/Users.h"
#include "game/ui/FadeScene5.h"

namespace {

using Registry = engine::SingleInstance<GameOverController>;

constexpr std::array<std::int64_t, GameOverController::kRankedPlaces> kPlaceBonus = {25, 20, 15, 10};
constexpr std::int64_t kPayPerWord = 10;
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

}  // namespace

GameOverController* GameOverController::instance() { return Registry::Get(); }

void GameOverController::Awake() { registered_ = Registry::Register(this, engine::InstancePolicy::FirstWins); }

void GameOverController::OnDestroy() {
    if (registered_) Registry::Unregister(this);
}

void GameOverController::Rank(std::vector<std::shared_ptr<Users>>& entries) {
    for (std::size_t i = 0; i < entries.size(); ++i)
        for (std::size_t j = i + 1; j < entries.size(); ++j)
            if (ScoreOf(entries[i]) < ScoreOf(entries[j])) std::swap(entries[i], entries[j]);
}

std::int64_t GameOverController::PlaceBonus(std::size_t place) {
    return place < kPlaceBonus.size() ? kPlaceBonus[place] : 0;
}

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
    LoadDataGamePlay();
    ShowLevel();
    TweenLevelUp();
}

void GameOverController::LoadDataGamePlay() {
    DataGamePlay* result = DataGamePlay::instance();
    if (DataOfUser* profile = Profile()) barBefore_ = LevelUp::ValueSlider(profile->exp);
    if (!result) {
        ShowTable({});
        return;
    }
    Rank(result->listDataGP);
    ShowTable(result->listDataGP);
    const std::optional<Pay> pay = PlayerPay(result->listDataGP);
    if (pay && pay->place < nenPlayer.size() && nenPlayer[pay->place]) nenPlayer[pay->place]->SetActive(true);
    if (!pay || result->resultPaid) return;
    result->resultPaid = true;
    PayPlayer(*pay);
}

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
    paid_ = pay;
    DataOfUser* profile = Profile();
    if (!profile) return;
    profile->AddCoin(pay.amount);
    profile->exp += pay.amount;
    profile->playCountRate += 1;
    profile->playCountGift += 1;
    doneLevelUp_ = LevelUp::CheckLevelUp(*profile);
    // Saved now: a game closed on this screen keeps its pay.
    SaveProfile();
    if (coinEarned) {
        coinEarned->text = engine::Localization::GetTranslation(youEarnedTerms) + " " + std::to_string(pay.amount);
        coinEarned->gameObject().SetActive(true);
    }
}

void GameOverController::ShowLevel() {
    if (DataOfUser* profile = Profile(); profile && level)
        level->text = engine::Localization::GetTranslation(levelTerms) + " " + std::to_string(profile->level);
}

// The bar starts at the experience before the game; a level-up fills it first, then it
// starts again from empty up to what is left.
void GameOverController::TweenLevelUp() {
    DataOfUser* profile = Profile();
    if (!exp || !profile) return;
    exp->SetValueWithoutNotify(barBefore_);
    const float target = LevelUp::ValueSlider(profile->exp);
    if (!doneLevelUp_) {
        engine::Tweens::DOValue(*exp, target, kBarSeconds);
        return;
    }
    engine::Ref<engine::Slider> bar = exp;
    engine::Tweens::DOValue(*exp, 1.f, kFillSeconds)->OnComplete([bar, target] {
        if (!bar) return;
        bar->SetValueWithoutNotify(0);
        engine::Tweens::DOValue(*bar, target, kFillSeconds);
    });
}

void GameOverController::Update() {
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape)) BackToMenu();
}

void GameOverController::BackToMenu() {
    if (leaving_) return;
    leaving_ = true;
    auto leave = [] {
        if (DataGamePlay* result = DataGamePlay::instance()) engine::Destroy(&result->gameObject());
        MenuNavigation::ReturnToMainMenu();
    };
    if (fadeScene5) fadeScene5->EndFadeScene(leave);
    else leave();
}

void GameOverController::WriteState(nlohmann::json& out) const {
    out["paid"] = paid_ ? nlohmann::json{{"place", paid_->place}, {"amount", paid_->amount}} : nlohmann::json();
    out["doneLevelUp"] = doneLevelUp_;
    out["leaving"] = leaving_;
}
