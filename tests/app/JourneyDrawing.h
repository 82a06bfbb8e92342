#pragma once
#include <algorithm>
#include <cmath>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScreenDump.h"

// The game's stored demonstration drawings (one per word, strokes in a 0..255 box), replayed by
// a finger on the drawing board.
struct JourneyDrawing {
    struct Point {
        double x, y;
    };
    using Stroke = std::vector<Point>;

    // Where a drawing goes on screen: a square in screen pixels from the top left.
    struct Box {
        double centreX, centreY, side;
    };

    // The chapter screen's board in a dump of its objects: between the comment line and the
    // controls, as wide as it is tall.
    static Box BoardOf(const nlohmann::json& objects) {
        const nlohmann::json& result = (*ScreenDump::At(objects, "Canvas/Result"))["rect"];
        const nlohmann::json& clear = (*ScreenDump::At(objects, "Canvas/ClearButton"))["rect"];
        const nlohmann::json& screen = (*ScreenDump::At(objects, "Canvas"))["rect"];
        const double top = result[1].get<double>() + result[3].get<double>();
        const double bottom = clear[1].get<double>();
        return {screen[2].get<double>() / 2, (top + bottom) / 2, 0.9 * (bottom - top)};
    }

    static constexpr double kStoredSide = 255;
    // A finger reports a point every few pixels; the board ignores strokes of too few points.
    static constexpr double kFingerStep = 12;

    // A stroke of this many stored points or fewer is a dot or a flick.
    static constexpr size_t kShortStroke = 3;

    std::vector<Stroke> strokes;  // in the stored 0..255 box

    // The bots' demo drawings, relative to the repository.
    static constexpr const char* kDemoPath = "data/BotDrawings/Demo.json";

    static std::map<std::string, JourneyDrawing> LoadDemo(const std::string& path = kDemoPath) {
        std::ifstream file(path);
        const nlohmann::json data = nlohmann::json::parse(file);
        std::map<std::string, JourneyDrawing> byWord;
        for (const auto& drawing : data["drawings"]) {
            JourneyDrawing& entry = byWord[drawing["word"].get<std::string>()];
            for (const auto& stroke : drawing["listStrokes"]) {
                const auto& xs = stroke["secondList"][0]["thirdList"];
                const auto& ys = stroke["secondList"][1]["thirdList"];
                Stroke points;
                for (size_t i = 0; i < std::min(xs.size(), ys.size()); ++i)
                    points.push_back({xs[i].get<double>(), ys[i].get<double>()});
                if (!points.empty()) entry.strokes.push_back(points);
            }
        }
        return byWord;
    }

    // The same drawing ended the way hurried players end one, with a dot or a short flick: a
    // drawing whose last stroke is long gets a dot where that stroke ended.
    JourneyDrawing EndingShort() const {
        JourneyDrawing ended = *this;
        if (!ended.strokes.empty() && ended.strokes.back().size() > kShortStroke)
            ended.strokes.push_back({ended.strokes.back().back()});
        return ended;
    }

    // One "stroke" command per stroke, mapped into the box and walked in finger-sized steps;
    // with restOnDots a short stroke is held still for a few frames where it touched, else a dot
    // is the quick tap it is stored as.
    std::vector<nlohmann::json> StrokeCommands(const Box& box, bool restOnDots = true) const {
        std::vector<nlohmann::json> commands;
        for (const Stroke& stroke : strokes) {
            nlohmann::json path = nlohmann::json::array();
            auto add = [&](Point p) {
                path.push_back({std::lround(box.centreX + (p.x / kStoredSide - 0.5) * box.side),
                                std::lround(box.centreY + (p.y / kStoredSide - 0.5) * box.side)});
            };
            add(stroke.front());
            for (size_t i = 1; i < stroke.size(); ++i) {
                const Point a = stroke[i - 1], b = stroke[i];
                const double length = std::hypot(b.x - a.x, b.y - a.y) * box.side / kStoredSide;
                const int steps = std::max(1, static_cast<int>(std::ceil(length / kFingerStep)));
                for (int k = 1; k <= steps; ++k)
                    add({a.x + (b.x - a.x) * k / steps, a.y + (b.y - a.y) * k / steps});
            }
            // A dot: the finger rests a few frames where it touched.
            while (restOnDots && path.size() < 4) path.insert(path.begin(), path.front());
            commands.push_back({{"stroke", path}});
        }
        return commands;
    }
};
