#pragma once
#include <cstdint>
#include <string>

#include "engine/core/Component.h"

namespace engine {

// Keeps the text on its object translated: shows the term in the current language, and again
// whenever the language changes, so that a new language shows at once on every screen.
class Localize : public Component {
public:
    std::string term;

    // Shows another term at once.
    void SetTerm(std::string value);

    void OnEnable() override;
    void LateUpdate() override;
    std::string TypeName() const override { return "Localize"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void Translate();
    std::uint64_t shownChange_ = 0;
    bool shown_ = false;
};

}  // namespace engine
