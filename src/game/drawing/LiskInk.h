#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>
#include <vector>

// One coordinate list of a stored drawing's stroke (values 0 to 255).
class LiskInk {
public:
    std::vector<std::int32_t> thirdList;
};

inline void from_json(const nlohmann::json& json, LiskInk& list) {
    list.thirdList = json.value("thirdList", std::vector<std::int32_t>{});
}
inline void to_json(nlohmann::json& json, const LiskInk& list) { json = {{"thirdList", list.thirdList}}; }
