/*
 * Runs the screen that follows a won level: the celebration, the gift bar, the coins and the way
 * onward. OnOpen copies the won level and its chapter into members, and the later steps read them,
 * above all idLevelMod10 and isWinLastLevelInChapter, which part an ordinary win from a chapter's
 * tenth level. Animation events then stop or replay the chapter picture. Both ways out, next and
 * video, let a waiting reward panel go first, then change the screen under the curtain and end in
 * OnClose, which resets the visuals for the next win.
 */
#include "game/chapter/WinPopup.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/input/Input.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Resources.h"
#include "engine/render/RenderPrefetch.h"
#include "engine/skeleton/SkeletonDataLibrary.h"
#include "engine/tween/Tweens.h"
#include "game/chapter/ChapterIntroductionScreen.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/LevelListScreen.h"
#include "game/chapter/LevelManager.h"
#include "game/chapter/LoadLevel.h"
#include "game/core/ComponentSlot.h"
#include "game/core/RewardedVideo.h"
#include "game/core/SectionSettings.h"
#include "game/core/TaskUtil.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/FlyViewManager.h"
#include "game/economy/PenManager.h"
#include "game/services/Bridge.h"
#include "game/sound/SoundController.h"
#include "game/ui/BackKey.h"

namespace {

using engine::Tweens;

constexpr float kContentFade = 0.1f;
constexpr float kFrameFade = 0.1f;
constexpr float kPoseSeconds = 0.5f;
constexpr float kPoseScale = 0.6f;
constexpr float kMusicFadeSeconds = 0.3f;

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

// Works for images, texts and skeletons alike, and skips a reference that is unset.
template <class GraphicT>
void SetAlpha(const engine::Ref<GraphicT>& graphic, float alpha) {
    if (graphic) graphic->color = graphic->color.WithAlpha(alpha);
}

template <class GraphicT>
void FadeTo(const engine::Ref<GraphicT>& graphic, float alpha, float seconds) {
    if (graphic) Tweens::DOFade(*graphic, alpha, seconds);
}

LevelMode::LevelManager* Levels() { return LevelMode::LevelManager::instance(); }

// The whole game is won and the player stands at its end: only the level list is left.
bool GameFinished() {
    auto* levels = Levels();
    // Both parts are needed: a player who has won everything but replays an early level still goes
    // on to the next one.
    return levels && levels->PassedLastLevel() &&
           SectionSettings::CurrentLevel() >= SectionSettings::LastProcessingLevel();
}

void AddCoins(std::int64_t coins) {
    // Without a pen manager or user data the coins are dropped without a message.
    if (auto* pens = PenManager::instance(); pens && pens->dataOfUser) pens->dataOfUser->AddCoin(coins);
}

std::int64_t CurrentCoins() {
    auto* pens = PenManager::instance();
    return pens && pens->dataOfUser ? pens->dataOfUser->coin : 0;
}

// Shows the level list when there is one; the last picture stays otherwise.
void OpenLevelList() {
    if (auto* list = ComponentSlot<LevelListScreen>::Get()) list->OnOpen();
}

// Opens the chapter introduction; until the game has one, the next level follows directly.
void OpenChapterIntroduction() {
    if (auto* introduction = ComponentSlot<ChapterIntroductionScreen>::Get()) {
        introduction->OnOpen();
        return;
    }
    if (auto* screen = GameChapterController::instance()) screen->NextLevel();
}

SoundController* Sounds() { return SoundController::instance(); }

}  // namespace

// One place for each level of a chapter, indexed 0 to 9 by the level id modulo ten.
std::array<engine::Vec3, 10> WinPopup::GiftBarPositions() {
    constexpr std::array<float, 10> ys{-280, -250, -220, -190, -165, -135, -105, -75, -45, -15};
    std::array<engine::Vec3, 10> positions{};
    // x climbs evenly from -135 to 0 while y follows the table: index 4 gives {-75, -165, 0}.
    for (int i = 0; i < 10; ++i) positions[i] = {-135.f + 15.f * i, ys[i], 0};
    return positions;
}

double WinPopup::RoundedAspect(int width, int height) {
    if (height <= 0) return 0;
    // The 100.0 forces floating-point division. 1080 by 1920 gives 56.25, which rounds to 56 and
    // returns 0.56.
    return std::nearbyint(100.0 * width / height) / 100.0;
}

