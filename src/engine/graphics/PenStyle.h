#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/graphics/PenLayer.h"

namespace engine {

// How a pen's ink looks: layers drawn one over the other along the line (see PenLayer).
// Stored as JSON: {"name": "neon", "layers": [{"kind": "stroke", ...}, ...]}.
struct PenStyle {
    std::string name = "solid";
    std::vector<PenLayer> layers;

    static PenStyle Solid();
    static PenStyle FromJson(const nlohmann::json& json);
    nlohmann::json ToJson() const;
    // A style record under data/ by resource path ("Pens/styles/neon"); solid when missing.
    static std::shared_ptr<const PenStyle> Load(std::string_view resourcePath);
};

}  // namespace engine
