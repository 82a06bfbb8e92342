/*
 * Runs a chapter-mode level from its first display to the win and on to the next one.
 * LoadLevelInit or LoadLevels puts a level on screen; once doneCheck is set, Update stops copying
 * the board's comment and runs the success sequence frame by frame, ending in DoWin, which records
 * the win and opens the win popup. Level changes go through CleanLevel before a new picture is
 * built. The flags doneCheck, isParticlePlaying, hasChangePerfectTerms and winPopupShown_ carry
 * the state between frames and keep one-time steps from repeating.
 */
#include "game/chapter/GameChapterController.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/SingleInstance.h"
#include "engine/core/Template.h"
#include "engine/core/Time.h"
#include "engine/graphics/ParticleSystem.h"
#include "engine/platform/Localization.h"
#include "engine/platform/Log.h"
#include "engine/platform/Random.h"
#include "engine/platform/Resources.h"
#include "engine/render/RenderGroup.h"
#include "engine/render/RenderPrefetch.h"
#include "engine/skeleton/SkeletonGraphic.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/SpriteRenderer.h"
#include "game/chapter/LevelListScreen.h"
#include "game/chapter/LevelManager.h"
#include "game/chapter/LoadLevel.h"
#include "game/chapter/PictureTemplate.h"
#include "game/chapter/PictureSwap.h"
#include "game/chapter/RatePrompt.h"
#include "game/chapter/WinPopupScreen.h"
#include "game/core/ComponentSlot.h"
#include "game/ui/CoinPulse.h"
#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"
#include "game/core/GameHandler.h"
#include "game/core/GameState.h"
#include "game/core/RewardedVideo.h"
#include "game/core/SectionSettings.h"
#include "game/core/SoundEffects.h"
#include "game/core/TaskUtil.h"
#include "game/drawing/LineCreator.h"
#include "game/drawing/TutorialSteps.h"
#include "game/economy/DataOfUser.h"
#include "game/economy/PenManager.h"
#include "game/economy/PenUIManager.h"
#include "game/economy/PenUnlockPanel.h"
#include "game/services/Bridge.h"
#include "game/services/PanelNoInternet.h"
#include "game/sound/SoundController.h"
#include "game/sound/SoundVfxController.h"

namespace {

using ScreenSlot = ComponentSlot<RecognitionScreen, int(GameState::ChapterMode)>;
using CounterSlot = ComponentSlot<WalletCounterScreen, int(GameState::ChapterMode)>;
using engine::GameObject;
using engine::Tweens;

LevelMode::LevelManager* Levels() { return LevelMode::LevelManager::instance(); }
TutorialSteps* Tutorial() { return ComponentSlot<TutorialSteps>::Get(); }

void PlaySfx(std::string_view clip) {
    if (auto* sound = ComponentSlot<SoundEffects>::Get()) sound->PlayRandomSfx(clip);
}

void ShowBanner(bool shown) {
    Bridge* bridge = Bridge::instance();
    if (!bridge) return;
    if (shown) bridge->ShowBanner();
    else bridge->HideBanner();
}

// Scene references are optional: this helper and SetText ignore an empty one, so the methods below
// call them without a test.
void SetActive(const engine::Ref<GameObject>& object, bool active) {
    if (object) object->SetActive(active);
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
    if (label) label->text = std::move(text);
}

constexpr const char* kHappyStars = "Skeletons/Effects/HappyStars";

}  // namespace

GameChapterController* GameChapterController::instance() { return engine::SingleInstance<GameChapterController>::Get(); }

void GameChapterController::Awake() {
    // A second controller is refused and keeps registered_ false, which makes its Start, Update
    // and OnDestroy do nothing, so it can't remove the first one's registrations.
    if (!engine::SingleInstance<GameChapterController>::Register(this, engine::InstancePolicy::FirstWins)) return;
    registered_ = true;
    ScreenSlot::Register(this, *this);
    CounterSlot::Register(this, *this);
}