void WinPopup::Awake() {
    listPos = GiftBarPositions();
    ComponentSlot<WinPopupScreen>::Register(this, *this);
    // Back goes on as the next button does, once that is up.
    BackKey::Register(*this, BackKey::WinPopup, [this] {
        // AnimOpen starts the next button at scale 0, so Back is declined until the button has
        // grown to full size.
        if (!IsShown() || !nextObj || nextObj->transform().localScale().x < 1) return false;
        OnNextButtonClick();
        return true;
    });
}

void WinPopup::Start() {
    // Wider screens have less height to spare: the title and the animation sit lower.
    if (RoundedAspect(engine::Input::screenWidth(), engine::Input::screenHeight()) >= 0.56) {
        for (const Obj& object : {animationObj, tittleObj, tittleObjCompleted}) {
            if (!object) continue;
            engine::Transform& t = object->transform();
            t.SetAnchoredPosition(t.anchoredPosition() + engine::Vec2{0, -kTallScreenShift});
        }
    }
    // Authored shown so that it registers and starts; it stays hidden until a win.
    gameObject().SetActive(false);
}

void WinPopup::OnDestroy() { ComponentSlot<WinPopupScreen>::Unregister(this); }

// Runs the work queued by the rewarded video's callback, so it happens in the popup's own update.
void WinPopup::Update() { ExecuteOnMainThread.Drain(); }

bool WinPopup::WasReplay() {
    auto* controller = GameChapterController::instance();
    return controller && controller->checkPassLevel;
}

void WinPopup::OnOpen(const Level& won, int chapter, bool isPlaySpecialLevel) {
    gameObject().SetActive(true);
    SetActive(boxGift, false);
    if (animGift) animGift->gameObject().SetActive(false);
    // Level ids count from zero while the event counts from one: id 0 is reported as "1".
    if (auto* bridge = Bridge::instance()) bridge->CompleteLevelEvent(std::to_string(won.id + 1));
    // Ids 0 to 9 form the first chapter, so id 19 gives 9, the last level of the second.
    // ShowGiftBar below depends on this being set.
    idLevelMod10 = won.id % 10;
    // A completed chapter celebrates with its own tune alone.
    if (idLevelMod10 != 9) {
        TaskUtil::Delay(*this, [] { if (auto* sounds = Sounds()) sounds->PlayRandomSfx("Offline_resault"); },
                        kResultSoundDelay);
    }
    ShowGiftBar(WasReplay());
    isWatchVideo = false;
    if (coinScript) coinScript->SetCoin(CurrentCoins());
    winLevel = won;
    chapterIndex = chapter;
    isSpecialLevel = isPlaySpecialLevel;
    auto* levels = Levels();
    const ChapterLevels* record = levels ? levels->GetchapterLevel(chapter) : nullptr;
    // The popup keeps its own copy of the record. It is null when the chapter is unknown, which is
    // why its users test it.
    chapterLevel = record ? std::make_shared<const ChapterLevels>(*record) : nullptr;
    isWinLastLevelInChapter = idLevelMod10 == 9;
    // The normal frame, or the golden one for a completed chapter.
    FadeTo(khungChapter, isWinLastLevelInChapter ? 0.f : 1.f, kFrameFade);
    FadeTo(khungCompletedChapter, isWinLastLevelInChapter ? 1.f : 0.f, kFrameFade);
    ShowPresentation();
    SetActive(lastLevelNameObj, isWinLastLevelInChapter);
    if (levelNameText) levelNameText->text = engine::Localization::GetTranslation("WIN_LEVEL_COMPLETED");
    if (resultGameMode) resultGameMode->LoadData();
    if (auto* controller = GameChapterController::instance(); controller && controller->hintObject) {
        const bool panelFollows = resultGameMode && resultGameMode->checkPanelWhenWin;
        controller->hintObject->SetActive(!panelFollows);
        if (resultGameMode) resultGameMode->checkPanelWhenWin = false;
    }
    // The order to the end matters: the graphic must exist and inAnim be set before SetTrackAnim
    // plays it, and AnimOpen fades in the graphics listed by then.
    ShowChapterGraphic();
    inAnim = chapterLevel ? chapterLevel->NameAnim : std::string();
    SetTrackAnim();
    AnimOpen();
    // A completed chapter's celebration keeps the card to itself.
    if (crossAds && !isWinLastLevelInChapter) crossAds->ShowCrossAds();
}

// Builds the chapter graphic ahead of the win. OnOpen then finds the same data set in place and
// skips the rebuild.
void WinPopup::Prepare(int chapter) {
    chapterIndex = chapter;
    ShowChapterGraphic();
    engine::RenderPrefetch::Request(gameObject());
}

