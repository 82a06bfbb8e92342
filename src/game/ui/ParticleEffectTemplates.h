#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"

// The shared particle effects as authored in data/Effects/: a list of effects, each one or
// more emitters layered on one object (a burst of coins with a glint of sparkles on top).
class ParticleEffectTemplates {
public:
    static constexpr std::string_view kListPath = "Effects/ParticleList.json";

    // The templates of the list, in order; empty (with a logged error) when it cannot be read.
    static std::vector<std::shared_ptr<const engine::Template>> Load(std::string_view path = kListPath);
    // One effect record: {"name": ..., "emitters": [ {...}, ... ]}. Unknown emitter fields are
    // logged and left out.
    static std::shared_ptr<const engine::Template> FromJson(const nlohmann::json& effect);
};