void GameChapterController::Start() {
    if (!registered_) return;
    if (panelHint) {
        panelHint->isMatchPending = [this] { return doneCheck; };
        // Hint sets the status to UI; closing the panel hands it back to Play.
        panelHint->onClosing = [this] { statusUser = StatusUser::Play; };
    }
    if (auto* sound = SoundController::instance()) sound->PlayIngameMusic();
    OpenCurtainAtStart();
    if (auto* levels = Levels(); levels && levels->GetCurrentLevel()) LoadLevelInit(*levels->GetCurrentLevel());
    EventDispacher<std::int64_t>::AddListener(EventName::On_Hint_Changed,
                                              Callback<std::int64_t>(this, &GameChapterController::OnHintChange));
    // The event tells only of later changes, so the buttons and the count are set once by hand.
    OnHintChange(HintCount());
}

void GameChapterController::OnDestroy() {
    if (!registered_) return;
    EventDispacher<std::int64_t>::RemoveListener(EventName::On_Hint_Changed,
                                                 Callback<std::int64_t>(this, &GameChapterController::OnHintChange));
    ScreenSlot::Unregister(this);
    CounterSlot::Unregister(this);
    engine::SingleInstance<GameChapterController>::Unregister(this);
}

void GameChapterController::OpenCurtainAtStart() {
    // Index 0 alone doesn't bring the round cover: with LastWinLevel at 0 the plain curtain opens
    // as well.
    const bool midChapter = SectionSettings::CurrentIndexLevelInChapter() != 0 || SectionSettings::LastWinLevel() == 0;
    if (midChapter || !fadeScene6) {
        if (fadeScene6) fadeScene6->gameObject().SetActive(false);
        if (fadeScene5) fadeScene5->StartFadeScene(nullptr);
        return;
    }
    // A new chapter opens with the round cover swelling shut and bursting open again.
    if (fadeScene6->obj1) {
        engine::Ref<FadeScene6> cover = fadeScene6;
        Tweens::DOScale(fadeScene6->obj1->transform(), 1.f, 0.5f)->SetEase(engine::Ease::InCirc)->OnComplete([cover] {
            if (cover) cover->StartFadeScene(nullptr);
        });
    }
    if (fadeScene5) {
        // A height scale of 0 flattens the curtain's pieces, which puts it in the open state
        // without playing its animation.
        for (engine::Transform* child : fadeScene5->transform().children()) child->SetLocalScale({1, 0, 1});
        // The curtain stands open under the round cover: it must take the next close.
        fadeScene5->isAnimation = false;
    }
}

std::int64_t GameChapterController::HintCount() {
    PenManager* pens = PenManager::instance();
    // No profile counts as 0 hints, which makes OnHintChange show the ad button.
    return pens && pens->dataOfUser ? pens->dataOfUser->hint : 0;
}

// ---- Showing a level ----

void GameChapterController::ShowLevelTexts(const Level& lv) {
    // GetPerfectTerms gives one sentence per level; this lets it give the next.
    hasChangePerfectTerms = false;
    // SkipLevel is refused while this is set, so it has to fall when a new level appears.
    winPopupShown_ = false;
    // The board's comment is cleared along with the label, or UpdateFeedback would copy the old
    // one back.
    if (LineCreator* board = LineCreator::instance()) board->result.clear();
    SetText(result, "");
    SetActive(hintObject, false);
    statusUser = StatusUser::Play;
    SetActive(particleWin, false);
    SetActive(drawBoard, true);
    ShowBanner(false);
    key = engine::Localization::GetTranslation(lv.keywordTerms);
    SetText(keyword, key);
    SetActive(drawTittleText, true);
    id = lv.id;
    // Ids start at 0 and the player sees one more, so id 4 is shown as 5.
    SetText(showLevel, engine::Localization::GetTranslation(levelTerms) + " " + std::to_string(id + 1));
}

