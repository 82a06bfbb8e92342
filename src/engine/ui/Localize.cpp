/*
 * Writes the term's translation into the object's Text, and again when Localization's change count
 * differs from the one last recorded.
 */
#include "engine/ui/Localize.h"

#include <utility>

#include "engine/core/GameObject.h"
#include "engine/platform/Localization.h"
#include "engine/ui/Text.h"

namespace engine {

void Localize::SetTerm(std::string value) {
    term = std::move(value);
    Translate();
}

void Localize::OnEnable() { Translate(); }

void Localize::LateUpdate() {
    // Once shown, only the change count is compared, so a term assigned without SetTerm goes
    // unnoticed here.
    if (!shown_ || shownChange_ != Localization::ChangeCount()) Translate();
}

void Localize::Translate() {
    shownChange_ = Localization::ChangeCount();
    shown_ = true;
    if (auto* text = GetComponent<Text>()) text->text = Localization::GetTranslation(term);
}

void Localize::WriteState(nlohmann::json& out) const { out["term"] = term; }

}  // namespace engine
