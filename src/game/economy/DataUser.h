#pragma once
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.h"
#include "game/economy/DataOfUser.h"

// Keeps the live player profile and writes it as one JSON text under "data".
// The first one created stays registered; every later one makes it reload from storage.
// The registered one writes the profile after every change of coins or hints (a reward, a
// purchase, a spend), so that a killed game keeps what the player had won.
class DataUser : public engine::Component {
public:
    static constexpr const char* CurrentPenUseKey = "CurrentPenUseKey";
    static constexpr const char* DataKey = "data";
    // An unreadable profile text is kept under this key (then "data_damaged2", ...).
    static constexpr const char* DamagedDataKey = "data_damaged";

    std::string jsonRead;  // the text last read from storage
    std::shared_ptr<DataOfUser> dataOfUser;

    static DataUser* instance();

    // Registers this one only while no live instance is registered.
    void MakeInstance();
    void LoadDataFormFile();
    // The profile in jsonRead; none when the text is not a JSON object.
    std::optional<DataOfUser> LoadTextJson() const;
    // Makes the record the live one and writes it whole.
    void SaveDataFormFile(std::shared_ptr<DataOfUser> tempDataOfUser);
    std::shared_ptr<DataOfUser> GetData() const { return dataOfUser; }
    // Writes the live profile, if there is a registered store.
    static void SaveLive();

    // The pen chosen in the pen list; written at once.
    static int CurrentPenUse();
    static void CurrentPenUse(int value);

    void Awake() override;
    void OnDestroy() override;
    void WriteState(nlohmann::json& out) const override;

private:
    void StartAfterDamagedProfile();
    void OnWalletChanged(std::int64_t total);
    // False while a damaged profile could not be copied aside: "data" must not be overwritten.
    bool savesAllowed_ = true;
    bool listening_ = false;
};
