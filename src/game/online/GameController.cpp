/*
 * Steps an online game from frame to frame: Update runs the queued work, then either advances the
 * celebration of a solved word or lets the clock run, and at time up opens the end popup once and
 * later saves the results. The board reports a match through SetDoneCheck; the doneCheck flag it
 * sets keeps the success sequence going until FinishWord clears it and loads the next word. A skip
 * joins at FinishWord too, without the point. While a word is being celebrated or the time is up,
 * new hints and skips are refused.
 */
#include "game/online/GameController.h"

#include "engine/core/GameObject.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/chapter/PictureSwap.h"
#include "game/core/ComponentSlot.h"
#include "game/core/DataGamePlay.h"
#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"
#include "game/core/GameState.h"
#include "game/core/MenuNavigation.h"
#include "game/core/RewardedVideo.h"
#include "game/core/SectionSettings.h"
#include "game/core/SoundEffects.h"
#include "game/drawing/LineCreator.h"
#include "game/drawing/SuccessComment.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/PenManager.h"
#include "game/online/LevelManager.h"
#include "game/online/TimeUp.h"
#include "game/online/UsersController.h"
#include "game/services/Bridge.h"
#include "game/services/PanelNoInternet.h"
#include "game/sound/SoundController.h"

namespace {

using Registry = engine::SingleInstance<GameController>;
using ScreenSlot = ComponentSlot<RecognitionScreen, int(GameState::OnlineMode)>;
using engine::GameObject;

void PlaySfx(std::string_view clip) {
    if (auto* sound = ComponentSlot<SoundEffects>::Get()) sound->PlayRandomSfx(clip);
}

template <class Label>
void Show(const engine::Ref<Label>& label, bool shown) {
    if (label) label->gameObject().SetActive(shown);
}

// Update calls this every frame, so the label is written only when its text really differs.
void SetText(const engine::Ref<engine::Text>& label, const std::string& text) {
    if (label && label->text != text) label->text = text;
}

}  // namespace

GameController* GameController::instance() { return Registry::Get(); }

// A second instance leaves registered_ false; its Start, Update and OnDestroy then return at once,
// so it neither runs a game nor unregisters the first one.
void GameController::Awake() {
    if (!Registry::Register(this, engine::InstancePolicy::FirstWins)) return;
    registered_ = true;
    ScreenSlot::Register(this, *this);
}

void GameController::OnDestroy() {
    if (!registered_) return;
    // The callback is bound to this object, so it has to be taken off the event before the object
    // is gone.
    EventDispacher<std::int64_t>::RemoveListener(EventName::On_Hint_Changed,
                                                 Callback<std::int64_t>(this, &GameController::OnHintChange));
    ScreenSlot::Unregister(this);
    Registry::Unregister(this);
}

// Without a pen manager or a profile the stock counts as zero, which makes OnHintChange offer the
// video button instead of the plain one.
std::int64_t GameController::HintCount() {
    PenManager* pens = PenManager::instance();
    return pens && pens->dataOfUser ? pens->dataOfUser->hint : 0;
}

void GameController::Start() {
    if (!registered_) return;
    if (fadeScene4) fadeScene4->EndFadeScene(nullptr);
    if (Bridge* bridge = Bridge::instance()) bridge->HideBanner();
    // A missing, zero or negative stored duration leaves the scene's own timer in place.
    if (const int stored = engine::PlayerPrefs::GetInt(SectionSettings::TimeIngamePlayOnline, 0); stored > 0) {
        timer = static_cast<float>(stored);
    }
    PlaySfx("SFX_GAMESTART");
    if (LevelManager* words = LevelManager::instance(); words && words->particle) {
        // FinishWord puts the particle back to this position after each word.
        posDefault = words->particle->transform().position();
    }
    StartSkipCoolDown();
    if (panelHints) {
        // The hooks tie the hint panel to the clock: while isShowPopup is set, Update shows the
        // clock as paused and does not run it.
        panelHints->isMatchPending = [this] { return doneCheck; };
        panelHints->onShown = [this] { isShowPopup = true; };
        panelHints->onClosing = [this] { isShowPopup = false; };
    }
    EventDispacher<std::int64_t>::AddListener(EventName::On_Hint_Changed,
                                              Callback<std::int64_t>(this, &GameController::OnHintChange));
    // Called once by hand, so that the right hint button is up before the first change event
    // arrives.
    OnHintChange(HintCount());
    // Has to follow the reading of the stored duration above, as that may have replaced timer.
    if (TimeUp* clock = TimeUp::instance()) clock->timeRemaining = clock->timeMax = timer;
}

