/*
 * Holds two sets of stored drawings with different load times: the basic set is read in Awake by
 * the registered instance, the other on the first LoadDataAutoDraw call.
 */
#include "game/online/LoadData.h"

#include "engine/core/SingleInstance.h"
#include "game/online/DataAutodrawResources.h"

using Registry = engine::SingleInstance<LoadData>;

LoadData* LoadData::instance() { return Registry::Get(); }

void LoadData::Awake() {
    if (!Registry::Register(this, engine::InstancePolicy::FirstWins)) return;
    registered_ = true;
    LoadDataAutoDrawUnlockPen();
}

void LoadData::OnDestroy() {
    if (registered_) Registry::Unregister(this);
}

void LoadData::LoadDataAutoDraw() {
    // Later calls keep the first list, so holders of the shared pointer and this component go on
    // using the same data.
    if (dataAutoDraw) return;
    dataAutoDraw = std::make_shared<const std::vector<AutoDrawResources>>(
        DataAutodrawResources::LoadList("listDataAutoDraw"));
}

void LoadData::LoadDataAutoDrawUnlockPen() {
    dataAutoDrawBasic = DataAutodrawResources::LoadList("listDataAutoDrawUnlockPen");
}

void LoadData::WriteState(nlohmann::json& out) const {
    out["dataAutoDraw"] = dataAutoDraw ? nlohmann::json(dataAutoDraw->size()) : nlohmann::json();
    out["dataAutoDrawBasic"] = dataAutoDrawBasic.size();
}
