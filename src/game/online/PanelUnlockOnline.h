#pragma once
#include <string>

#include "engine/core/MainThreadQueue.h"
#include "engine/core/Object.h"
#include "game/ui/AnimatedPanel.h"

// Tells the player that Online mode is open, once: closing it records that it was seen. A
// close before the opening has finished is ignored, as on every panel, so the record is
// written only when the panel really goes.
class PanelUnlockOnline : public AnimatedPanel {
public:
    // The stored value of SectionSettings::isUnlockedOnline once the announcement was closed.
    static constexpr const char* kSeen = "isUnlocked";

    engine::Ref<engine::SkeletonGraphic> buttonOnline;
    std::string clickButtonAnim = "click";
    engine::MainThreadQueue ExecuteOnMainThread;

    // Whether the menu should announce the mode: won far enough and not yet seen.
    static bool IsDue();

    void OnOpen();
    void OnClose();
    // The panel's button: closes it and opens the menu again with the mode open.
    void OnClick();

    void Update() override;
    std::string TypeName() const override { return "PanelUnlockOnline"; }
    void WriteState(nlohmann::json& out) const override;

protected:
    void OnEscape() override { OnClose(); }
};