// Lighter than Prepare: it only asks for the skeleton data to be loaded and creates no graphic.
void WinPopup::ReadAhead(int chapter) {
    if (auto* levels = Levels()) engine::SkeletonDataLibrary::LoadAhead(levels->GetChapterDataAsset(chapter));
}

// A replay shows the progress already reached, a tenth level shows a full bar bursting open, and
// any other win advances the bar by one step after a delay.
void WinPopup::ShowGiftBar(bool wasReplay) {
    if (wasReplay) {
        const int last = SectionSettings::LastWinLevel();
        SetActive(boxGift, true);
        // Uses the last won level, not the replayed one: 23 shows 40% with the marker at index 4.
        SetPercent((last % 10) * 10 + 10);
        PlaceMarker((last + 1) % 10);
        return;
    }
    if (idLevelMod10 == 9) {
        // The bar is full as its box bursts open.
        SetPercent(100);
        PlaceMarker(9);
        if (animGift) {
            animGift->gameObject().SetActive(true);
            animGift->Initialize(false);
            if (auto* state = animGift->animationState()) state->SetAnimation(0, "open", false);
        }
        return;
    }
    SetActive(boxGift, true);
    // Only the first ordinary win has to set the starting point; later ones carry on from where
    // the bar was left.
    if (!isOpened) {
        PlaceMarker(idLevelMod10);
        SetPercent(idLevelMod10 * 10);
        isOpened = true;
    }
    // At most 8, because 9 has returned above, so step + 1 stays inside listPos. Level 13 gives
    // step 3 and moves the bar to 40% and index 4.
    const int step = idLevelMod10;
    TaskUtil::Delay(*this, [this, step] {
        SetPercent(step * 10 + 10);
        if (loadPercent) Tweens::DOLocalMove(loadPercent->transform(), listPos[step + 1], 1.f);
    }, kGiftBarDelay);
}

void WinPopup::ShowPresentation() {
    SetActive(bg, !isWinLastLevelInChapter);
    SetActive(bgWinChapter, isWinLastLevelInChapter);
    SetActive(ShowPose, !isWinLastLevelInChapter);
    SetActive(ShowAnim, isWinLastLevelInChapter);
    if (isWinLastLevelInChapter) {
        if (levelNameCompletedText && chapterLevel) levelNameCompletedText->text = chapterLevel->chapterCompletedName();
        if (auto* loader = LoadLevel::instance()) loader->LoadChapterLevel(SectionSettings::CurrentChapter());
        if (particleWinChapter) {
            particleWinChapter->SetActive(true);
            for (auto* emitter : particleWinChapter->GetComponentsInChildren<engine::ParticleSystem>()) emitter->Play();
        }
        return;
    }
    // The badge shows the object as the picture has it now, not the hint sheet with its numbers.
    if (levelPlayShowPoseImage) {
        const std::string item = winLevel.ItemPath();
        // A level without an item picture falls back to its hint picture.
        levelPlayShowPoseImage->sprite = engine::Resources::Exists(item) ? item : winLevel.HintPath();
    }
    if (levelPlayShowPose && posShowPose) {
        // The badge stays moved and shrunk after this; OnClose puts it back so that the next win
        // starts from its resting place.
        Tweens::DOMove(levelPlayShowPose->transform(), posShowPose->transform().position(), kPoseSeconds);
        Tweens::DOScale(levelPlayShowPose->transform(), kPoseScale, kPoseSeconds);
    }
}

void WinPopup::ShowChapterGraphic() {
    auto* levels = Levels();
    if (!levels || !skeletonObj) return;
    const std::string dataSet = levels->GetChapterDataAsset(chapterIndex);
    // Levels of one chapter share a data set, so the existing graphic is kept from win to win.
    if (chapterSkeleton && chapterSkeleton->skeletonDataAsset == dataSet) return;
    if (chapterSkeleton) {
        chapterSkeleton->color = chapterSkeleton->color.WithAlpha(0);
        engine::Destroy(chapterSkeleton.get());
    }
    auto* graphic = skeletonObj->AddComponent<engine::SkeletonGraphic>();
    graphic->skeletonDataAsset = dataSet;
    graphic->scale = chapterSkeletonScale;
    // Stays invisible until AnimOpen fades it in, which matters when Prepare builds it before the
    // win.
    graphic->color = graphic->color.WithAlpha(0);
    graphic->Initialize(true);
    chapterSkeleton = graphic;
    // AnimOpen and OnClose work through listSkeleton, so the new graphic has to join it; entries
    // whose graphic is gone are dropped.
    std::erase_if(listSkeleton, [](const engine::Ref<engine::SkeletonGraphic>& s) { return !s; });
    listSkeleton.push_back(chapterSkeleton);
}

