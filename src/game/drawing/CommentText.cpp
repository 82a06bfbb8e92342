/*
 * Turns localisation terms into finished comments by choosing a template, translating it and
 * putting the object's name in place of the placeholder.
 */
#include "game/drawing/CommentText.h"

#include <array>

#include "engine/platform/Localization.h"
#include "engine/platform/Random.h"

std::string CommentText::Fill(std::string text, std::string_view name) {
    for (size_t at = text.find(kPlaceholder); at != std::string::npos;
         at = text.find(kPlaceholder, at + name.size())) {
        text.replace(at, kPlaceholder.size(), name);
    }
    return text;
}

std::string CommentText::NameInSentence(const std::string& keywordTerms) {
    std::string name = engine::Localization::GetTranslation(keywordTerms + std::string(kInSentenceSuffix));
    return name.empty() ? engine::Localization::GetTranslation(keywordTerms) : name;
}

std::string CommentText::OneOf(const std::string& term1, const std::string& term2, const std::string& term3,
                               const std::string& term4, const std::string& term5, std::string_view name) {
    const std::array<const std::string*, 5> terms{&term1, &term2, &term3, &term4, &term5};
    const std::string& term = *terms[static_cast<size_t>(engine::Random::Range(0, 5))];
    return Fill(engine::Localization::GetTranslation(term), name);
}