// ---- Each frame ----

void GameController::Update() {
    if (!registered_) return;
    // Queued work comes first, so whatever it changes here is already seen by the rest of the same
    // frame.
    ExecuteOnMainThread.Drain();
    if (engine::Input::GetKeyDown(engine::KeyCode::Escape) && !PanelTimeUpShown()) Back();
    SetText(hintNumber, std::to_string(HintCount()));
    if (LevelManager* words = LevelManager::instance()) SetText(keyword, words->keywordLocalize);
    TimeUp* clock = TimeUp::instance();
    // The clock stands still for the whole celebration, so a player loses no time to it.
    if (doneCheck) {
        UpdateSuccessSequence();
        if (clock) clock->ShowPaused();
    } else {
        LineCreator* board = LineCreator::instance();
        // While the board has onKey set, the label keeps the text it has.
        if (board && !board->onKey) SetText(result, board->result);
        if (clock && !isShowPopup) clock->Timer();
        if (clock && isShowPopup) clock->ShowPaused();
    }
    // Outside the branches above, so the ticking is asked for during a celebration or a pause as
    // well. Both ends are excluded: 14.9 seconds left ask for it, exactly 15 or 0 do not.
    if (clock && clock->timeRemaining > 0 && clock->timeRemaining < 15) {
        if (SoundController* sound = SoundController::instance()) sound->PlaySfxIsExist("SFX_TIKTOK_TIMEUP");
    }
    if (IsTimeUp()) UpdateTimeUp();
}

bool GameController::IsTimeUp() const {
    const TimeUp* clock = TimeUp::instance();
    return clock && clock->IsTimeUp();
}

// Runs on every frame after the time is up. The first call opens the popup, each call wipes the
// board so that nothing drawn after the end stays, and the one that brings the countdown to zero
// saves the entries. With 1 second to wait and frames of 0.25 seconds that is the fourth call;
// handedOver_ keeps it from happening again.
void GameController::UpdateTimeUp() {
    if (doneShow) {
        doneShow = false;
        ShowPanel();
    }
    Clear(false);
    if (handedOver_) return;
    timeShowPanelTimeUp -= static_cast<float>(engine::Time::deltaTime());
    if (timeShowPanelTimeUp > 0) return;
    handedOver_ = true;
    if (DataGamePlay* data = DataGamePlay::instance()) data->SaveDataGamePlay();
}

// Runs on each frame while doneCheck is set, with two counters: matchSeconds_ counts from the
// match, time only while the board has no active line. A line still active is let go after 1
// second, so with timeOfAnim at 2 the word ends about 3 seconds after the match, or about 2 if no
// line was active.
void GameController::UpdateSuccessSequence() {
    ClosePanelHintIfShown();
    Show(Complete, true);
    if (LevelManager* words = LevelManager::instance()) {
        const std::string praise = GetPerfectTerms(words->keywordTerms);
        if (!praise.empty()) SetText(Complete, praise);
    }
    Show(keyword, false);
    Show(Draw, false);
    Show(result, false);
    LineCreator* board = LineCreator::instance();
    matchSeconds_ += static_cast<float>(engine::Time::deltaTime());
    if (board && matchSeconds_ >= 1) board->activeLine.reset();
    // FinishWord clears the flag again, so the effect and its sound start once for each solved
    // word.
    if (!isParticlePlaying) StartSuccessEffect();
    if (!board || !board->activeLine) time += static_cast<float>(engine::Time::deltaTime());
    if (time < timeOfAnim) return;
    // The point is given here and not in FinishWord, because a skipped word passes through
    // FinishWord as well.
    if (UsersController* users = UsersController::instance()) users->player->UpdateScore();
    FinishWord(true);
}

void GameController::StartSuccessEffect() {
    // Set before the early return below, so that without a level manager the sound is still not
    // started anew on each frame.
    isParticlePlaying = true;
    PlaySfx("SFX_SUCCESS");
    LevelManager* words = LevelManager::instance();
    if (!words) return;
    GameObject* item = words->listItem.empty() ? nullptr : words->listItem.front().get();
    // The flight ends later, when the level manager may be gone; the Ref then tests false and the
    // callback does nothing.
    engine::Ref<LevelManager> list(words);
    PictureSwap::FlyToMissingObject({words->particle, words->particleItem, {}}, item, [list] {
        if (list) list->ChangAnim();
    });
}

