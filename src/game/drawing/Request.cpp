/*
 * Turns one request into JSON whose keys keep their insertion order: language, writing_guide, ink.
 */
#include "game/drawing/Request.h"

nlohmann::ordered_json Request::GetRequest() const {
    nlohmann::ordered_json strokes = nlohmann::ordered_json::array();
    // Without ink the array stays empty but is still written; RequestBodyText searches for that
    // empty "ink" list to split the body.
    if (ink) {
        for (const InkStroke& stroke : *ink) strokes.push_back(GetRequestListNested(stroke));
    }
    nlohmann::ordered_json request;
    request["language"] = language;
    request["writing_guide"] = writing_guide.GetGuide();
    request["ink"] = std::move(strokes);
    return request;
}

nlohmann::ordered_json Request::GetRequestListNested(const InkStroke& stroke) {
    nlohmann::ordered_json lists = nlohmann::ordered_json::array();
    for (const auto& values : stroke) lists.push_back(values);
    return lists;
}
