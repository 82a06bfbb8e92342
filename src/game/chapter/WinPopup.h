#pragma once
#include <array>
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Text.h"
#include "game/chapter/Level.h"
#include "game/chapter/ResultGameMode.h"
#include "game/chapter/WinPopupScreen.h"

// The popup that opens over the picture when a level is won: the gift bar moves one step, the
// next button appears after a while, and a rewarded video can be traded for 200 coins.
class WinPopup : public engine::Component, public WinPopupScreen {
public:
    using Obj = engine::Ref<engine::GameObject>;

    static constexpr std::int64_t kNextCoins = 50;
    static constexpr double kVideoCoins = 200;
    static constexpr double kNextButtonDelay = 3.0;
    static constexpr double kGiftBarDelay = 1.5;

    Obj nextObj, boxGift, animGift, loadPercent, coinFlyTargetObject;
    engine::Ref<engine::Text> percentText, levelNameText;
    // The after-win step that decides which reward panel follows.
    engine::Ref<ResultGameMode> resultGameMode;

    std::int32_t idLevelMod10 = 0;
    bool isOpened = false;
    bool isWinLastLevelInChapter = false;
    bool isSpecialLevel = false;
    bool isWatchVideo = false;
    bool wasReplay = false;
    Level winLevel;
    std::int32_t chapterIndex = 0;
    std::array<engine::Vec3, 10> listPos{};
    engine::MainThreadQueue ExecuteOnMainThread;

    // Marker positions of the gift bar, first step at the bottom left.
    static std::array<engine::Vec3, 10> GiftBarPositions();

    void OnOpen(const Level& won, int chapter, bool isPlaySpecialLevel) override;
    void OnNextButtonClick();
    void OnWatchVideoButtonClick();
    void OnClose();
    bool IsShown() const { return gameObject().activeSelf(); }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "WinPopup"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void ShowGiftBar();
    void PlaceMarker(int index);
    void SetPercent(int percent);
    void LeaveAfterVideo();
    static void ShowInterstitialAfterThirdWin();
};
