#include "game/economy/DataUser.h"

#include "engine/core/SingleInstance.h"
#include "engine/platform/Log.h"
#include "engine/platform/PlayerPrefs.h"

using engine::Log;
using engine::PlayerPrefs;

namespace {

constexpr int kBackupSlots = 100;

std::string BackupKey(int slot) {
    return slot == 1 ? DataUser::DamagedDataKey : DataUser::DamagedDataKey + std::to_string(slot);
}

// Copies an unreadable profile text aside without replacing an earlier copy; false when no
// copy could be made.
bool KeepDamagedText(const std::string& text) {
    for (int slot = 1; slot <= kBackupSlots; ++slot) {
        const std::string key = BackupKey(slot);
        if (PlayerPrefs::HasKey(key)) {
            if (PlayerPrefs::GetString(key) == text) return true;
            continue;
        }
        if (!PlayerPrefs::Store().SetString(key, text) || PlayerPrefs::GetString(key) != text) return false;
        Log::Error("Profile text could not be read; kept it under \"{}\" and started a new profile", key);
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
    instance()->LoadDataFormFile();
}

void DataUser::OnDestroy() { engine::SingleInstance<DataUser>::Unregister(this); }

void DataUser::LoadDataFormFile() {
    jsonRead = PlayerPrefs::GetString(DataKey, "Null");
    if (!PlayerPrefs::HasKey(DataKey)) {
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
    if (!KeepDamagedText(jsonRead)) {
        savesAllowed_ = false;
        Log::Error("Profile text could not be read nor copied aside; playing on a new profile that is not saved");
    }
    SaveDataFormFile(std::make_shared<DataOfUser>(DataOfUser::NewPlayer()));
}

std::optional<DataOfUser> DataUser::LoadTextJson() const {
    auto json = nlohmann::ordered_json::parse(jsonRead, nullptr, false);
    if (json.is_discarded() || !json.is_object()) return std::nullopt;
    return DataOfUser::FromJData(json);
}

void DataUser::SaveDataFormFile(std::shared_ptr<DataOfUser> tempDataOfUser) {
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
