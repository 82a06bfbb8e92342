/*
 * Holds the entries taken from whichever component fills the OnlineEntries role, with their paid
 * flag, on an object that outlives scene loads.
 */
#include "game/core/DataGamePlay.h"

#include "engine/core/SingleInstance.h"
#include "game/core/ComponentSlot.h"
#include "game/core/OnlineEntries.h"
#include "game/online/Users.h"

using engine::InstancePolicy;
using engine::SingleInstance;

DataGamePlay* DataGamePlay::instance() { return SingleInstance<DataGamePlay>::Get(); }

void DataGamePlay::Awake() {
    SingleInstance<DataGamePlay>::Register(this, InstancePolicy::ReplaceOld);
    engine::DontDestroyOnLoad(&gameObject());
}

void DataGamePlay::OnDestroy() { SingleInstance<DataGamePlay>::Unregister(this); }

void DataGamePlay::SaveDataGamePlay() {
    std::vector<std::shared_ptr<Users>> entries;
    if (const OnlineEntries* users = ComponentSlot<OnlineEntries>::Get()) {
        entries.push_back(users->PlayerEntry());
        for (auto& boss : users->BossEntries()) entries.push_back(std::move(boss));
    }
    // Replaces the list even when the role is empty, so an earlier game's entries never linger.
    listDataGP = std::move(entries);
    // Newly saved entries count as unpaid, whatever the flag said before.
    resultPaid = false;
}

void DataGamePlay::WriteState(nlohmann::json& out) const {
    nlohmann::json entries = nlohmann::json::array();
    // An empty pointer is written as null, which keeps the later entries at their index.
    for (const auto& entry : listDataGP) entries.push_back(entry ? entry->State() : nlohmann::json());
    out["listDataGP"] = entries;
    out["resultPaid"] = resultPaid;
}
