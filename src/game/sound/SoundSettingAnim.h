#pragma once
#include <string>

#include "engine/core/Object.h"
#include "engine/core/Component.h"

namespace engine {
class SkeletonGraphic;
class TrackEntry;
}

// The animated look of a sound or music switch of the settings panel: shows the switch's
// picture in its slot and keeps its idle animation going.
class SoundSettingAnim : public engine::Component {
public:
    engine::Ref<engine::SkeletonGraphic> skeletonGraphic;
    std::string dialogSlot;
    std::string dialogAttackment;
    std::string idleAnim;

    // Called by the settings panel when it opens and after each switch press.
    void UpdateUI();

    std::string TypeName() const override { return "SoundSettingAnim"; }
    void WriteState(nlohmann::json& out) const override;

private:
    void PlayIdle();
};
