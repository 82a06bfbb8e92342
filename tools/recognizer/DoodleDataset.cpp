/*
 * Reads a folder of .ndjson drawings, one file per class and one JSON record per line, and splits
 * each class into validation and training drawings. A class's label is its file's place in the
 * sorted list, which is also its index in classes.
 */
#include "DoodleDataset.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>

#include <nlohmann/json.hpp>

namespace trainer {
namespace {

recognizer::InkStrokes ParseDrawing(const nlohmann::json& drawing) {
    recognizer::InkStrokes strokes;
    for (const auto& stroke : drawing) {
        const auto& xs = stroke.at(0);
        const auto& ys = stroke.at(1);
        recognizer::InkStroke points;
        // A stroke holds its x values and y values in two arrays; if their lengths differ, the
        // extra values are dropped.
        for (size_t i = 0; i < xs.size() && i < ys.size(); ++i)
            points.push_back({xs[i].get<double>(), ys[i].get<double>()});
        if (!points.empty()) strokes.push_back(std::move(points));
    }
    return strokes;
}

}  // namespace

DoodleDataset DoodleDataset::Load(const std::string& directory, int validationPerClass, uint64_t seed) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(directory))
        if (entry.path().extension() == ".ndjson") files.push_back(entry.path());
    // Directory order is unspecified; without the sort, labels could change between machines and
    // no longer fit a trained model's outputs.
    std::sort(files.begin(), files.end());
    if (files.empty()) throw std::runtime_error("no .ndjson files in " + directory);
    DoodleDataset data;
    for (const auto& file : files) {
        const int label = static_cast<int>(data.classes.size());
        std::ifstream in(file);
        std::string line, word;
        std::vector<Doodle> drawings;
        while (std::getline(in, line)) {
            if (line.empty()) continue;
            const auto record = nlohmann::json::parse(line);
            word = record.at("word").get<std::string>();
            Doodle doodle{ParseDrawing(record.at("drawing")), label};
            if (!doodle.strokes.empty()) drawings.push_back(std::move(doodle));
        }
        data.classes.push_back(word);
        // Each class has its own generator, so more drawings in one file do not reshuffle the
        // others.
        std::mt19937_64 random(seed * 1000003u + static_cast<uint64_t>(label));
        std::shuffle(drawings.begin(), drawings.end(), random);
        // Validation is filled first: with validationPerClass 100, a class of 80 drawings leaves
        // none for training.
        for (size_t i = 0; i < drawings.size(); ++i)
            (static_cast<int>(i) < validationPerClass ? data.validation : data.training).push_back(std::move(drawings[i]));
    }
    return data;
}

}  // namespace trainer