void WinPopup::SetTrackAnim() {
    if (!chapterSkeleton || !chapterSkeleton->animationState()) return;
    // The stop marks of an earlier opening must not cut this one short.
    if (listenedSkeleton_ && listenedSkeleton_->animationState())
        listenedSkeleton_->animationState()->listeners().onEvent.Remove(chapterEventListener_);
    // A special level returns before a listener is added, so no stop mark halts its animation.
    if (isSpecialLevel) {
        PlayWholeAnimation();
        return;
    }
    const std::string prefix = chapterLevel ? chapterLevel->TypeStringEvent : std::string();
    // Level 13 starts at mark 4. On a tenth level such as 19 the remainder would be 0, so mark 10
    // is named outright.
    const int startMark = isWinLastLevelInChapter ? 10 : (winLevel.id + 1) % 10;
    // The event name is the chapter's prefix followed by the mark; without such an event trackTime
    // keeps its value.
    if (auto found = chapterSkeleton->skeletonData()->FindEventTime(inAnim, prefix + std::to_string(startMark)))
        trackTime = *found;
    PlayStretch();
    engine::Ref<WinPopup> self(this);
    chapterEventListener_ = chapterSkeleton->animationState()->listeners().onEvent.Add(
        [self](engine::TrackEntry&, const engine::AnimationEvent& event) {
            if (self) self->OnChapterEvent(event.name);
        });
    // Remembered because chapterSkeleton may be another graphic next time, and the listener has to
    // be removed from the one that holds it.
    listenedSkeleton_ = chapterSkeleton;
}

// Relies on SetTrackAnim having checked the skeleton and its animation state.
void WinPopup::PlayStretch() {
    auto entry = chapterSkeleton->animationState()->SetAnimation(0, inAnim, false);
    if (entry) entry->SetTrackTime(trackTime);
    // Also sets the picture moving again after a stop mark or OnClose has left the time scale at
    // 0.
    chapterSkeleton->timeScale = isWinLastLevelInChapter ? 1.f : kStretchTimeScale;
    chapterSkeleton->ApplyPose();
    if (isWinLastLevelInChapter && chapterLevel && !chapterLevel->stringSoundAnim.empty()) {
        if (auto* sounds = Sounds()) {
            // Has to come before the tune starts, because the tune plays among the sound effects
            // and would be silenced with them.
            sounds->StopAllSEF();
            sounds->FadeMusic(0.f, kMusicFadeSeconds);
            sounds->PlaySoundSchedule(chapterLevel->stringSoundAnim, 1.f - chapterLevel->percentLastSlowEvent);
        }
    }
}

void WinPopup::PlayWholeAnimation() {
    chapterSkeleton->animationState()->SetAnimation(0, inAnim, false);
    chapterSkeleton->timeScale = 1;
    chapterSkeleton->ApplyPose();
    if (!chapterLevel || chapterLevel->stringSoundAnim.empty()) return;
    if (auto* sounds = Sounds()) {
        sounds->FadeMusic(0.f, kMusicFadeSeconds);
        sounds->PlaySoundName(chapterLevel->stringSoundAnim);
    }
}

void WinPopup::OnChapterEvent(const std::string& eventName) {
    if (!chapterSkeleton || !chapterLevel) return;
    if (!isWinLastLevelInChapter) {
        // Level 13 started at mark 4 and stops at 5, so each ordinary win plays one stretch of the
        // chapter's animation. Level 18 stops at mark 10.
        const int stopMark = (winLevel.id + 1) % 10 + 1;
        // A time scale of 0 freezes the picture on the pose reached, with the animation still on
        // its track.
        if (eventName == chapterLevel->TypeStringEvent + std::to_string(stopMark)) chapterSkeleton->timeScale = 0;
        return;
    }
    if (eventName != "end_slow") return;
    engine::Ref<WinPopup> self(this);
    // The popup may be closed or gone when the delay ends, hence the checks. The replay starts
    // from the beginning with the listener still attached, so each "end_slow" leads to another
    // round until the popup closes.
    TaskUtil::Delay(*this, [self] {
        if (!self || !self->IsShown() || !self->chapterSkeleton) return;
        self->chapterSkeleton->animationState()->SetAnimation(0, self->inAnim, false);
        self->ContinueChapterTune();
    }, kChapterReplayDelay);
}

