#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/online/UserProperty.h"
#include "game/online/UserPropertyGlobal.h"

// The stored opponent names: five national lists and the world list. Countries are written by
// code ("JP"); a whole number is read as the member's value.
class UserInforResources {
public:
    static constexpr std::string_view kResourcePath = "Online/UserInforResources";

    std::vector<UserProperty> listUserUS;
    std::vector<UserProperty> listUserJapan;
    std::vector<UserProperty> listUserKorea;
    std::vector<UserProperty> listUserGermany;
    std::vector<UserProperty> listUserRussia;
    std::vector<UserPropertyGlobal> listUserGlobal;

    // Reads the record; faults go to `errors` ("listUserKorea[3].userCountry: ...").
    static UserInforResources FromJson(const nlohmann::ordered_json& json, std::vector<std::string>& errors);
    // The record at a resource path; faults are logged and faulty entries left out.
    static std::shared_ptr<const UserInforResources> Load(std::string_view path = kResourcePath);
};
