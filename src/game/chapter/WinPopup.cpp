#include "game/chapter/WinPopup.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/LevelManager.h"
#include "game/core/ComponentSlot.h"
#include "game/core/RewardedVideo.h"
#include "game/core/SectionSettings.h"
#include "game/core/TaskUtil.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/FlyViewManager.h"
#include "game/economy/PenManager.h"
#include "game/services/Bridge.h"

namespace {

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

LevelMode::LevelManager* Levels() { return LevelMode::LevelManager::instance(); }

// The whole game is won and the player stands at its end: only the level list is left.
bool GameFinished() {
    auto* levels = Levels();
    return levels && levels->PassedLastLevel() &&
           SectionSettings::CurrentLevel() >= SectionSettings::LastProcessingLevel();
}

void AddCoins(std::int64_t coins) {
    if (auto* pens = PenManager::instance(); pens && pens->dataOfUser) pens->dataOfUser->AddCoin(coins);
}

}  // namespace

std::array<engine::Vec3, 10> WinPopup::GiftBarPositions() {
    constexpr std::array<float, 10> ys{-280, -250, -220, -190, -165, -135, -105, -75, -45, -15};
    std::array<engine::Vec3, 10> positions{};
    for (int i = 0; i < 10; ++i) positions[i] = {-135.f + 15.f * i, ys[i], 0};
    return positions;
}

void WinPopup::Awake() {
    listPos = GiftBarPositions();
    ComponentSlot<WinPopupScreen>::Register(this, *this);
    // Authored shown so that it registers; it stays hidden until a win.
    gameObject().SetActive(false);
}

void WinPopup::OnDestroy() { ComponentSlot<WinPopupScreen>::Unregister(this); }

void WinPopup::Update() { ExecuteOnMainThread.Drain(); }

void WinPopup::OnOpen(const Level& won, int chapter, bool isPlaySpecialLevel) {
    gameObject().SetActive(true);
    SetActive(boxGift, false);
    SetActive(animGift, false);
    if (auto* bridge = Bridge::instance()) bridge->CompleteLevelEvent(std::to_string(won.id + 1));
    winLevel = won;
    chapterIndex = chapter;
    isSpecialLevel = isPlaySpecialLevel;
    auto* controller = GameChapterController::instance();
    wasReplay = controller && controller->checkPassLevel;
    idLevelMod10 = won.id % 10;
    isWinLastLevelInChapter = idLevelMod10 == 9;
    isWatchVideo = false;
    ShowGiftBar();
    if (levelNameText) levelNameText->text = "Level Completed !";
    if (resultGameMode) resultGameMode->LoadData();
    if (controller && controller->hintObject) {
        const bool panelFollows = resultGameMode && resultGameMode->checkPanelWhenWin;
        controller->hintObject->SetActive(!panelFollows);
        if (resultGameMode) resultGameMode->checkPanelWhenWin = false;
    }
    if (nextObj) nextObj->transform().SetLocalScale({0, 0, 0});
    TaskUtil::Delay(*this, [this] {
        if (nextObj) engine::Tweens::DOScale(nextObj->transform(), 1.f, 0.25f);
    }, kNextButtonDelay);
}

void WinPopup::ShowGiftBar() {
    if (wasReplay) {
        const int last = SectionSettings::LastWinLevel();
        SetActive(boxGift, true);
        SetPercent((last % 10) * 10 + 10);
        PlaceMarker((last + 1) % 10);
        return;
    }
    if (idLevelMod10 == 9) {
        SetPercent(0);
        PlaceMarker(0);
        SetActive(animGift, true);
        return;
    }
    SetActive(boxGift, true);
    if (!isOpened) {
        PlaceMarker(idLevelMod10);
        SetPercent(idLevelMod10 * 10);
        isOpened = true;
    }
    const int step = idLevelMod10;
    TaskUtil::Delay(*this, [this, step] {
        SetPercent(step * 10 + 10);
        if (loadPercent) engine::Tweens::DOLocalMove(loadPercent->transform(), listPos[step + 1], 1.f);
    }, kGiftBarDelay);
}

void WinPopup::PlaceMarker(int index) {
    if (loadPercent) loadPercent->transform().SetLocalPosition(listPos[index]);
}

void WinPopup::SetPercent(int percent) {
    if (percentText) percentText->text = std::to_string(percent) + "%";
}

void WinPopup::ShowInterstitialAfterThirdWin() {
    if (SectionSettings::LastWinLevel() <= 3) return;
    if (auto* bridge = Bridge::instance()) bridge->ShowInterstitial();
}

void WinPopup::OnNextButtonClick() {
    auto* controller = GameChapterController::instance();
    engine::Ref<WinPopup> self(this);
    auto then = [self] {
        if (!self) return;
        // The chapter introduction and the level list are not in the game yet: the chapter's
        // first level, or the last picture, follows instead.
        const bool finished = GameFinished();
        if (auto* screen = GameChapterController::instance()) screen->NextLevel();
        if (!self->wasReplay && !finished) AddCoins(kNextCoins);
        self->OnClose();
    };
    if (controller) controller->NextLevelFromWinPopup(then);
    else then();
    ShowInterstitialAfterThirdWin();
}

void WinPopup::OnWatchVideoButtonClick() {
    if (isWatchVideo) return;
    auto* video = ComponentSlot<RewardedVideo>::Get();
    if (!video) return;
    engine::Ref<WinPopup> self(this);
    video->ShowReward([self] {
        if (!self) return;
        self->ExecuteOnMainThread.Enqueue([self] {
            if (!self || self->isWatchVideo) return;
            self->isWatchVideo = true;
            auto* fly = FlyViewManager::instance();
            if (!fly) {
                AddCoins(static_cast<std::int64_t>(kVideoCoins));
                self->LeaveAfterVideo();
                return;
            }
            engine::GameObject* target = self->coinFlyTargetObject.get();
            if (auto* screen = GameChapterController::instance(); !target && screen) target = screen->coinFlyTargetObject.get();
            fly->SetTargetTran(target ? &target->transform() : nullptr);
            fly->Collect(kVideoCoins, self->transform().position(), ObjectFlyType::Coin, [self] {
                if (self) TaskUtil::Delay(*self, [self] { if (self) self->LeaveAfterVideo(); }, 1.0);
            });
        });
    });
}

void WinPopup::LeaveAfterVideo() {
    auto* controller = GameChapterController::instance();
    engine::Ref<WinPopup> self(this);
    auto then = [self] {
        if (!self) return;
        if (auto* screen = GameChapterController::instance()) screen->NextLevel();
        self->OnClose();
    };
    if (controller) controller->NextLevelFromWinPopup(then);
    else then();
}

void WinPopup::OnClose() {
    if (nextObj) nextObj->transform().SetLocalScale({0, 0, 0});
    if (auto* controller = GameChapterController::instance()) SetActive(controller->hintObject, false);
    gameObject().SetActive(false);
}

void WinPopup::WriteState(nlohmann::json& out) const {
    out["idLevelMod10"] = idLevelMod10;
    out["isOpened"] = isOpened;
    out["isWinLastLevelInChapter"] = isWinLastLevelInChapter;
    out["isSpecialLevel"] = isSpecialLevel;
    out["isWatchVideo"] = isWatchVideo;
    out["chapterIndex"] = chapterIndex;
}
