#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

// One stroke as the game stores it: x and y in 0..255 (y down) and the time of each point in
// milliseconds from the drawing's first point, three lists of equal length.
struct StoredStroke {
    std::vector<std::int32_t> x;
    std::vector<std::int32_t> y;
    std::vector<std::int32_t> t;
};

struct StoredDrawing {
    std::string word;
    std::vector<StoredStroke> strokes;

    // {"word": ..., "listStrokes": [{"secondList": [{"thirdList": xs}, {"thirdList": ys}, {"thirdList": ts}]}]}
    nlohmann::ordered_json ToRecord() const;
    // {"drawing": [[xs], [ys], [ts]], ...} as the recognizer command reads it.
    nlohmann::ordered_json ToRecognizerLine() const;
};
