/*
 * Fills a label from the stored score text, translating its English opening and leaving the rest
 * alone. Start shows it, and LateUpdate shows it again when the localization change count differs
 * from the one last noted.
 */
#include "game/online/ChallengerUIManager.h"

#include <array>
#include <string_view>

#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"
#include "game/core/SectionSettings.h"

namespace {

struct Wording {
    std::string_view english;
    const char* term;
};

// The two wordings the game stores: the first-run default and the one written after a game.
constexpr std::array<Wording, 2> kWordings = {Wording{"Score last time:", "GAMEOVER_SCORE_LAST_TIME"},
                                              Wording{"Score last match:", "GAMEOVER_SCORE_LAST_MATCH"}};

}  // namespace

// Only a prefix match is replaced: "Score last time: 120" becomes the translated term followed by
// " 120". Text with neither opening is returned as stored.
std::string ChallengerUIManager::Shown(const std::string& stored) {
    for (const Wording& wording : kWordings) {
        if (stored.rfind(wording.english, 0) != 0) continue;
        return engine::Localization::GetTranslation(wording.term) + stored.substr(wording.english.size());
    }
    return stored;
}

void ChallengerUIManager::Start() { Show(); }

void ChallengerUIManager::LateUpdate() {
    if (shownLanguageChange_ != engine::Localization::ChangeCount()) Show();
}

void ChallengerUIManager::Show() {
    // Noted even without a label, so LateUpdate does not retry each frame.
    shownLanguageChange_ = engine::Localization::ChangeCount();
    if (engine::Text* label = challengerText.get()) label->text = Shown(SectionSettings::ChallengerText());
}

void ChallengerUIManager::WriteState(nlohmann::json& out) const {
    out["challengerText"] = challengerText ? challengerText->text : std::string();
}
