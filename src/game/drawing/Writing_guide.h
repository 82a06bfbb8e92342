#pragma once
#include <cstdint>
#include <nlohmann/json.hpp>

// The size of the writing area the online recognizer is told about: the screen's width and
// half its height (the board sits in the lower half), taken when the record is built.
class Writing_guide {
public:
    std::int32_t width = 0;
    std::int32_t height = 0;

    // The guide for the current screen.
    static Writing_guide ForScreen();

    nlohmann::ordered_json GetGuide() const;
};