// Shared end of both ways to show a level; levelSprite must be set before the call.
void GameChapterController::FinishShowing(const Level& lv) {
    if (hintImage) hintImage->sprite = levelSprite;
    // A prompt still waiting from the level before must not open over this one.
    StopRoutine(ratePrompt_);
    // These are levels 6 and 21 as the player counts them.
    if (lv.id == 5 || lv.id == 20) {
        ratePrompt_ = TaskUtil::Delay(*this, [] {
            if (auto* prompt = ComponentSlot<RatePrompt>::Get()) prompt->OnOpen();
        }, 1.0);
    }
    const std::string shown = std::to_string(lv.id + 1);
    if (Bridge* bridge = Bridge::instance()) bridge->LoadLevelEvent(shown);
    // The win popup's animation is read while the player draws, not on the frame of the match,
    // and the success effect's particles have their pictures made before they first play.
    for (const Obj& effect : {particlePrefabView, particlePrefabComplete}) {
        if (effect) engine::RenderPrefetch::Request(*effect);
    }
    LevelMode::LevelManager* levels = Levels();
    auto* popup = ComponentSlot<WinPopupScreen>::Get();
    if (popup && levels) popup->ReadAhead(levels->GetCurrentProcessingChapterIndex());
}

// Shows a level from the prefab, hint and objects LoadLevel already holds, where LoadLevels builds
// the picture itself. Start uses it for the opening level. Without a loader only the texts and the
// closing steps run.
void GameChapterController::LoadLevelInit(const Level& lv) {
    ShowLevelTexts(lv);
    LoadLevel* loader = LoadLevel::instance();
    if (loader) {
        currentLoadLevel = loader->currentLevelPrefab;
        levelSprite = loader->currentLevelHint;
        AdoptPreloadedPicture();
    }
    FinishShowing(lv);
}

void GameChapterController::AdoptPreloadedPicture() {
    // Dereferenced without a test: LoadLevelInit calls this only when a loader exists.
    LoadLevel& loader = *LoadLevel::instance();
    engine::Transform* under = parent ? &parent->transform() : nullptr;
    auto adopt = [under](const std::vector<PrefabAttribute>& from, std::vector<Obj>& to) {
        to.clear();
        for (const auto& attribute : from) {
            // Entries without an object are skipped, so a list here can be shorter than the
            // loader's.
            if (!attribute.gameObject) continue;
            attribute.Apply(under);
            to.emplace_back(attribute.gameObject.get());
        }
    };
    adopt(loader.listItem, listItem);
    adopt(loader.listPrefab, listPrefab);
    adopt(loader.listObjAfter, listObjAfter);
    adopt(loader.listObjBefore, listObjBefore);
}

// Finds the prefab by originalID, while the number on screen comes from id. The callers here run
// CleanLevel first. If there is no prefab, the texts and the hint still change but no picture is
// built.
void GameChapterController::LoadLevels(const Level& lv) {
    ShowLevelTexts(lv);
    currentLoadLevel = LevelMode::LevelManager::GetLevelPrefab(lv.originalID);
    levelSprite = LevelMode::LevelManager::GetLevelHint(lv.hintName);
    if (currentLoadLevel) BuildPicture(*currentLoadLevel);
    FinishShowing(lv);
}

void GameChapterController::BuildPicture(const LevelPrefab& prefab) {
    PictureSwap::Build(prefab, parent ? &parent->transform() : nullptr, listPrefab, listObjBefore, listObjAfter, listItem);
}

void GameChapterController::CleanLevel() {
    // Stays UI until ShowLevelTexts sets Play for the next level.
    statusUser = StatusUser::UI;
    // Stopped before the objects go, so the parent is back at its rest scale when the next picture
    // is built under it.
    StopHappyLoop();
    // An empty listItem is taken as no picture, and the method ends before the other lists and the
    // resource cache.
    if (listItem.empty()) return;
    PictureSwap::DestroyAll(listItem);
    PictureSwap::DestroyAll(listPrefab);
    PictureSwap::DestroyAll(listObjBefore);
    PictureSwap::DestroyAll(listObjAfter);
    engine::Resources::ClearCache();
}

