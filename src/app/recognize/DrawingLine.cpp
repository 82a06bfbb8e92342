/*
 * Reads one JSON line into strokes in the board's space, checking the shape at each level before
 * using it. The first fault found is returned as text; an empty text means success.
 */
#include "DrawingLine.h"

#include <nlohmann/json.hpp>

std::string DrawingLine::Parse(const std::string& line, recognizer::InkStrokes& worldStrokes) {
    // With exceptions turned off, malformed text comes back as a discarded value.
    const nlohmann::json record = nlohmann::json::parse(line, nullptr, false);
    if (record.is_discarded()) return "not valid JSON";
    if (!record.is_object() || !record.contains("drawing") || !record["drawing"].is_array())
        return "expected an object with a \"drawing\" list";
    // Strokes read before a later fault stay in the output, so use it only on success.
    worldStrokes.clear();
    for (const nlohmann::json& stroke : record["drawing"]) {
        if (!stroke.is_array() || stroke.size() < 2 || stroke.size() > 3 || !stroke[0].is_array() ||
            !stroke[1].is_array())
            return "each stroke must be [[x...], [y...]] or [[x...], [y...], [t...]]";
        const nlohmann::json& xs = stroke[0];
        const nlohmann::json& ys = stroke[1];
        if (xs.size() != ys.size()) return "a stroke has different numbers of x and y values";
        recognizer::InkStroke points;
        for (size_t i = 0; i < xs.size(); ++i) {
            if (!xs[i].is_number() || !ys[i].is_number()) return "coordinates must be numbers";
            points.push_back({xs[i].get<double>(), -ys[i].get<double>()});
        }
        // A stroke without points is dropped rather than reported.
        if (!points.empty()) worldStrokes.push_back(std::move(points));
    }
    return {};
}
