#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/drawing/ListStroke.h"

// One stored drawing: the drawn word (the recognizer's name) and its strokes, coordinates
// 0..255 with y growing downwards.
class AutoDrawResources {
public:
    std::string word;
    std::vector<ListStroke> listStrokes;
};

inline void from_json(const nlohmann::ordered_json& json, AutoDrawResources& drawing) {
    drawing.word = json.value("word", std::string());
    drawing.listStrokes = json.value("listStrokes", std::vector<ListStroke>{});
}
