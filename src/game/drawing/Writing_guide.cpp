/*
 * Measures the writing area from the screen and writes it as JSON, width before height.
 */
#include "game/drawing/Writing_guide.h"

#include "engine/input/Input.h"

Writing_guide Writing_guide::ForScreen() {
    Writing_guide guide;
    guide.width = engine::Input::screenWidth();
    // An odd height loses its half pixel: 1081 gives 540.
    guide.height = engine::Input::screenHeight() / 2;
    return guide;
}

nlohmann::ordered_json Writing_guide::GetGuide() const {
    nlohmann::ordered_json guide;
    guide["width"] = width;
    guide["height"] = height;
    return guide;
}