// ---- Each frame ----

void GameChapterController::Update() {
    if (!registered_) return;
    // Queued work runs first, so what it changes already counts in this frame.
    ExecuteOnMainThread.Drain();
    SetText(hintNumber, std::to_string(HintCount()));
    // Only one branch may write the result label: the feedback would replace the praise with the
    // board's comment.
    if (doneCheck) UpdateSuccessSequence();
    else UpdateFeedback();
}

void GameChapterController::UpdateFeedback() {
    LineCreator* board = LineCreator::instance();
    if (board && !board->onKey) SetText(result, board->result);
}

// Runs on each frame from the match until `time` reaches timeOfAnim. That clock stands still while
// a line is active, and the line is dropped once matchSeconds_ reaches 2, so a held finger can
// delay the win only so far. With timeOfAnim at 3, a finger lifted at once gives a win after about
// three seconds, and one held down after about five.
void GameChapterController::UpdateSuccessSequence() {
    ClosePanelHintIfShown();
    LevelMode::LevelManager* levels = Levels();
    if (levels && levels->GetCurrentLevel()) {
        const std::string praise = GetPerfectTerms(levels->GetCurrentLevel()->keywordTerms);
        // Praise is empty after the first frame, and then the sentence already on the label has to
        // stay.
        if (!praise.empty()) SetText(result, praise);
    }
    SetText(keyword, "");
    SetActive(drawTittleText, false);
    LineCreator* board = LineCreator::instance();
    // The finger is let go at the latest two seconds after the match.
    matchSeconds_ += engine::Time::deltaTime();
    if (board && matchSeconds_ >= 2) board->activeLine.reset();
    // The flag lets the effect start once per match, although this line runs every frame.
    if (!isParticlePlaying) StartSuccessEffect();
    if (!board || !board->activeLine) time += engine::Time::deltaTime();
    if (time < static_cast<float>(timeOfAnim)) return;
    Clear(false);
    // Both clocks go back to 0 here, or the next match would start with the time of this one.
    time = 0;
    matchSeconds_ = 0;
    doneCheck = false;
    if (board) board->isDoneCheck = false;
    SetText(result, "");
    // doneCheck is already false, but with a current level DoWin raises winPopupShown_ in the same
    // call, so CelebratingMatch leaves no gap for a skip.
    DoWin();
    isParticlePlaying = false;
}

// Picks one of five praise sentences at random and puts the level's word in place of each "[...]".
// The flag makes later calls return an empty string, so the sentence isn't drawn again every
// frame.
std::string GameChapterController::GetPerfectTerms(const std::string& keywordTerms) {
    if (hasChangePerfectTerms) return {};
    hasChangePerfectTerms = true;
    const std::string* terms[] = {&perfectTerms1, &perfectTerms2, &perfectTerms3, &perfectTerms4, &perfectTerms5};
    // n has to stay within 1 to 5, since terms[n - 1] reads an array of five; this relies on Range
    // leaving out its upper bound.
    const int n = engine::Random::Range(1, 6);
    std::string sentence = engine::Localization::GetTranslation(*terms[n - 1]);
    const std::string word = engine::Localization::GetTranslation(keywordTerms);
    // The search goes on behind the inserted word, so a word that itself holds "[...]" can't loop
    // forever. In "A [...]!" the mark is at 2; with "cat" the search resumes at 5.
    for (size_t at = sentence.find("[...]"); at != std::string::npos; at = sentence.find("[...]", at + word.size())) {
        sentence.replace(at, 5, word);
    }
    return sentence;
}

// ---- The success effect and the picture transition ----

void GameChapterController::StartSuccessEffect() {
    isParticlePlaying = true;
    PlaySfx("SFX_SUCCESS");
    PrefetchWhatTheWinShows();
    // The first item is the one the effect flies to; with no items the target is null.
    GameObject* target = listItem.empty() ? nullptr : listItem.front().get();
    PictureSwap::FlyToMissingObject({particlePrefabView, particlePrefabComplete, posDefaultParticle}, target,
                                    [this] { ChangAnim(); });
}

