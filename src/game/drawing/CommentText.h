#pragma once
#include <string>
#include <string_view>

// Comment templates: localisation texts with the placeholder "[...]" for an object's name.
class CommentText {
public:
    static constexpr std::string_view kPlaceholder = "[...]";
    // A word's term with this suffix names the object as it reads inside a sentence: with its
    // article in English, Portuguese and Spanish ("a sun" reads "the sun", "uma bicicleta"), in
    // the nominative in Russian, where the templates put it after "это".
    static constexpr std::string_view kInSentenceSuffix = "_InSentence";

    // The word of a term as a comment names it; the bare word when it has no sentence form.
    static std::string NameInSentence(const std::string& keywordTerms);

    // Every "[...]" of the text replaced by the name.
    static std::string Fill(std::string text, std::string_view name);
    // The translation of one of five terms, each with equal chance, filled with the name.
    static std::string OneOf(const std::string& term1, const std::string& term2, const std::string& term3,
                             const std::string& term4, const std::string& term5, std::string_view name);
};