// The word is done (solved and celebrated, or skipped): back to drawing, on the next word.
void GameController::FinishWord(bool scored) {
    Show(Complete, false);
    Show(keyword, true);
    Show(Draw, true);
    Show(result, true);
    Clear(false);
    // Both counters go back to zero with the flag. A leftover time would already have reached
    // timeOfAnim, and the next success would end on its first frame.
    time = 0;
    matchSeconds_ = 0;
    doneCheck = false;
    if (LineCreator* board = LineCreator::instance()) board->isDoneCheck = false;
    LevelManager* words = LevelManager::instance();
    if (words && words->particle) {
        words->particle->transform().SetPosition(posDefault);
        words->particle->SetActive(false);
    }
    Next();
    isParticlePlaying = false;
    if (!scored) PlaySfx("SFX_SKIP");
}

std::string GameController::GetPerfectTerms(const std::string& keywordTerms) {
    return SuccessComment::GetPerfectTerms(hasChangePerfectTerms, keywordTerms, perfectTerms1, perfectTerms2,
                                           perfectTerms3, perfectTerms4, perfectTerms5);
}

// The board's result is emptied along with the label, since Update copies it into the label and
// would bring the old guess back. The word number is static and goes up even when there is no
// level manager.
void GameController::Next() {
    if (LineCreator* board = LineCreator::instance()) board->result.clear();
    SetText(result, "");
    LevelManager::id += 1;
    if (LevelManager* words = LevelManager::instance()) {
        words->CleanLevel();
        words->OnLoadLevel();
    }
    StartSkipCoolDown();
}

// ---- Skipping ----

void GameController::StartSkipCoolDown() {
    // The countdown still running is stopped first; left alone, it would end early and open
    // skipping too soon for the new word.
    StopRoutine(skipCoolDown_);
    skipCoolDown_ = StartRoutine(SkipCoolDown());
}

// Fills the slide from 0 to 1 over TimeSkipLevel seconds and only then allows a skip: after 4 of
// 10 seconds the fill is 0.4. With zero or less the loop is never entered, and skipping is open at
// once.
engine::Routine GameController::SkipCoolDown() {
    isEnibleClickbtnSkipLevel = false;
    for (float waited = 0; waited < TimeSkipLevel; waited += static_cast<float>(engine::Time::deltaTime())) {
        if (ImageSlideSkipLevel) ImageSlideSkipLevel->fillAmount = TimeSkipLevel > 0 ? waited / TimeSkipLevel : 1.f;
        co_await engine::NextFrame{};
    }
    if (ImageSlideSkipLevel) ImageSlideSkipLevel->fillAmount = 1;
    isEnibleClickbtnSkipLevel = true;
}

void GameController::btnSkipLevel() {
    if (doneCheck || !isEnibleClickbtnSkipLevel || IsTimeUp()) return;
    RewardedVideo::AskFor(*this, [this] {
        // The video may end after the word was solved or the time ran out.
        if (doneCheck || IsTimeUp()) {
            engine::Log::Info("skip reward not used: the word is solved or the time is up");
            return;
        }
        FinishWord(false);
    }, "skip");
}

// ---- Hints ----

bool GameController::PanelTimeUpShown() const { return panelTimeUp && panelTimeUp->activeSelf(); }

// Each reason to refuse is checked before anything is spent, so a refused hint costs nothing. The
// spending itself comes before the panel opens.
void GameController::Hint() {
    if (doneCheck || PanelTimeUpShown() || IsTimeUp()) return;
    PenManager* pens = PenManager::instance();
    if (!pens || !pens->dataOfUser || pens->dataOfUser->hint < 1) {
        engine::Log::Info("hint refused: the player holds no hint");
        return;
    }
    pens->dataOfUser->SpendHint(1);
    if (panelHints) panelHints->OnOpen();
    PlaySfx("SFX_HINT");
}