void GameChapterController::PrefetchWhatTheWinShows() {
    // The picture's after state fades in within the next second: its pictures are made now, on
    // workers, instead of on the frame that first shows them.
    for (auto& after : listObjAfter) {
        if (after) engine::RenderPrefetch::Request(*after);
    }
    // And the win popup opens at its end.
    LevelMode::LevelManager* levels = Levels();
    auto* popup = ComponentSlot<WinPopupScreen>::Get();
    if (popup && levels) popup->Prepare(levels->GetCurrentProcessingChapterIndex());
}

void GameChapterController::StartHappyLoop() {
    // A second start would save a scale in mid-sway as the rest scale.
    if (happyLoop_) return;
    happyLoop_ = true;
    if (parent) {
        engine::Transform& picture = parent->transform();
        // The sway never ends by itself, so StopHappyLoop needs this value to put the picture
        // back.
        pictureRestScale_ = picture.localScale();
        // The picture sways as a whole: its layers are composed once, at rest.
        if (auto* group = parent->GetComponent<engine::RenderGroup>()) group->HoldRest();
        // Swings between the rest scale and kHappySway times it; -1 repeats without end. The
        // target set here is the object StopHappyLoop passes to Kill.
        Tweens::DOScale(picture, pictureRestScale_ * kHappySway, kHappySwaySeconds)
            ->SetEase(engine::Ease::InOutSine)
            ->SetLoops(-1, engine::LoopType::Yoyo)
            ->SetTarget(parent.get());
    }
    if (happySparkles) {
        happySparkles->SetActive(true);
        PictureSwap::PlayParticles(*happySparkles);
    }
    // Stars twinkle round the picture, with their chime.
    if (parent) {
        // As a child of the parent the stars sway with the picture. They are made anew for each
        // loop and destroyed in StopHappyLoop.
        GameObject* stars = GameObject::Create("HappyStars", &parent->transform());
        auto* graphic = stars->AddComponent<engine::SkeletonGraphic>();
        graphic->skeletonDataAsset = kHappyStars;
        graphic->startingAnimation = "star_1";
        graphic->startingLoop = true;
        graphic->scale = PictureTemplate::kSkeletonScale;
        graphic->sortingOrder = kHappyStarsOrder;
        stars->AddComponent<SoundVfxController>();
        happyStars_ = stars;
    }
}

// Undoes StartHappyLoop. DoWin and CleanLevel both call it on the way to the next level, and the
// flag turns the second call into a no-op.
void GameChapterController::StopHappyLoop() {
    if (!happyLoop_) return;
    happyLoop_ = false;
    if (parent) {
        // The tween is killed before the scale is restored, as a running one would write over it.
        Tweens::Kill(*parent.get());
        parent->transform().SetLocalScale(pictureRestScale_);
        if (auto* group = parent->GetComponent<engine::RenderGroup>()) group->Release();
    }
    SetActive(happySparkles, false);
    if (happyStars_) engine::Destroy(happyStars_.get());
    happyStars_ = nullptr;
}

void GameChapterController::ChangAnim() {
    // The sway starts together with the change from the before to the after objects.
    StartHappyLoop();
    PictureSwap::ChangAnim(listItem, listObjBefore, listObjAfter, timeFadeObjBefore, timeFadeObjAfter);
}

// ---- Winning and moving on ----

