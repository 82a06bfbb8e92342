#pragma once
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/economy/BotDrawingPens.h"
#include "game/online/AutoDrawBasic.h"

// The scene's demonstration drawers, which the pen list restarts in a newly chosen pen's ink.
// The latest one created is registered.
class ListAutoDrawBasic : public engine::Component, public BotDrawingPens {
public:
    std::vector<engine::Ref<AutoDrawBasic>> autoDrawBasics;

    static ListAutoDrawBasic* instance();

    void ApplyPenToEveryDrawing(const PenItem& pen) override;

    void Awake() override;
    void OnDestroy() override;
    std::string TypeName() const override { return "ListAutoDrawBasic"; }
    void WriteState(nlohmann::json& out) const override { out["autoDrawBasics"] = autoDrawBasics.size(); }
};
