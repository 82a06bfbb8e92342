#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class Text;
}

// The small label with the last Online game's score ("ChallengerKey"), shown when its screen
// starts. The stored text is the game's English wording; other languages show its translation
// with the same score, and a language chosen while the label shows changes it at once.
class ChallengerUIManager : public engine::Component {
public:
    engine::Ref<engine::Text> challengerText;

    // The stored text as the current language shows it.
    static std::string Shown(const std::string& stored);

    void Start() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "ChallengerUIManager"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void Show();
    std::uint64_t shownLanguageChange_ = 0;
};
