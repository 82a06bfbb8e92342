#pragma once
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/math/Color.h"
#include "engine/math/Vec2.h"

// One authored object of a picture template, as written in a LevelPrefab file: its graphic
// (a flat image, a skeleton, or none for a container), placement, tint, tag, draw order and
// children. Positions are in reference pixels.
class PictureObject {
public:
    std::string name;
    std::string image;
    std::string skeleton;
    std::string animation;
    bool loop = true;
    std::string animKey;
    engine::Vec2 position{};
    float rotation = 0;
    engine::Vec2 scale{1, 1};
    engine::Color color = engine::Color::White();
    float opacity = 1;
    std::string tag = "Untagged";
    int sortingOrder = 0;
    std::vector<PictureObject> children;

    // The colour with the authored opacity applied.
    engine::Color TintWithOpacity() const { return color.WithAlpha(color.a * opacity); }

    // Reads one object; every fault is appended to `errors` as "<place>: <fault>" (the object
    // keeps the defaults for faulty fields).
    static PictureObject FromJson(const nlohmann::ordered_json& json, const std::string& place,
                                  std::vector<std::string>& errors);
    // Reads a list of objects (none when the list is absent); faults go to `errors` as
    // "<place>[i]...: <fault>".
    static std::vector<PictureObject> ListFromJson(const nlohmann::ordered_json& list, const std::string& place,
                                                   std::vector<std::string>& errors);
};
