#pragma once
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Template.h"
#include "game/chapter/PictureObject.h"

namespace engine {
class GameObject;
}

// Turns the authored objects of a picture into engine templates: images become world-space
// sprites, skeletons animated graphics (one skeleton unit per reference pixel), positions go
// from reference pixels to world units (100 to the unit).
class PictureTemplate {
public:
    static constexpr float kPixelsPerUnit = 100;
    static constexpr float kSkeletonScale = 1 / kPixelsPerUnit;

    // A template that builds the object and its children.
    static std::shared_ptr<const engine::Template> Make(PictureObject object);
    // Reads and makes a list of objects; faults go to `errors` as "<place>[i]...: <fault>".
    static std::vector<std::shared_ptr<const engine::Template>> MakeList(const nlohmann::ordered_json& list,
                                                                         const std::string& place,
                                                                         std::vector<std::string>& errors);

private:
    static void Build(const PictureObject& object, engine::GameObject& target);
};
