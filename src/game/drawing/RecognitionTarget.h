#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/chapter/Level.h"

// The word the player has to draw and the mode's level list, as the answer check reads them:
// LevelMode.LevelManager in Chapter mode, LevelManager in Online mode, each registered for its
// mode through ComponentSlot<RecognitionTarget, int(GameState::...)>.
class RecognitionTarget {
public:
    virtual ~RecognitionTarget() = default;
    // The current target's `keyword`, the English class name the recognizers return.
    virtual std::string TargetKeyword() const = 0;
    // How many leading guesses are compared (`LimitKeyWord` / `limitKeyword`).
    virtual int GuessLimit() const = 0;
    // `keywordTerms` of the first level of the mode's list whose `keyword` is `keyword`.
    virtual std::optional<std::string> KeywordTermsOf(std::string_view keyword) const = 0;

    // KeywordTermsOf over a list of level records, for the level managers.
    static std::optional<std::string> FindKeywordTerms(const std::vector<Level>& levels,
                                                       std::string_view keyword);
};
