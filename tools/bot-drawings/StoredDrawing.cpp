/*
 * Lays out a drawing as JSON in two forms, one nested under named keys and one as plain arrays.
 * The ordered JSON type keeps keys in the order written.
 */
#include "StoredDrawing.h"

nlohmann::ordered_json StoredDrawing::ToRecord() const {
    nlohmann::ordered_json listStrokes = nlohmann::ordered_json::array();
    for (const StoredStroke& stroke : strokes) {
        nlohmann::ordered_json secondList = nlohmann::ordered_json::array();
        // All three lists go under the same key, so only their order tells x, y and t apart.
        for (const auto* list : {&stroke.x, &stroke.y, &stroke.t}) {
            secondList.push_back({{"thirdList", *list}});
        }
        listStrokes.push_back({{"secondList", secondList}});
    }
    return {{"word", word}, {"listStrokes", listStrokes}};
}

nlohmann::ordered_json StoredDrawing::ToRecognizerLine() const {
    nlohmann::ordered_json drawing = nlohmann::ordered_json::array();
    for (const StoredStroke& stroke : strokes) drawing.push_back({stroke.x, stroke.y, stroke.t});
    return {{"drawing", drawing}, {"word", word}};
}
