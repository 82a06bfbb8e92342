#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Color.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/core/WalletCounterScreen.h"
#include "game/ui/FadeScene.h"

class AutoDrawBasic;
class LevelAnimationPopup;
class LoopBackGroundMain;
class PanelBuyHint;
class PanelLeaderboard;
class PanelMoreController;
class PanelRate;
class PanelSetting;
class PanelThanksForRate;
class PanelUnlockOnline;

// Runs the main menu, the hub of the game: a first launch goes straight into Chapter mode;
// later launches show the coin and hint counters, Online mode locked until the tenth chapter
// level is won, and the two mode buttons, each loading its scene in the background behind a
// transition. It also opens the settings, the rating prompt and the unlock announcement.
// The first one created is registered.
class MainMenuController : public engine::Component, public WalletCounterScreen {
public:
    using Obj = engine::Ref<engine::GameObject>;

    static constexpr const char* FirstOpent = "FirstOpent";
    static constexpr int kOnlineLockedUpTo = 8;  // LastWinLevel up to this keeps Online mode shut
    static constexpr int kRatePlayCount = 10;
    static constexpr float kRateDelay = 0.5f;
    static constexpr float kAnnouncementDelay = 0.8f;  // after the opening curtain
    static constexpr float kSceneReadyProgress = 0.9f;
    static constexpr float kLoadingMinSeconds = 3, kLoadingMaxSeconds = 4;

    // Counter texts: coins, then hints.
    std::vector<engine::Ref<engine::Text>> items;
    // The player's name, which the game-wide handler reads and fills.
    engine::Ref<engine::InputField> playerNameField;
    engine::Ref<engine::SkeletonGraphic> buttonStartOnline, buttonStartClassic;
    Obj textLockOnline;
    // The last Online game's score, shown in the lock's place once the mode is open.
    Obj textChallenger;
    std::vector<Obj> buttonControls;
    // The scrolling pattern behind the menu.
    engine::Ref<LoopBackGroundMain> background;
    // The menu's demonstration drawing, in the chosen pen's ink.
    Obj panelAutoDraw;
    engine::Ref<AutoDrawBasic> autoDrawBasic;
    Obj panelLoading;
    engine::Ref<PanelSetting> panelSetting;
    engine::Ref<PanelRate> panelRate;
    engine::Ref<PanelThanksForRate> panelThanksForRate;
    engine::Ref<PanelUnlockOnline> panelUnlockOnline;
    engine::Ref<PanelLeaderboard> panelLeaderboard;
    // The chapter introduction with the world map behind it.
    engine::Ref<LevelAnimationPopup> panelLevelAnimationPopup;
    engine::Ref<PanelBuyHint> panelBuyHint;
    engine::Ref<PanelMoreController> panelMoreHint;
    Obj panelChangePen;
    engine::Ref<engine::Text> coinFlyTargetText, hintFlyTargetText;
    Obj coinFlyTargetObject, hintFlyTargetObject, coinObj;
    engine::Ref<engine::Image> coinImage;
    engine::Color coinColorFade{1.f, 0.45f, 0.45f, 1};
    engine::Color coinOriginColor = engine::Color::White();
    engine::Ref<FadeScene> fadeScreen1, fadeScreen2, fadeScreen3, fadeScreen6;
    float timeNextScene = 5;
    std::shared_ptr<engine::AsyncOperation> asyncLoadClassic, asyncLoadOnline;
    bool isClick = false;

    static MainMenuController* instance();
    static bool IsOnlineOpen();
    // The level in progress opens a chapter after the first: its introduction comes first.
    static bool OpensChapterIntroduction();

    // Mode buttons. Play answers whether the Online entry really started.
    bool Play();
    void PlaySceneChapter();
    // The world map's way into the chapter.
    void LoadSceneClassic();
    // Panels.
    // The leaderboard (or its sign-in step), through Bridge.
    void GetHightScore();
    void Setting();
    void CloseSetting();
    void DisableAllPanel();
    // The hint shop, and the hint counter's notice that leads into it.
    void OnHintButtonClick();
    void CloseBuyHint();
    void OnHintCounterClick();
    // The pen panel.
    void ChangePen();
    void CloseChangePen();
    // The loading screen's way back while no Online game can start.
    void CancelLoading();
    // A panel (or the chapter introduction) is over the menu.
    bool AnyPanelShown() const;

    // WalletCounterScreen.
    engine::Component* HintFlyTargetText() override { return hintFlyTargetText.get(); }
    engine::GameObject* HintFlyTargetObject() override { return hintFlyTargetObject.get(); }
    void ScaleCoinObj() override;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "MainMenuController"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void BindPlayerName();
    void EnterChapterOnFirstLaunch();
    void ShowOnlineLock();
    void AskForRating();
    void ShowLoadingScreen();
    void LoadSceneClassicNoAnim();
    void LoadChapterScene(engine::Ref<FadeScene> cover, bool coverAfter);
    void HideControls();
    // Under a panel's dimmed backdrop the menu holds still (its pattern, the mode buttons, the
    // sketchbook): the player sees it dimmed, and a still menu under the panel is one cached
    // picture for the renderer instead of the whole menu drawn and dimmed again every frame.
    void HoldStillUnderPanels();
    // Once the load is ready, the cover's start transition and then the new scene (and, when
    // asked, the cover's end transition).
    engine::Routine ActivateWhenReady(std::shared_ptr<engine::AsyncOperation> load, engine::Ref<FadeScene> cover,
                                      bool coverAfter);

    bool registered_ = false;
    engine::RoutineHandle loading_;
};
