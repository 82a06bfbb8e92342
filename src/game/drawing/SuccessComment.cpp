/*
 * Gives out a solved word's comment once, using the caller's flag as its only memory, so a screen
 * may call it repeatedly.
 */
#include "game/drawing/SuccessComment.h"

#include "game/drawing/CommentText.h"

std::string SuccessComment::GetPerfectTerms(bool& hasChangePerfectTerms, const std::string& keywordTerms,
                                            const std::string& perfectTerms1,
                                            const std::string& perfectTerms2,
                                            const std::string& perfectTerms3,
                                            const std::string& perfectTerms4,
                                            const std::string& perfectTerms5) {
    if (hasChangePerfectTerms) return {};
    hasChangePerfectTerms = true;
    // The word is put into its in-sentence form first and passed last, as the text that replaces
    // the placeholder in the chosen term.
    return CommentText::OneOf(perfectTerms1, perfectTerms2, perfectTerms3, perfectTerms4, perfectTerms5,
                              CommentText::NameInSentence(keywordTerms));
}