// The replayed picture keeps the tune going: it starts again only once it has ended, and not
// at all under a reward panel.
void WinPopup::ContinueChapterTune() {
    if (!chapterLevel || chapterLevel->stringSoundAnim.empty()) return;
    if (resultGameMode && resultGameMode->RewardPanelUp()) return;
    auto* sounds = Sounds();
    if (!sounds) return;
    if (auto tune = sounds->ClipNamed(chapterLevel->stringSoundAnim)) sounds->PlaySfxIsExist(tune);
}

// Undoes the music fade made when the tune started. A chapter without a tune never faded the
// music, so there is nothing to bring back.
void WinPopup::QuietChapterTune() {
    if (!chapterLevel || chapterLevel->stringSoundAnim.empty()) return;
    auto* sounds = Sounds();
    if (!sounds) return;
    sounds->StopSoundName(chapterLevel->stringSoundAnim);
    sounds->FadeMusic(sounds->volumeBgIngame, kMusicFadeSeconds);
}

void WinPopup::AnimOpen() {
    for (const auto& image : listImage) FadeTo(image, 1, kContentFade);
    for (const auto& text : listText) FadeTo(text, 1, kContentFade);
    for (const auto& skeleton : listSkeleton) FadeTo(skeleton, 1, kContentFade);
    // Hidden by scale, not by activity, since the Back handler reads this scale to tell whether
    // the button is up.
    if (nextObj) nextObj->transform().SetLocalScale({0, 0, 0});
    TaskUtil::Delay(*this, [this] {
        if (nextObj) Tweens::DOScale(nextObj->transform(), 1.f, 0.25f);
    }, kNextButtonDelay);
}

void WinPopup::PlaceMarker(int index) {
    // The index is not checked and must be 0 to 9; callers pass 9 or a remainder modulo ten.
    if (loadPercent) loadPercent->transform().SetLocalPosition(listPos[index]);
}

void WinPopup::SetPercent(int percent) {
    if (percentText) percentText->text = std::to_string(percent) + "%";
}

void WinPopup::ShowInterstitialAfterThirdWin() {
    // The first interstitial comes once the last won level's id is 4.
    if (SectionSettings::LastWinLevel() <= 3) return;
    if (auto* bridge = Bridge::instance()) bridge->ShowInterstitial();
}

void WinPopup::GoOn(bool toChapterIntroduction) {
    if (toChapterIntroduction) OpenChapterIntroduction();
    else if (auto* screen = GameChapterController::instance()) screen->NextLevel();
}

// The choice between the level list and `goOn` is made when the curtain callback runs, not at the
// click. `goOn` runs only while the popup is alive, so the lambdas passed in use it unchecked.
// Without a controller everything happens at once.
void WinPopup::LeaveThroughCurtain(std::function<void()> goOn) {
    engine::Ref<WinPopup> self(this);
    auto then = [self, goOn] {
        if (!self) return;
        if (GameFinished()) OpenLevelList();
        else goOn();
        self->OnClose();
    };
    if (auto* controller = GameChapterController::instance()) controller->NextLevelFromWinPopup(then);
    else then();
}

// Opens the waiting level-up panel and calls `resume` once the chain has closed. `resume` is the
// handler that called this; on its second pass no panel is waiting, so this returns false and the
// handler goes on.
bool WinPopup::OpenWaitingPanels(void (WinPopup::*resume)()) {
    if (!resultGameMode || !resultGameMode->PanelWaiting()) return false;
    engine::Ref<WinPopup> self(this);
    QuietChapterTune();
    resultGameMode->OpenWaitingPanel([self, resume] {
        if (self) (self.get()->*resume)();
    });
    return true;
}

void WinPopup::OnNextButtonClick() {
    if (OpenWaitingPanels(&WinPopup::OnNextButtonClick)) return;
    // Read at the click and captured, so a change of the controller's flag while the curtain
    // closes cannot alter whether coins are paid.
    const bool replay = WasReplay();
    engine::Ref<WinPopup> self(this);
    LeaveThroughCurtain([self, replay] {
        self->GoOn(self->isWinLastLevelInChapter);
        if (!replay) AddCoins(kNextCoins);
    });
    // Not reached on a click that opens a waiting panel; the ad then comes on the resumed pass.
    ShowInterstitialAfterThirdWin();
}

