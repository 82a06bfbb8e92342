#pragma once
#include <nlohmann/json.hpp>
#include <vector>

#include "game/drawing/LiskInk.h"

// One stroke of a stored drawing, shaped like a stroke of the board's ink: the x list first,
// the y list second.
class ListStroke {
public:
    std::vector<LiskInk> secondList;
};

inline void from_json(const nlohmann::json& json, ListStroke& stroke) {
    stroke.secondList = json.value("secondList", std::vector<LiskInk>{});
}
inline void to_json(nlohmann::json& json, const ListStroke& stroke) {
    json = {{"secondList", stroke.secondList}};
}