void GameChapterController::DoWin() {
    // The tutorials are hidden before the level check, so they go even when there is no current
    // level.
    if (auto* tutorial = Tutorial()) {
        tutorial->HideTutorialLevel1();
        tutorial->HideTutorialLevel2();
        tutorial->HideTutorialLevel3();
    }
    LevelMode::LevelManager* levels = Levels();
    if (!levels || !levels->GetCurrentLevel()) return;
    // Chapter and level are read, and the level copied, before WinCurrentLevel, because that call
    // can change what both getters return while the popup needs the level just won.
    const int chapter = levels->GetCurrentProcessingChapterIndex();
    const Level won = *levels->GetCurrentLevel();
    // A special level leaves the chapter progress and checkPassLevel as they were.
    if (!isPlaySpecialLevel) {
        // Taken from the copy, this tells whether the level had been passed before this win.
        checkPassLevel = won.passed;
        levels->WinCurrentLevel();
    }
    StopHappyLoop();
    SetActive(drawBoard, false);
    winPopupShown_ = true;
    if (auto* popup = ComponentSlot<WinPopupScreen>::Get()) {
        popup->OnOpen(won, chapter, isPlaySpecialLevel);
    } else {
        // With no popup to lead on, the curtain closes and the next level loads straight away.
        NextLevelFromWinPopup([this] { NextLevel(); });
    }
    SetActive(hintObject, true);
    if (particleWin) {
        particleWin->SetActive(true);
        engine::Ref<GameObject> effect = particleWin;
        // The effect may be gone when the second is over, so the delayed call tests its reference.
        TaskUtil::Delay(*this, [effect] { if (effect) PictureSwap::PlayParticles(*effect); }, 1.0);
    }
    ShowBanner(true);
}

// Shows whatever level is current and doesn't advance it, so WinCurrentLevel has to come first.
// After a special level nothing was recorded, and the player returns to the current level.
void GameChapterController::NextLevel() {
    isPlaySpecialLevel = false;
    CleanLevel();
    if (auto* levels = Levels(); levels && levels->GetCurrentLevel()) LoadLevels(*levels->GetCurrentLevel());
}

void GameChapterController::NextToLevel(const Level& level) {
    // The id is stored first because the level to load is then read back from the manager, not
    // taken from the argument.
    SectionSettings::CurrentLevel(level.id);
    isPlaySpecialLevel = false;
    CleanLevel();
    if (auto* levels = Levels(); levels && levels->GetCurrentLevel()) LoadLevels(*levels->GetCurrentLevel());
}

void GameChapterController::OnNextToLevel(const Level& level) {
    // The callback can run after this method has returned, when the caller's reference may no
    // longer be valid, so it holds a copy.
    const Level chosen = level;
    auto show = [this, chosen] {
        if (auto* list = ComponentSlot<LevelListScreen>::Get()) list->Hide();
        // The picture is exchanged while the curtain is closed; only then does it open again.
        NextToLevel(chosen);
        if (fadeScene5) fadeScene5->StartFadeScene(nullptr);
    };
    if (fadeScene5) fadeScene5->EndFadeScene(show);
    else show();
}

void GameChapterController::NextToSpecialLevel(const Level& level) {
    // Copied before CleanLevel, so the level doesn't depend on anything freed there.
    const Level chosen = level;
    // DoWin reads this flag to leave the progress alone.
    isPlaySpecialLevel = true;
    CleanLevel();
    LoadLevels(chosen);
}

// Closes the curtain, starts to reopen it and then runs the callback, which may be empty. Without
// a curtain the callback runs at once.
void GameChapterController::NextLevelFromWinPopup(FadeScene::FadeCallback callback) {
    auto reopen = [this, callback] {
        if (fadeScene5) fadeScene5->StartFadeScene(nullptr);
        if (callback) callback();
    };
    if (fadeScene5) fadeScene5->EndFadeScene(reopen);
    else reopen();
}

// Runs the callback once the curtain is closed and, unlike the level changes above, doesn't open
// it again.
void GameChapterController::BackToMenu(FadeScene::FadeCallback callback) {
    auto then = [callback] {
        if (callback) callback();
        ShowBanner(true);
    };
    if (fadeScene5) fadeScene5->EndFadeScene(then);
    else then();
}

// From the match to the next level (the success sequence, then the win popup) the level is
// being won already: a skip then would count the following level as won too.
bool GameChapterController::CelebratingMatch() const { return doneCheck || winPopupShown_; }

