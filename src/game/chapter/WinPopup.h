#pragma once
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/chapter/ChapterLevels.h"
#include "game/chapter/Level.h"
#include "game/chapter/ResultGameMode.h"
#include "game/chapter/WinPopupScreen.h"
#include "game/economy/PopupWinCoin.h"
#include "game/services/CrossAdsEvent.h"

// The popup that opens over the picture when a level is won: the chapter's animation plays the
// stretch the level added (the whole remainder after a chapter's tenth level), the gift bar moves
// one step, the next button appears after a while, and a rewarded video can be traded for 200
// coins.
class WinPopup : public engine::Component, public WinPopupScreen {
public:
    using Obj = engine::Ref<engine::GameObject>;

    static constexpr std::int64_t kNextCoins = 50;
    static constexpr double kVideoCoins = 200;
    static constexpr double kNextButtonDelay = 3.0;
    static constexpr double kGiftBarDelay = 1.5;
    static constexpr double kResultSoundDelay = 0.75;
    static constexpr double kChapterReplayDelay = 3.0;
    static constexpr float kStretchTimeScale = 0.05f;
    static constexpr float kTallScreenShift = 80;

    std::vector<engine::Ref<engine::Image>> listImage;
    std::vector<engine::Ref<engine::Text>> listText;
    std::vector<engine::Ref<engine::SkeletonGraphic>> listSkeleton;
    std::string inAnim;
    engine::Ref<engine::SkeletonGraphic> chapterSkeleton;
    Obj skeletonObj;
    float chapterSkeletonScale = 1;
    Obj nextObj;
    engine::Ref<PopupWinCoin> coinScript;
    engine::Ref<engine::Text> coinFlyTargetText;
    Obj coinFlyTargetObject;
    engine::Ref<engine::Text> levelNameText, levelNameCompletedText;
    Obj lastLevelNameObj;
    Obj animationObj, tittleObj, tittleObjCompleted;
    engine::Ref<engine::Image> khungCompletedChapter, khungChapter;
    Obj bg, bgWinChapter;
    Obj ShowAnim, ShowPose, levelPlayShowPose, posShowPose;
    engine::Ref<engine::Image> levelPlayShowPoseImage;
    Obj boxGift;
    engine::Ref<engine::SkeletonGraphic> animGift;
    Obj loadPercent;
    engine::Ref<engine::Text> percentText;
    engine::Ref<CrossAdsEvent> crossAds;
    std::int32_t idLevelMod10 = 0;
    bool isOpened = false;
    float trackTime = 0;
    bool isWinLastLevelInChapter = false;
    std::array<engine::Vec3, 10> listPos{};
    Obj particleWinChapter;
    bool isSpecialLevel = false;
    Level winLevel;
    std::int32_t chapterIndex = 0;
    std::shared_ptr<const ChapterLevels> chapterLevel;
    engine::MainThreadQueue ExecuteOnMainThread;
    bool isWatchVideo = false;
    // The after-win step that decides which reward panel follows.
    engine::Ref<ResultGameMode> resultGameMode;

    // Marker positions of the gift bar, first step at the bottom left.
    static std::array<engine::Vec3, 10> GiftBarPositions();
    // The screen's width over height, rounded to two decimals (halves to even).
    static double RoundedAspect(int width, int height);

    void OnOpen(const Level& won, int chapter, bool isPlaySpecialLevel) override;
    void Prepare(int chapter) override;
    void ReadAhead(int chapter) override;
    void OnNextButtonClick();
    void OnWatchVideoButtonClick();
    void OnClose();
    bool IsShown() const { return gameObject().activeSelf(); }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "WinPopup"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void ShowGiftBar(bool wasReplay);
    void ShowPresentation();
    void ShowChapterGraphic();
    void SetTrackAnim();
    void PlayStretch();
    void PlayWholeAnimation();
    void OnChapterEvent(const std::string& eventName);
    void ContinueChapterTune();
    // The chapter's tune stops and the music comes back.
    void QuietChapterTune();
    // Opens the reward panels that wait for the player to leave; `resume` leaves once they close.
    bool OpenWaitingPanels(void (WinPopup::*resume)());
    void AnimOpen();
    void PlaceMarker(int index);
    void SetPercent(int percent);
    void GoOn(bool toChapterIntroduction);
    // Closes the curtain; under it the level list follows when the game is finished, goOn otherwise.
    void LeaveThroughCurtain(std::function<void()> goOn);
    void LeaveAfterVideo();
    static void ShowInterstitialAfterThirdWin();
    static bool WasReplay();

    std::uint64_t chapterEventListener_ = 0;
    engine::Ref<engine::SkeletonGraphic> listenedSkeleton_;
};