void WinPopup::OnWatchVideoButtonClick() {
    // One reward for each opening of the popup; OnOpen clears the flag.
    if (isWatchVideo) return;
    auto* video = ComponentSlot<RewardedVideo>::Get();
    if (!video) return;
    engine::Ref<WinPopup> self(this);
    video->ShowReward([self] {
        if (!self) return;
        // The video's callback only queues the reward and Update carries it out, whichever thread
        // the callback arrives on.
        self->ExecuteOnMainThread.Enqueue([self] {
            // Checked again because two videos could be started before either reward has set the
            // flag.
            if (!self || self->isWatchVideo) return;
            self->isWatchVideo = true;
            auto* fly = FlyViewManager::instance();
            // Without a fly manager the coins are credited here and the popup leaves at once.
            // Otherwise leaving waits for the callback of Collect and one more second.
            if (!fly) {
                AddCoins(static_cast<std::int64_t>(kVideoCoins));
                self->LeaveAfterVideo();
                return;
            }
            engine::GameObject* target = self->coinFlyTargetObject.get();
            fly->SetTargetTran(target ? &target->transform() : nullptr);
            fly->StoreSth(self->coinScript ? self->coinScript->coinText.get() : nullptr);
            fly->FlyObjParent(&fly->OwnTransform());
            fly->Collect(kVideoCoins, self->transform().position(), ObjectFlyType::Coin, [self] {
                if (self) TaskUtil::Delay(*self, [self] { if (self) self->LeaveAfterVideo(); }, 1.0);
            });
        });
    });
}

void WinPopup::LeaveAfterVideo() {
    if (OpenWaitingPanels(&WinPopup::LeaveAfterVideo)) return;
    engine::Ref<WinPopup> self(this);
    LeaveThroughCurtain([self] {
        auto* levels = Levels();
        // Unlike the next button, this asks whether the whole chapter has been passed, not whether
        // its tenth level was just won.
        self->GoOn(levels && levels->IsChapterHasPassed(self->chapterIndex));
    });
}

void WinPopup::OnClose() {
    // ShowPose is active only after an ordinary win, the case in which the badge was moved and
    // shrunk.
    if (ShowPose && ShowPose->activeSelf() && levelPlayShowPose) {
        levelPlayShowPose->transform().SetLocalScale({1, 1, 1});
        levelPlayShowPose->transform().SetLocalPosition({0, 0, 0});
    }
    // The chapter's tune plays among the sound effects.
    if (chapterLevel && !chapterLevel->stringSoundAnim.empty()) {
        if (auto* sounds = Sounds()) sounds->StopAllSEF();
        QuietChapterTune();
    }
    // Set at once, without a tween, so that the next AnimOpen fades in from transparent.
    for (const auto& image : listImage) SetAlpha(image, 0);
    for (const auto& text : listText) SetAlpha(text, 0);
    for (const auto& skeleton : listSkeleton) SetAlpha(skeleton, 0);
    if (auto* controller = GameChapterController::instance()) SetActive(controller->hintObject, false);
    SetActive(particleWinChapter, false);
    // Holds the picture still while the popup is hidden; playing a stretch or the whole animation
    // sets the scale again.
    if (chapterSkeleton) chapterSkeleton->timeScale = 0;
    if (nextObj) nextObj->transform().SetLocalScale({0, 0, 0});
    if (crossAds) crossAds->HideCrossAds();
    gameObject().SetActive(false);
}

void WinPopup::WriteState(nlohmann::json& out) const {
    out["idLevelMod10"] = idLevelMod10;
    out["isOpened"] = isOpened;
    out["trackTime"] = trackTime;
    out["isWinLastLevelInChapter"] = isWinLastLevelInChapter;
    out["isSpecialLevel"] = isSpecialLevel;
    out["isWatchVideo"] = isWatchVideo;
    out["chapterIndex"] = chapterIndex;
    out["inAnim"] = inAnim;
    out["percent"] = percentText ? percentText->text : std::string();
    if (chapterSkeleton) {
        out["chapterTimeScale"] = chapterSkeleton->timeScale;
        // A graphic that has no animation state or nothing on its track is reported at time 0.
        auto entry = chapterSkeleton->animationState() ? chapterSkeleton->animationState()->GetCurrent(0) : nullptr;
        out["chapterAnimationTime"] = entry ? entry->AnimationTime() : 0.f;
    }
}
