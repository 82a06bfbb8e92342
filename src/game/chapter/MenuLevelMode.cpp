/*
 * Leads from the drawing board to the level list behind a curtain, and opens the rating prompt on
 * request. A press on the list button is ignored without a chapter controller or once its
 * doneCheck is set. Otherwise it changes the controller's state and clears the board first, then
 * opens the list from the curtain's callback, or at once when no curtain is set.
 */
#include "game/chapter/MenuLevelMode.h"

#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "game/chapter/GameChapterController.h"
#include "game/chapter/ListLevelPopup.h"
#include "game/chapter/RatePrompt.h"
#include "game/core/ComponentSlot.h"
#include "game/core/TaskUtil.h"
#include "game/drawing/LineCreator.h"
#include "game/drawing/TutorialSteps.h"
#include "game/services/Bridge.h"
#include "game/sound/SoundController.h"

MenuLevelMode* MenuLevelMode::instance() { return engine::SingleInstance<MenuLevelMode>::Get(); }

void MenuLevelMode::Awake() { engine::SingleInstance<MenuLevelMode>::Register(this, engine::InstancePolicy::LatestWins); }

void MenuLevelMode::OnDestroy() { engine::SingleInstance<MenuLevelMode>::Unregister(this); }

void MenuLevelMode::Start() {
    // The chapter screen's fit already matches width on tall screens and height on wide ones.
    if (canvasScaler) canvasScaler->Fit();
}

void MenuLevelMode::OnListLevelButtonClick() {
    auto* controller = GameChapterController::instance();
    if (!controller || controller->doneCheck) return;
    if (controller->drawBoard) controller->drawBoard->SetActive(false);
    controller->statusUser = StatusUser::ListLevel;
    if (auto* tutorial = ComponentSlot<TutorialSteps>::Get()) {
        tutorial->HideTutorialPointer1();
        tutorial->HideTutorialLevel2();
        tutorial->HideTutorialLevel3();
    }
    if (LineCreator* board = LineCreator::instance()) board->DestroyChild();
    // The music and the interstitial below are requested straight after the fade is started, not
    // from its callback.
    if (fadeScene5) fadeScene5->EndFadeScene([this] { OpenListBehindCurtain(); });
    else OpenListBehindCurtain();
    if (auto* sounds = SoundController::instance()) sounds->PlayMainMenuMusic();
    if (Bridge* bridge = Bridge::instance()) bridge->ShowInterstitial();
}

void MenuLevelMode::OpenListBehindCurtain() {
    if (listLevelPopup) listLevelPopup->OnOpen();
    // The controller is looked up again because this may run from the fade's callback, when the
    // one seen at the button press may be gone.
    if (auto* controller = GameChapterController::instance(); controller && controller->hintObject)
        controller->hintObject->SetActive(true);
    // The delayed step captures its own reference to the curtain instead of `this`, and tests it
    // again before use. The short delay puts the popup's opening ahead of the curtain's start
    // fade.
    engine::Ref<FadeScene5> curtain = fadeScene5;
    TaskUtil::Delay(*this, [curtain] {
        if (curtain) curtain->StartFadeScene(nullptr);
        if (Bridge* bridge = Bridge::instance()) bridge->ShowBanner();
    }, 0.01);
}

void MenuLevelMode::ShowRate() {
    if (auto* prompt = ComponentSlot<RatePrompt>::Get()) prompt->OnOpen();
}

void MenuLevelMode::WriteState(nlohmann::json& out) const {
    out["listLevelPopup"] = static_cast<bool>(listLevelPopup);
    out["levelAnimationPopup"] = static_cast<bool>(levelAnimationPopup);
    out["worldMapPopup"] = static_cast<bool>(worldMapPopup);
}
