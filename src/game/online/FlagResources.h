#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/online/FlagPicture.h"

// The flag pictures, each named by its country code, plus one named "default".
class FlagResources {
public:
    static constexpr std::string_view kResourcePath = "Flags/FlagResources";
    static constexpr std::string_view kDefaultFlag = "default";

    std::vector<FlagPicture> listFlag;

    // The first picture whose name equals `name` exactly; none when there is none.
    const FlagPicture* Find(std::string_view name) const { return FindIn(listFlag, name); }
    static const FlagPicture* FindIn(const std::vector<FlagPicture>& flags, std::string_view name);

    static FlagResources FromJson(const nlohmann::ordered_json& json, std::vector<std::string>& errors);
    // The record at a resource path; faults are logged and faulty entries left out.
    static std::shared_ptr<const FlagResources> Load(std::string_view path = kResourcePath);
};
