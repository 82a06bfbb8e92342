/*
 * Searches a skeleton's animations for a name containing the key, makes it the starting one and
 * plays it if the graphic is already running. Awake does this when the key is set by then; whoever
 * sets it later has to call SetStringName.
 */
#include "game/chapter/SetAnimInLevel.h"

#include "engine/skeleton/SkeletonData.h"

namespace {

std::string Trimmed(const std::string& text) {
    constexpr const char* kBlanks = " \t\r\n\f\v";
    const auto first = text.find_first_not_of(kBlanks);
    if (first == std::string::npos) return {};
    // For "  ab " the ends are 2 and 3, which gives a length of 2.
    return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

}  // namespace

void SetAnimInLevel::SetStringName() {
    engine::SkeletonGraphic* graphic = currentAnim ? currentAnim.get() : GetComponent<engine::SkeletonGraphic>();
    if (!graphic) return;
    // Has to precede the search, which reads the skeleton data.
    graphic->Initialize(false);
    if (!graphic->skeletonData()) return;
    const std::string key = Trimmed(StringKeyAnim);
    bool matched = false;
    for (const engine::Animation& animation : graphic->skeletonData()->animations) {
        if (animation.name.find(key) == std::string::npos) continue;
        CurrentNameAmin = animation.name;
        // The loop runs on, so a later match replaces this one: "run" with "run_a" and "run_b"
        // ends on "run_b".
        matched = true;
    }
    if (!matched) return;
    graphic->startingAnimation = CurrentNameAmin;
    if (graphic->animationState()) graphic->animationState()->SetAnimation(0, CurrentNameAmin, graphic->startingLoop);
}

void SetAnimInLevel::WriteState(nlohmann::json& out) const {
    out["StringKeyAnim"] = StringKeyAnim;
    out["CurrentNameAmin"] = CurrentNameAmin;
}
