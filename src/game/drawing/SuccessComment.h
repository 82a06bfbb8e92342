#pragma once
#include <string>

// The comment a play screen shows once its word is solved, produced once per word: the screen
// keeps the flag `hasChangePerfectTerms` and its five terms `perfectTerms1` to `perfectTerms5`,
// and clears the flag for each new word.
class SuccessComment {
public:
    // Empty text when the flag is already set; otherwise sets it and returns one of the five
    // translations with "[...]" replaced by the word of keywordTerms as it reads in a sentence.
    static std::string GetPerfectTerms(bool& hasChangePerfectTerms, const std::string& keywordTerms,
                                       const std::string& perfectTerms1, const std::string& perfectTerms2,
                                       const std::string& perfectTerms3, const std::string& perfectTerms4,
                                       const std::string& perfectTerms5);
};
