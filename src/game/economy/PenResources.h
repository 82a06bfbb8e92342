#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/economy/PenItem.h"

namespace engine {
class GameObject;
}

// The pen list, read from the authored record "Pens/PenList".
class PenResources {
public:
    // Lets the drawing code finish the objects built from a pen's templates (line renderer and
    // stroke component on a stroke, particle system on a pen-tip effect). Both receive the pen.
    using Dressing = std::function<void(engine::GameObject& root, const PenItem& pen)>;
    static inline Dressing dressStroke;
    static inline Dressing dressEffect;

    std::vector<std::shared_ptr<PenItem>> listPens;

    // An empty list (and a logged error) when the record is missing.
    static std::shared_ptr<PenResources> Load(std::string_view path = "Pens/PenList");
    static std::shared_ptr<PenResources> FromJson(const nlohmann::ordered_json& record);

    // Numbers the pens 0, 1, 2, ... by position.
    void GennerateID();
};
