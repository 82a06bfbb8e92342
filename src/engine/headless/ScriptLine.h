#pragma once
#include <string_view>

#include "engine/headless/ScriptCommand.h"

namespace engine {

// Reads one line of a headless script: a JSON object with one key naming the command (a pointer
// event has two, "pointer" and "at"). Values a command cannot carry out are refused, never
// wrapped or rounded to infinity: a command runs at most a million frames at the given rate.
class ScriptLine {
public:
    static constexpr int kMaxFramesPerCommand = 1'000'000;
    // Seconds of real time one settle may wait for the web answers.
    static constexpr double kMaxSettleSeconds = 600;

    // Throws std::invalid_argument saying what is wrong with the line.
    static ScriptCommand Read(std::string_view line, int fps);
};

}  // namespace engine
