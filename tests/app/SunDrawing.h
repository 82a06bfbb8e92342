#pragma once
#include <cmath>
#include <sstream>
#include <string>

// A sun in the middle of the board, in screen pixels from the top left: a round face, then
// eight short rays (drawing stops counting once the recognizer names it).
inline std::string SunScript() {
    const double cx = 540, cy = 1420, r = 150;
    std::ostringstream script;
    script << "{\"wait\": 1.5}\n{\"stroke\": [";
    for (int i = 0; i <= 40; ++i) {
        const double a = 2 * M_PI * i / 40;
        script << (i ? "," : "") << "[" << std::lround(cx + r * std::cos(a)) << "," << std::lround(cy + r * std::sin(a)) << "]";
    }
    script << "]}\n{\"wait\": 0.8}\n";
    for (int k = 0; k < 8; ++k) {
        const double a = 2 * M_PI * k / 8;
        script << "{\"stroke\": [";
        for (int step = 0; step <= 6; ++step) {
            const double d = r + 40 + 80 * step / 6.0;
            script << (step ? "," : "") << "[" << std::lround(cx + d * std::cos(a)) << "," << std::lround(cy + d * std::sin(a)) << "]";
        }
        script << "]}\n{\"wait\": 0.8}\n";
    }
    return script.str();
}