// Trades a rewarded video for the current level, which is recorded as won without the win popup.
void GameChapterController::SkipLevel() {
    if (CelebratingMatch()) {
        engine::Log::Info("skip refused: the level is being won");
        return;
    }
    RewardedVideo::AskFor(*this, [this] {
        // Checked again because the level can be won between the request and the reward.
        if (CelebratingMatch()) {
            engine::Log::Info("skip reward not used: the level was won while the video played");
            return;
        }
        auto skip = [this] {
            // The win is recorded first, as NextLevel loads the level that is current afterwards.
            if (auto* levels = Levels()) levels->WinCurrentLevel();
            NextLevel();
            if (auto* tutorial = Tutorial()) {
                tutorial->HideTutorialLevel1();
                tutorial->HideTutorialLevel2();
                tutorial->HideTutorialLevel3();
            }
            if (fadeScene5) fadeScene5->StartFadeScene(nullptr);
        };
        if (fadeScene5) fadeScene5->EndFadeScene(skip);
        else skip();
    }, "skip");
}

// ---- Hints ----

void GameChapterController::Hint() {
    // After a match no hint may be spent, as the level is already solved.
    if (doneCheck) return;
    statusUser = StatusUser::UI;
    // The balance isn't tested here; ShowHideFreeGO shows the `hint` button only while the count
    // is above 0.
    if (PenManager* pens = PenManager::instance(); pens && pens->dataOfUser) pens->dataOfUser->SpendHint(1);
    if (panelHint) panelHint->OnOpen();
    if (auto* tutorial = Tutorial()) tutorial->HideTutorialLevel3();
    PlaySfx("SFX_HINT");
}

void GameChapterController::HintByAds() {
    if (doneCheck) return;
    RewardedVideo::AskFor(*this, [this] {
        // No hint is spent on this way. If a match came in the meantime, UpdateSuccessSequence
        // closes the panel again.
        if (panelHint) panelHint->OnOpen();
        if (auto* tutorial = Tutorial()) tutorial->HideTutorialLevel3();
        PlaySfx("SFX_HINT");
    }, "hint");
}

// Shows one of the two hint buttons and hides the other: `hint` for true, the ad button for false.
void GameChapterController::ShowHideFreeGO(bool isTrue) {
    if (hint) hint->gameObject().SetActive(isTrue);
    if (hintByAds) hintByAds->gameObject().SetActive(!isTrue);
}

void GameChapterController::OnHintChange(std::int64_t hintCount) {
    // The choice of button follows the profile's count, while the label below shows the value the
    // event brought.
    ShowHideFreeGO(HintCount() > 0);
    SetText(items, std::to_string(hintCount));
}

// ---- Clearing ----

void GameChapterController::Clear(bool) {
    if (auto* tutorial = Tutorial()) tutorial->HideTutorialLevel2();
    if (LineCreator* board = LineCreator::instance()) board->DestroyChild();
}

void GameChapterController::ClearClickButon() {
    if (LineCreator* board = LineCreator::instance()) SetText(result, board->result);
    // After a match the drawing is left alone, since UpdateSuccessSequence clears it when its time
    // is up.
    if (!doneCheck) Clear(false);
}

// ---- Side panels ----

void GameChapterController::OnHintButtonClick() {
    // When the shop is already shown the fade is left out, but the sounds still stop and the pen
    // panel still closes.
    const bool shopShown = panelBuyHint && panelBuyHint->IsShown();
    if (!shopShown && panelBuyHint && fadeScreen7) {
        fadeScreen7->EndFadeScene([this] {
            if (panelBuyHint) panelBuyHint->OnOpen();
            SetActive(hintObject, true);
            fadeScreen7->StartFadeScene(nullptr);
        });
    }
    if (auto* sound = SoundController::instance()) sound->StopAllSEF();
    if (auto* reveal = ComponentSlot<PenUnlockPanel>::Get()) reveal->OnClosePanel();
}

void GameChapterController::OnHintCounterClick() {
    if (panelMoreHint && !panelMoreHint->IsShown()) panelMoreHint->LoadPanelMoreHint();
}