void GameController::HintByAds() {
    if (doneCheck || IsTimeUp()) return;
    RewardedVideo::AskFor(*this, [this] {
        // The time may have run out during the video, so the clock is asked again before the panel
        // opens. This way takes no hint from the profile.
        if (PanelTimeUpShown() || IsTimeUp()) return;
        if (panelHints) panelHints->OnOpen();
        PlaySfx("SFX_HINT");
    }, "hint");
}

// The value sent with the event is not used; the stock is read afresh, so Start and the event
// reach the same result. One of the two buttons is shown and the other hidden.
void GameController::OnHintChange(std::int64_t) {
    const bool holdsHint = HintCount() > 0;
    Show(hint, holdsHint);
    Show(hintByAds, !holdsHint);
}

// ---- Clearing, leaving ----

void GameController::Clear(bool isSound) {
    if (isSound) PlaySfx("SFX_ERASER");
    if (LineCreator* board = LineCreator::instance()) board->DestroyChild();
}

void GameController::ClearClickButon() {
    // During a celebration the drawing belongs to the success sequence, and FinishWord clears it.
    if (doneCheck) return;
    if (LineCreator* board = LineCreator::instance()) SetText(result, board->result);
    Clear(false);
}

void GameController::Replay() { engine::SceneManager::LoadScene(SectionSettings::GamePlay); }

void GameController::Back() {
    if (panelHints && panelHints->IsShown()) {
        panelHints->OnClose();
        return;
    }
    FadeScene([] { MenuNavigation::ReturnToMainMenu(); });
}

void GameController::FadeScene(std::function<void()> callback) {
    // Without a fader the callback runs at once, so leaving the scene does not depend on one being
    // set.
    if (fadeScene4) fadeScene4->StartFadeScene(std::move(callback));
    else if (callback) callback();
}

// ---- Time up ----

void GameController::ShowPanel() {
    UsersController* users = UsersController::instance();
    const int score = users ? users->player->score : 0;
    // Counts the bosses the player has reached, a tie going to the player. A score of 7 against 7,
    // 5 and 3 gives 3 and opens the winner's popup; against 8, 5 and 3 it gives 2 and opens the
    // other. The count is added to and not reset, so it relies on doneShow letting UpdateTimeUp
    // call this once.
    if (users) {
        for (const auto& boss : users->listBoss) {
            if (score >= boss->score) ++checkTop1;
        }
    }
    if (panelTimeUp) panelTimeUp->SetActive(true);
    ClosePanelHintIfShown();
    if (checkTop1 > 2) {
        if (popupYouWon) popupYouWon->OnOpen();
    } else if (popupTimeUp) {
        popupTimeUp->OnOpen();
    }
    SectionSettings::ChallengerText("Score last time: " + std::to_string(score));
    if (Bridge* bridge = Bridge::instance()) bridge->PutServerHightScore(score);
}

// ---- What the board reaches ----

void GameController::SetDoneCheck() {
    // A drawing recognised after the clock ran out scores nothing.
    if (!IsTimeUp()) doneCheck = true;
}

void GameController::ShowResult(const std::string& comment) {
    // A comment that arrives after the match is dropped, as the word is already decided.
    if (!doneCheck) SetText(result, comment);
}

void GameController::ClosePanelHintIfShown() {
    if (panelHints && panelHints->IsShown()) panelHints->OnClose();
}

void GameController::OpenPanelNoInternet() {
    if (!panelNoInternet) return;
    // An object with the panel component is opened through it; one without is simply switched on.
    if (auto* panel = panelNoInternet->GetComponent<PanelNoInternet>()) panel->OnOpen();
    else panelNoInternet->SetActive(true);
}

void GameController::WriteState(nlohmann::json& out) const {
    out["timer"] = timer;
    out["timeOfAnim"] = timeOfAnim;
    out["doneCheck"] = doneCheck;
    out["time"] = time;
    out["timeShowPanelTimeUp"] = timeShowPanelTimeUp;
    out["checkTop1"] = checkTop1;
    out["doneShow"] = doneShow;
    out["isEnibleClickbtnSkipLevel"] = isEnibleClickbtnSkipLevel;
    out["isShowPopup"] = isShowPopup;
    out["hasChangePerfectTerms"] = hasChangePerfectTerms;
    out["isParticlePlaying"] = isParticlePlaying;
    out["handedOver"] = handedOver_;
    out["ExecuteOnMainThread"] = ExecuteOnMainThread.Pending();
}
