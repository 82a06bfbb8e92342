/*
 * Finds a keyword's terms by scanning the levels in order and stopping at the first exact match,
 * so a later duplicate is not reached.
 */
#include "game/drawing/RecognitionTarget.h"

std::optional<std::string> RecognitionTarget::FindKeywordTerms(const std::vector<Level>& levels,
                                                               std::string_view keyword) {
    for (const Level& level : levels) {
        if (level.keyword == keyword) return level.keywordTerms;
    }
    return std::nullopt;
}