void GameChapterController::OnChangePenButtonClick() {
    // Off while pens are chosen; CloseChangePen brings it back.
    SetActive(hintObject, false);
    if (panelChangePen && fadeScreen7) {
        fadeScreen7->EndFadeScene([this] {
            SetActive(panelChangePen, true);
            // Loaded after the panel is active and before the fade opens, so the pens are filled
            // in out of sight.
            if (PenUIManager* pens = PenUIManager::instance()) pens->Load();
            fadeScreen7->StartFadeScene(nullptr);
        });
    }
    if (auto* sound = SoundController::instance()) sound->StopAllSEF();
}

void GameChapterController::CloseBuyHint() {
    // Without a fade the panels close at once instead of behind it.
    if (!fadeScreen7) return DisableAllPanel();
    fadeScreen7->EndFadeScene([this] {
        DisableAllPanel();
        fadeScreen7->StartFadeScene(nullptr);
    });
}

void GameChapterController::CloseChangePen() {
    CloseBuyHint();
    engine::Ref<GameObject> overlay = hintObject;
    // DisableAllPanel, run from the fade, can switch the overlay off, so it comes back half a
    // second later and not at once.
    TaskUtil::Delay(*this, [overlay] { SetActive(overlay, true); }, 0.5);
}

void GameChapterController::DisableAllPanel() {
    // In Play the overlay stays as it is; only the UI status hides it.
    if (statusUser == StatusUser::UI) SetActive(hintObject, false);
    if (panelBuyHint && panelBuyHint->IsShown()) panelBuyHint->OnClose();
    SetActive(panelChangePen, false);
}

void GameChapterController::UnlockRandomPenGameMode() {
    if (PenManager* pens = PenManager::instance()) pens->UnlockRandomPen();
}

void GameChapterController::UpHintGameMode(int count) {
    if (GameHandler* handler = GameHandler::instance()) handler->UpHint(count);
}

void GameChapterController::ScaleCoinObj() {
    CoinPulse::Play(coinObj.get(), coinImage.get(), coinColorFade, coinOriginColor);
}

// ---- What the board reaches ----

// Once the praise is up, it stays until the win.
void GameChapterController::ShowResult(const std::string& comment) {
    if (doneCheck && hasChangePerfectTerms) return;
    SetText(result, comment);
}

void GameChapterController::ClosePanelHintIfShown() {
    // Called on every frame of the success sequence, so the test keeps OnClose from repeating on a
    // closed panel.
    if (panelHint && panelHint->IsShown()) panelHint->OnClose();
}

void GameChapterController::OpenPanelNoInternet() {
    if (!panelNoInternet) return;
    if (auto* panel = panelNoInternet->GetComponent<PanelNoInternet>()) panel->OnOpen();
    else panelNoInternet->SetActive(true);
}

void GameChapterController::WriteState(nlohmann::json& out) const {
    out["ExecuteOnMainThread"] = ExecuteOnMainThread.Pending();
    out["key"] = key;
    out["id"] = id;
    out["time"] = time;
    out["doneCheck"] = doneCheck;
    // Lists are written as their sizes, not their contents.
    out["listItem"] = listItem.size();
    out["listPrefab"] = listPrefab.size();
    out["listObjBefore"] = listObjBefore.size();
    out["listObjAfter"] = listObjAfter.size();
    out["isParticlePlaying"] = isParticlePlaying;
    out["statusUser"] = static_cast<int>(statusUser);
    out["hasChangePerfectTerms"] = hasChangePerfectTerms;
    out["checkPassLevel"] = checkPassLevel;
    out["isPlaySpecialLevel"] = isPlaySpecialLevel;
    // -1 stands for no prefab loaded.
    out["currentLoadLevel"] = currentLoadLevel ? currentLoadLevel->id : -1;
    out["levelSprite"] = levelSprite;
    out["timeOfAnim"] = timeOfAnim;
    out["happyLoop"] = happyLoop_;
}
