#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "engine/math/Vec3.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/chapter/PanelHint.h"
#include "game/drawing/RecognitionScreen.h"
#include "game/online/PopupTimeUp.h"
#include "game/online/PopupYouWon.h"
#include "game/ui/FadeScene4.h"

// Runs an Online game: one clock for the whole game, word after word for the player (a point
// and the next word after each success), hints and skips, and at time up the decision against
// the bosses, the popup, the last score and, a second later, the hand-off of the entries to the
// result screen. The first one created is registered; it is Online mode's recognition screen.
class GameController : public engine::Component, public RecognitionScreen {
public:
    using Obj = engine::Ref<engine::GameObject>;

    // Scene data.
    float timer = 90;
    float timeOfAnim = 2;
    float TimeSkipLevel = 10;
    Obj panelTimeUp;
    engine::Ref<engine::Button> hint, hintByAds, skipButton;
    engine::Ref<engine::Text> Draw, keyword, Complete, result, hintNumber;
    engine::Ref<PopupTimeUp> popupTimeUp;
    engine::Ref<PopupYouWon> popupYouWon;
    Obj panelNoInternet;
    engine::Ref<PanelHint> panelHints;
    engine::Ref<engine::Image> ImageSlideSkipLevel;
    engine::Ref<FadeScene4> fadeScene4;
    std::string perfectTerms1 = "DRAW_PERFECT_1", perfectTerms2 = "DRAW_PERFECT_2", perfectTerms3 = "DRAW_PERFECT_3",
                perfectTerms4 = "DRAW_PERFECT_4", perfectTerms5 = "DRAW_PERFECT_5";

    // State.
    bool doneCheck = false;
    float time = 0;
    float timeShowPanelTimeUp = 1;
    std::int32_t checkTop1 = 0;
    bool doneShow = true;
    engine::Vec3 posDefault{};
    bool isEnibleClickbtnSkipLevel = false;
    bool isShowPopup = false;
    bool hasChangePerfectTerms = false;
    bool isParticlePlaying = false;
    engine::MainThreadQueue ExecuteOnMainThread;

    static GameController* instance();

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Controls.
    void Hint();
    void HintByAds();
    void btnSkipLevel();
    void ClearClickButon();
    void Replay();
    // Escape: closes the hint panel, else leaves the game for the main menu.
    void Back();

    void Clear(bool isSound);
    void Next();
    std::string GetPerfectTerms(const std::string& keywordTerms);
    void ShowPanel();
    void FadeScene(std::function<void()> callback);
    void OnHintChange(std::int64_t hint);
    bool IsTimeUp() const;

    // RecognitionScreen.
    bool IsStatusPlay() const override { return !IsTimeUp(); }
    void SetDoneCheck() override;
    void ShowResult(const std::string& comment) override;
    void ClosePanelHintIfShown() override;
    void OpenPanelNoInternet() override;

    std::string TypeName() const override { return "GameController"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void StartSkipCoolDown();
    engine::Routine SkipCoolDown();
    void UpdateSuccessSequence();
    void StartSuccessEffect();
    void FinishWord(bool scored);
    void UpdateTimeUp();
    bool PanelTimeUpShown() const;
    static std::int64_t HintCount();

    bool registered_ = false;
    bool handedOver_ = false;
    float matchSeconds_ = 0;
    engine::RoutineHandle skipCoolDown_;
};
