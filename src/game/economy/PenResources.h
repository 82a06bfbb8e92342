#pragma once
#include <functional>
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/economy/PenItem.h"

namespace engine {
class GameObject;
class LineRenderer;
}

// The pen list, read from the authored record "Pens/PenList". A pen's stroke template makes an
// object with a line renderer in the pen's colour, width and style; its effect template an
// object with the pen-tip particle system.
class PenResources {
public:
    // Lets the drawing code add its own parts to every object built from a pen's templates
    // (the stroke component on a stroke). Receives the pen.
    using Dressing = std::function<void(engine::GameObject& root, const PenItem& pen)>;
    static inline Dressing dressStroke;
    static inline Dressing dressEffect;

    std::vector<std::shared_ptr<PenItem>> listPens;

    // An empty list (and a logged error) when the record is missing.
    static std::shared_ptr<PenResources> Load(std::string_view path = "Pens/PenList");
    static std::shared_ptr<PenResources> FromJson(const nlohmann::ordered_json& record);

    // Gives a line the pen's ink: its colour, style and width (world units times `scale`).
    static void ApplyInk(engine::LineRenderer& line, const PenItem& pen, float scale = 1);

    // Numbers the pens 0, 1, 2, ... by position.
    void GennerateID();
};
