#pragma once
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"

// Carried by the objects made from a pen's templates: the look the renderer applies to a stroke
// (colour, width, texture or gradient) or to the pen-tip particles.
class PenLook : public engine::Component {
public:
    explicit PenLook(nlohmann::ordered_json look = {}) : style(std::move(look)) {}

    nlohmann::ordered_json style;

    void WriteState(nlohmann::json& out) const override { out["style"] = nlohmann::json(style); }
};
