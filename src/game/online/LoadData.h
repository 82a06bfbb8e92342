#pragma once
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "game/online/AutoDrawResources.h"

// The stored drawings for the whole run: the bots' (read when an Online game is started) and
// the demonstration drawer's (read at once). The first one created is registered.
class LoadData : public engine::Component {
public:
    // None until LoadDataAutoDraw.
    std::shared_ptr<const std::vector<AutoDrawResources>> dataAutoDraw;
    std::vector<AutoDrawResources> dataAutoDrawBasic;

    static LoadData* instance();

    void LoadDataAutoDraw();
    void LoadDataAutoDrawUnlockPen();

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "LoadData"; }
    void WriteState(nlohmann::json& out) const override;

private:
    bool registered_ = false;
};
