#pragma once
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/skeleton/SkeletonGraphic.h"

// Picks the starting animation of an animated picture object by part of its name, so that one
// data set can serve several pictures.
class SetAnimInLevel : public engine::Component {
public:
    std::string StringKeyAnim;
    std::string CurrentNameAmin;
    engine::Ref<engine::SkeletonGraphic> currentAnim;

    // The last animation of the graphic's data set (its own graphic when `currentAnim` is
    // unset) whose name contains `StringKeyAnim` (trimmed) becomes its starting animation.
    // Nothing changes when no name matches.
    void SetStringName();

    // Objects built from picture templates carry their key from the start.
    void Awake() override {
        if (!StringKeyAnim.empty()) SetStringName();
    }
    void WriteState(nlohmann::json& out) const override;
};
