/*
 * Judges one set of guesses for the mode being played. Run picks the screen and target registered
 * for chapter or online mode, Matches looks for the keyword among the first guesses, and Comment
 * then builds the board's text from the best guess, whether or not there was a match. In chapter
 * mode a miss also schedules tutorial help. Results go out through the board's fields and calls on
 * the screen.
 */
#include "game/drawing/AnswerCheck.h"

#include <algorithm>

#include "engine/platform/Localization.h"
#include "game/core/ComponentSlot.h"
#include "game/core/GameHandler.h"
#include "game/core/TaskUtil.h"
#include "game/drawing/CommentText.h"
#include "game/drawing/LineCreator.h"
#include "game/drawing/RecognitionScreen.h"
#include "game/drawing/RecognitionTarget.h"
#include "game/drawing/TutorialSteps.h"

using engine::Localization;

namespace {

constexpr double kTutorialDelay = 0.25;
constexpr int kFailuresBeforeLastTutorialStep = 5;

template <GameState Mode>
RecognitionScreen* ScreenOf() {
    return ComponentSlot<RecognitionScreen, int(Mode)>::Get();
}
template <GameState Mode>
RecognitionTarget* TargetOf() {
    return ComponentSlot<RecognitionTarget, int(Mode)>::Get();
}

// Returns whether the keyword is among the compared guesses, and reports each hit as it goes. The
// match is exact, including case. Only the on-device path closes the hint panel and sets the
// board's done flag here.
bool Matches(LineCreator& board, const std::vector<std::string>& guesses, AnswerCheck::Path path,
             const RecognitionTarget& target, RecognitionScreen* screen, bool chapter) {
    const std::string keyword = target.TargetKeyword();
    // A negative limit is raised to 0 before the cast, which would otherwise turn it into a huge
    // size. A limit of 3 with 10 guesses compares 3; a limit of 5 with 2 guesses compares 2.
    const size_t compared = std::min(static_cast<size_t>(std::max(target.GuessLimit(), 0)), guesses.size());
    bool matched = false;
    for (size_t i = 0; i < compared; ++i) {
        if (guesses[i] != keyword) continue;
        if (path == AnswerCheck::Path::OnDevice) {
            if (screen) screen->ClosePanelHintIfShown();
            board.isDoneCheck = true;
        }
        if (screen) screen->SetDoneCheck();
        if (TutorialSteps* tutorial = ComponentSlot<TutorialSteps>::Get(); tutorial && chapter) {
            tutorial->HideTutorialLevel1();
            tutorial->HideTutorialLevel2();
            tutorial->HideTutorialLevel3();
        }
        matched = true;
    }
    return matched;
}

// Needs at least one guess, since it reads the front; Run ensures this. The best guess is used
// even if the match came from a later one, so the comment may name another object than the
// keyword.
void Comment(LineCreator& board, const std::vector<std::string>& guesses, AnswerCheck::Path path,
             const RecognitionTarget& target, RecognitionScreen* screen) {
    const std::string& best = guesses.front();
    // "squiggle" is treated as no recognisable object on both paths. An empty best guess is ruled
    // out here only on device; on the web path it still goes to the term lookup.
    const bool named = best != "squiggle" && !(path == AnswerCheck::Path::OnDevice && best.empty());
    const auto terms = named ? target.KeywordTermsOf(best) : std::nullopt;
    if (!terms) {
        board.result = Localization::GetTranslation(board.understandTerms);
        return;
    }
    const std::string name = CommentText::NameInSentence(*terms);
    // A term without any translation falls back to the general text, so that no comment is built
    // around an empty name.
    board.result = name.empty() ? Localization::GetTranslation(board.understandTerms)
                                : board.GetOhNoISeeTranslation(name);
    if (screen) screen->ShowResult(board.result);
}

void ShowTutorialAfterFailure(LineCreator& board) {
    ++board.count;
    board.delayTutorial = TaskUtil::Delay(
        board,
        [] {
            if (TutorialSteps* tutorial = ComponentSlot<TutorialSteps>::Get()) tutorial->ShowTutorialLevel2();
        },
        kTutorialDelay);
    // Failures 1 to 4 schedule only the second tutorial step; from the fifth on, the third is
    // scheduled as well, with the same delay.
    if (board.count < kFailuresBeforeLastTutorialStep) return;
    board.delayTutorial = TaskUtil::Delay(
        board,
        [] {
            if (TutorialSteps* tutorial = ComponentSlot<TutorialSteps>::Get()) tutorial->ShowTutorialLevel3();
        },
        kTutorialDelay);
}

}  // namespace

void AnswerCheck::Run(LineCreator& board, const std::vector<std::string>& guesses, Path path) {
    const GameHandler* handler = GameHandler::instance();
    if (!handler || guesses.empty()) return;
    const bool chapter = handler->currentState == GameState::ChapterMode;
    if (!chapter && handler->currentState != GameState::OnlineMode) return;
    RecognitionScreen* screen =
        chapter ? ScreenOf<GameState::ChapterMode>() : ScreenOf<GameState::OnlineMode>();
    const RecognitionTarget* target =
        chapter ? TargetOf<GameState::ChapterMode>() : TargetOf<GameState::OnlineMode>();
    // Chapter mode needs a screen that is in play. Online mode goes on without one, which is why
    // the helpers test the screen for null.
    if (chapter && (!screen || !screen->IsStatusPlay())) return;
    if (!target) return;
    const bool matched = Matches(board, guesses, path, *target, screen, chapter);
    Comment(board, guesses, path, *target, screen);
    if (chapter && !matched) ShowTutorialAfterFailure(board);
}
