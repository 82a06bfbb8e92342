#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/economy/PenItemUI.h"

class PenItem;

// The pen panel: one cell per pen, cell i showing pen i of the pen list. The last one created
// is registered.
class PenUIManager : public engine::Component {
public:
    std::vector<engine::Ref<PenItemUI>> listPens;

    static PenUIManager* instance();

    // Gives every cell its pen and shows the pens' flags as they are now.
    void Load();
    void UpdatePenUIWhenChangeSelected();
    void UpdatePenUIWhenUnlock(const PenItem& unlockItem);

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "PenUIManager"; }
    void WriteState(nlohmann::json& out) const override;
};
