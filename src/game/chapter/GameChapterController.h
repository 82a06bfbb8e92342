#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/math/Color.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/chapter/Level.h"
#include "game/chapter/LevelPrefab.h"
#include "game/chapter/PanelHint.h"
#include "game/chapter/StatusUser.h"
#include "game/core/WalletCounterScreen.h"
#include "game/drawing/RecognitionScreen.h"
#include "game/economy/PanelBuyHint.h"
#include "game/economy/PanelMoreController.h"
#include "game/ui/FadeScene.h"
#include "game/ui/FadeScene5.h"
#include "game/ui/FadeScene6.h"
#include "game/ui/FadeScreen7.h"

// Runs the chapter screen: shows one level at a time (picture, word, level label, hint picture),
// follows the recognizer's feedback, plays the success sequence when the drawing matches, records
// the win and moves on. The first one created is registered.
class GameChapterController : public engine::Component, public RecognitionScreen, public WalletCounterScreen {
public:
    using Obj = engine::Ref<engine::GameObject>;

    // Scene references.
    Obj parent, particlePrefabView, particlePrefabComplete, posDefaultParticle;
    engine::Ref<engine::Button> hintByAds, hint;
    engine::Ref<engine::Image> hintImage;
    Obj drawTittleText;
    engine::Ref<engine::Text> result, keyword, hintNumber, items, showLevel;
    Obj panelNoInternet;
    engine::Ref<PanelHint> panelHint;
    engine::Ref<FadeScene5> fadeScene5;
    engine::Ref<FadeScreen7> fadeScreen7;
    engine::Ref<FadeScene6> fadeScene6;
    Obj drawBoard, panelChangePen;
    engine::Ref<PanelBuyHint> panelBuyHint;
    engine::Ref<PanelMoreController> panelMoreHint;
    engine::Ref<engine::Text> coinFlyTargetText, hintFlyTargetText;
    Obj coinFlyTargetObject, hintFlyTargetObject, coinObj;
    engine::Ref<engine::Image> coinImage;
    Obj particleWin, hintObject;
    // Twinkles over the solved picture while it waits for the win popup.
    Obj happySparkles;

    // Settings.
    std::int32_t timeOfAnim = 3;
    static constexpr float kHappySway = 1.02f;
    static constexpr float kHappySwaySeconds = 0.45f;
    // Where the stars twinkle in the solved picture: between its props and its characters.
    static constexpr int kHappyStarsOrder = 40;
    float timeFadeObjBefore = 0.6f;
    float timeFadeObjAfter = 0.8f;
    engine::Color coinColorFade{1.f, 0.45f, 0.45f, 1};
    engine::Color coinOriginColor = engine::Color::White();
    std::string levelTerms = "UI_Level";
    std::string perfectTerms1 = "DRAW_PERFECT_1", perfectTerms2 = "DRAW_PERFECT_2", perfectTerms3 = "DRAW_PERFECT_3",
                perfectTerms4 = "DRAW_PERFECT_4", perfectTerms5 = "DRAW_PERFECT_5";

    // State.
    engine::MainThreadQueue ExecuteOnMainThread;
    std::string key;
    std::int32_t id = 0;
    float time = 0;
    bool doneCheck = false;
    std::vector<Obj> listItem, listPrefab, listObjBefore, listObjAfter;
    bool isParticlePlaying = false;
    StatusUser statusUser = StatusUser::UI;
    bool hasChangePerfectTerms = false;
    bool checkPassLevel = false;
    bool isPlaySpecialLevel = false;
    std::shared_ptr<const LevelPrefab> currentLoadLevel;
    std::string levelSprite;

    static GameChapterController* instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void LoadLevelInit(const Level& lv);
    void LoadLevels(const Level& lv);
    void CleanLevel();
    void DoWin();
    void NextLevel();
    void NextToLevel(const Level& level);
    void OnNextToLevel(const Level& level);
    void NextToSpecialLevel(const Level& level);
    void NextLevelFromWinPopup(FadeScene::FadeCallback callback);
    void BackToMenu(FadeScene::FadeCallback callback);
    void SkipLevel();
    void Hint();
    void HintByAds();
    void ShowHideFreeGO(bool isTrue);
    void OnHintChange(std::int64_t hintCount);
    void Clear(bool isSound);
    void ClearClickButon();
    void OnHintButtonClick();
    // The hint counter: the more-hints notice, which leads into the hint shop.
    void OnHintCounterClick();
    void OnChangePenButtonClick();
    void CloseBuyHint();
    void CloseChangePen();
    void DisableAllPanel();
    void UnlockRandomPenGameMode();
    void UpHintGameMode(int count);
    std::string GetPerfectTerms(const std::string& keywordTerms);
    void ChangAnim();

    // RecognitionScreen.
    bool IsStatusPlay() const override { return statusUser == StatusUser::Play; }
    void SetDoneCheck() override { doneCheck = true; }
    void ShowResult(const std::string& comment) override;
    void ClosePanelHintIfShown() override;
    void OpenPanelNoInternet() override;
    // WalletCounterScreen.
    engine::Component* HintFlyTargetText() override { return hintFlyTargetText.get(); }
    engine::GameObject* HintFlyTargetObject() override { return hintFlyTargetObject.get(); }
    void ScaleCoinObj() override;

    std::string TypeName() const override { return "GameChapterController"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void PrefetchWhatTheWinShows();
    void OpenCurtainAtStart();
    void ShowLevelTexts(const Level& lv);
    void FinishShowing(const Level& lv);
    void AdoptPreloadedPicture();
    void BuildPicture(const LevelPrefab& prefab);
    void UpdateFeedback();
    void UpdateSuccessSequence();
    void StartSuccessEffect();
    // The solved picture stays alive until the popup: it sways gently under twinkling sparkles.
    void StartHappyLoop();
    void StopHappyLoop();
    static std::int64_t HintCount();
    bool CelebratingMatch() const;

    bool registered_ = false;
    bool winPopupShown_ = false;  // from the recorded win until the next level is shown
    float matchSeconds_ = 0;
    engine::RoutineHandle ratePrompt_;
    engine::Vec3 pictureRestScale_{1, 1, 1};
    bool happyLoop_ = false;
    Obj happyStars_;
};
