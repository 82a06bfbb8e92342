/*
 * Ranks class names for a drawing by averaging the probabilities that one or more networks give
 * it. Load reads the model and the class list, checks them against each other and returns an error
 * text instead of a classifier when they do not fit. Classifying turns the input vector into
 * strokes and an image, optionally adds the mirror image, and runs all images through each
 * network; TopNames then turns the best indices into names. Class i is the same in the name list,
 * the scores and the probabilities.
 */
#include "recognizer/DoodleClassifier.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <numeric>

#include "recognizer/InkVector.h"

namespace recognizer {
namespace {

std::string ReadClasses(const std::string& path, std::vector<std::string>& classes) {
    std::ifstream in(path);
    if (!in) return "cannot open class list " + path;
    std::string line;
    while (std::getline(in, line)) {
        // A list with CRLF line ends can leave a carriage return on the line, which would become
        // part of the name.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) classes.push_back(line);
    }
    return classes.empty() ? "class list is empty: " + path : std::string();
}

std::vector<float> Mirrored(const std::vector<float>& image, int side) {
    std::vector<float> out(image.size());
    // Each row is reversed on its own, so channel planes stacked in one image stay in order and
    // are each flipped left to right.
    for (size_t row = 0; row < image.size() / side; ++row)
        std::reverse_copy(image.begin() + row * side, image.begin() + (row + 1) * side, out.begin() + row * side);
    return out;
}

}  // namespace

ClassifierLoad DoodleClassifier::Load(const std::string& modelPath, const std::string& classesPath) {
    ModelFile model;
    if (std::string error = ModelFile::Read(modelPath, model, ModelFile::Weights::Halves); !error.empty())
        return {nullptr, error};
    std::vector<std::string> classes;
    if (std::string error = ReadClasses(classesPath, classes); !error.empty()) return {nullptr, error};
    // Names and scores are matched by position alone, and AddProbabilities writes one sum per
    // score, so the two counts must agree.
    if (classes.size() != model.classCount)
        return {nullptr, "class list has " + std::to_string(classes.size()) + " names but the model knows " +
                             std::to_string(model.classCount)};
    // The networks run without checking shapes again, and the public constructor does not check
    // them either.
    for (const NetworkWeights& network : model.networks)
        if (std::string error =
                DoodleNetwork::Validate(network, InkRasterizer::kChannels, model.raster.size, model.classCount);
            !error.empty())
            return {nullptr, "model file is inconsistent: " + error};
    return {std::make_shared<const DoodleClassifier>(std::move(model), std::move(classes)), {}};
}

DoodleClassifier::DoodleClassifier(ModelFile model, std::vector<std::string> classes)
    : rasterizer_(model.raster), mirrorPass_(model.mirrorPass), classes_(std::move(classes)) {
    for (NetworkWeights& network : model.networks)
        networks_.emplace_back(std::move(network), InkRasterizer::kChannels, model.raster.size);
}

void DoodleClassifier::AddProbabilities(const std::vector<float>& scores, std::vector<float>& sum) {
    // Subtracting the top score makes the largest exponent 0, so exp cannot overflow and the total
    // is at least 1. Scores 1 and 0 become about 0.73 and 0.27. The scores must not be empty.
    const float top = *std::max_element(scores.begin(), scores.end());
    double total = 0.0;
    std::vector<double> exp(scores.size());
    for (size_t i = 0; i < scores.size(); ++i) total += exp[i] = std::exp(static_cast<double>(scores[i] - top));
    for (size_t i = 0; i < scores.size(); ++i) sum[i] += static_cast<float>(exp[i] / total);
}

std::vector<float> DoodleClassifier::Probabilities(const std::vector<double>& inputVector) const {
    return std::move(ProbabilitiesOfBatch({inputVector}).front());
}

std::vector<std::vector<float>> DoodleClassifier::ProbabilitiesOfBatch(
    const std::vector<std::vector<double>>& inputVectors) const {
    std::vector<std::vector<float>> probabilities(inputVectors.size());
    std::vector<std::vector<float>> images;
    std::vector<size_t> drawingOf;  // for each image, the drawing it shows
    for (size_t drawing = 0; drawing < inputVectors.size(); ++drawing) {
        const InkStrokes strokes = InkVector::ToStrokes(inputVectors[drawing]);
        // A drawing without strokes keeps an empty result in its own slot, so results still line
        // up with the inputs. With the mirror pass on, three drawings of which the second is empty
        // give drawingOf 0, 0, 2, 2.
        if (strokes.empty()) continue;
        images.push_back(rasterizer_.Render(strokes));
        drawingOf.push_back(drawing);
        if (mirrorPass_) {
            images.push_back(Mirrored(images.back(), rasterizer_.Style().size));
            drawingOf.push_back(drawing);
        }
        probabilities[drawing].assign(classes_.size(), 0.0f);
    }
    if (images.empty()) return probabilities;
    for (const DoodleNetwork& network : networks_) {
        const std::vector<std::vector<float>> scores = network.Scores(images);
        for (size_t i = 0; i < scores.size(); ++i) AddProbabilities(scores[i], probabilities[drawingOf[i]]);
    }
    // Each network adds probabilities that sum to 1 for each image, so three networks with the
    // mirror pass add up to 6, and dividing by 6 brings the sum back to 1.
    const float passes = static_cast<float>(networks_.size() * (mirrorPass_ ? 2 : 1));
    for (std::vector<float>& drawing : probabilities)
        for (float& p : drawing) p /= passes;
    return probabilities;
}

std::vector<std::string> DoodleClassifier::TopNames(const std::vector<float>& probabilities, int k) const {
    // A k below 1 must stop here, because the cast to size_t would turn -1 into a huge count.
    if (probabilities.empty() || k <= 0) return {};
    std::vector<size_t> order(probabilities.size());
    std::iota(order.begin(), order.end(), size_t{0});
    const size_t count = std::min(order.size(), static_cast<size_t>(k));
    std::partial_sort(order.begin(), order.begin() + count, order.end(), [&](size_t a, size_t b) {
        // Equal probabilities go to the lower class index, since partial_sort alone promises no
        // order for them: 0.2, 0.5, 0.2 with k = 2 gives classes 1 and 0.
        return probabilities[a] != probabilities[b] ? probabilities[a] > probabilities[b] : a < b;
    });
    std::vector<std::string> names;
    for (size_t i = 0; i < count; ++i) names.push_back(classes_[order[i]]);
    return names;
}

std::vector<std::string> DoodleClassifier::Classify(const std::vector<double>& inputVector, int k) const {
    return TopNames(Probabilities(inputVector), k);
}

std::vector<std::string> DoodleClassifier::ClassifyStrokes(const InkStrokes& worldStrokes, int k) const {
    return Classify(InkVector::FromStrokes(worldStrokes), k);
}

}  // namespace recognizer
