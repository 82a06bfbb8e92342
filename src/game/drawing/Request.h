#pragma once
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "game/drawing/Ink.h"
#include "game/drawing/Writing_guide.h"

// One recognition request: the recognizer's language, the writing guide and the board's live ink,
// so that the text built from it always shows the drawing as it is now.
class Request {
public:
    std::string language = "quickdraw";
    Writing_guide writing_guide;
    std::shared_ptr<const Ink> ink;

    nlohmann::ordered_json GetRequest() const;
    // One stroke as an array of its three integer arrays.
    static nlohmann::ordered_json GetRequestListNested(const InkStroke& stroke);
};
