#pragma once

#include <memory>
#include <string>
#include <vector>

#include "recognizer/DoodleNetwork.h"
#include "recognizer/InkPoint.h"
#include "recognizer/InkRasterizer.h"

namespace recognizer {

class DoodleClassifier;

// What Load gives back: a classifier, or the reason there is none.
struct ClassifierLoad {
    std::shared_ptr<const DoodleClassifier> classifier;
    std::string error;

    explicit operator bool() const { return classifier != nullptr; }
};

// The game's doodle recognizer: input vector in, class names out, best first.
// Immutable once loaded; Classify may be called from many threads at once.
class DoodleClassifier {
public:
    static ClassifierLoad Load(const std::string& modelPath, const std::string& classesPath);

    // The k most likely class names for an input vector, best first. An empty
    // or unreadable vector gives no names.
    std::vector<std::string> Classify(const std::vector<double>& inputVector, int k) const;

    // Convenience for the board: world-space strokes (y up) in drawing order.
    std::vector<std::string> ClassifyStrokes(const InkStrokes& worldStrokes, int k) const;

    // Probability of every class, in class-list order (empty for no drawing).
    std::vector<float> Probabilities(const std::vector<double>& inputVector) const;

    // The same for several drawings at once: they go through the networks together, which
    // costs less than one by one (the weights are read once for all of them), and each gets
    // exactly the probabilities it gets alone.
    std::vector<std::vector<float>> ProbabilitiesOfBatch(const std::vector<std::vector<double>>& inputVectors) const;

    const std::vector<std::string>& Classes() const { return classes_; }

    // The names of the k most likely classes given probabilities.
    std::vector<std::string> TopNames(const std::vector<float>& probabilities, int k) const;

    DoodleClassifier(ModelFile model, std::vector<std::string> classes);

private:
    static void AddProbabilities(const std::vector<float>& scores, std::vector<float>& sum);

    InkRasterizer rasterizer_;
    bool mirrorPass_;
    std::vector<DoodleNetwork> networks_;
    std::vector<std::string> classes_;
};

}  // namespace recognizer
