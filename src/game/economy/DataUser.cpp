/*
 * Loads the player profile from the preferences and writes it back whenever coins or hints change.
 * Awake registers the single instance, loads the profile and then subscribes to the wallet events.
 * A missing key starts a new player; a stored profile that cannot be read is first copied to a
 * backup key and then replaced. If no copy can be made, saving is switched off so that the stored
 * entry stays untouched.
 */
#include "game/economy/DataUser.h"

#include "engine/core/SingleInstance.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"
#include "game/core/EventDispacher.h"
#include "game/core/EventName.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {

constexpr int kBackupSlots = 100;

std::string BackupKey(int slot) {
    // The first slot uses the bare key and later ones append their number, so slot 2 ends in "2".
    return slot == 1 ? DataUser::DamagedDataKey : DataUser::DamagedDataKey + std::to_string(slot);
}

// Copies an unreadable profile aside exactly as it is stored (a text, or a BLOB or NULL that no
// text read returns) without replacing an earlier copy; false when no copy could be made.
bool KeepDamagedProfile() {
    engine::PreferenceStore& store = PlayerPrefs::Store();
    for (int slot = 1; slot <= kBackupSlots; ++slot) {
        const std::string key = BackupKey(slot);
        if (store.HoldsKey(key)) {
            // An identical copy already counts as kept, so meeting the same damaged profile again
            // uses up no further slot.
            if (store.SameEntry(key, DataUser::DataKey)) return true;
            continue;
        }
        // The copy is compared with its source before it counts, because the caller overwrites the
        // original next.
        if (!store.CopyEntry(DataUser::DataKey, key) || !store.SameEntry(key, DataUser::DataKey)) return false;
        Log::Error("Profile could not be read; kept it under \"{}\" and started a new profile", key);
        return true;
    }
    return false;
}

}  // namespace

DataUser* DataUser::instance() { return engine::SingleInstance<DataUser>::Get(); }

void DataUser::MakeInstance() {
    if (!instance()) engine::SingleInstance<DataUser>::Register(this, engine::InstancePolicy::FirstWins);
}

void DataUser::Awake() {
    MakeInstance();
    // The load goes to the registered instance, which need not be this component; a second one
    // makes the first load again.
    instance()->LoadDataFormFile();
    // Only the registered instance listens, so one wallet change is not saved by several
    // components.
    if (instance() != this) return;
    for (const char* event : {EventName::On_Coin_Changed, EventName::On_Hint_Changed}) {
        EventDispacher<std::int64_t>::AddListener(event, Callback<std::int64_t>(this, &DataUser::OnWalletChanged));
    }
    listening_ = true;
}

void DataUser::OnDestroy() {
    if (listening_) {
        for (const char* event : {EventName::On_Coin_Changed, EventName::On_Hint_Changed}) {
            EventDispacher<std::int64_t>::RemoveListener(event,
                                                         Callback<std::int64_t>(this, &DataUser::OnWalletChanged));
        }
    }
    engine::SingleInstance<DataUser>::Unregister(this);
}

// The announced total is not needed: the whole profile is written, and it already holds the new
// balance.
void DataUser::OnWalletChanged(std::int64_t) { SaveDataFormFile(dataOfUser); }

void DataUser::SaveLive() {
    if (DataUser* store = instance()) store->SaveDataFormFile(store->dataOfUser);
}

void DataUser::LoadDataFormFile() {
    jsonRead = PlayerPrefs::GetString(DataKey, "Null");
    // The key's presence, not the text, decides whether this is a new player. "Null" with a
    // capital is not valid JSON, so an existing entry that reads as this default goes the
    // damaged-profile way.
    if (!PlayerPrefs::Store().HoldsKey(DataKey)) {
        SaveDataFormFile(std::make_shared<DataOfUser>(DataOfUser::NewPlayer()));
        return;
    }
    if (auto profile = LoadTextJson()) {
        dataOfUser = std::make_shared<DataOfUser>(std::move(*profile));
        return;
    }
    StartAfterDamagedProfile();
}

void DataUser::StartAfterDamagedProfile() {
    if (!KeepDamagedProfile()) {
        // This must come before the save below, which then only puts the new profile in memory
        // instead of overwriting the entry that could not be copied.
        savesAllowed_ = false;
        Log::Error("Profile text could not be read nor copied aside; playing on a new profile that is not saved");
    }
    SaveDataFormFile(std::make_shared<DataOfUser>(DataOfUser::NewPlayer()));
}

std::optional<DataOfUser> DataUser::LoadTextJson() const {
    auto json = nlohmann::ordered_json::parse(jsonRead, nullptr, false);
    // Valid JSON that is not an object, such as a list, also counts as damaged, because FromJData
    // needs an object.
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return DataOfUser::FromJData(json);
}

void DataUser::SaveDataFormFile(std::shared_ptr<DataOfUser> tempDataOfUser) {
    // The profile is taken over before the checks, so it becomes the live one even when nothing is
    // written.
    dataOfUser = std::move(tempDataOfUser);
    if (!dataOfUser || !savesAllowed_) return;
    PlayerPrefs::SetString(DataKey, dataOfUser->GetJData().dump());
}

int DataUser::CurrentPenUse() { return PlayerPrefs::GetInt(CurrentPenUseKey, 0); }
void DataUser::CurrentPenUse(int value) { PlayerPrefs::SetInt(CurrentPenUseKey, value); }

void DataUser::WriteState(nlohmann::json& out) const {
    out["jsonRead"] = jsonRead;
    out["dataOfUser"] = dataOfUser ? nlohmann::json(dataOfUser->GetJData()) : nlohmann::json();
}
