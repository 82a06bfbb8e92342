#pragma once

#include <string>

#include "DoodleDataset.h"
#include "recognizer/DoodleClassifier.h"

namespace trainer {

// Measures a shipped model file with the game's own inference code on the
// validation split: plain drawings, drawings replayed as a player's pointer,
// and half-drawn ones; prints the figures and writes the per-class report
// into the recognizer's documentation.
class Evaluator {
public:
    Evaluator(const DoodleDataset& data, const recognizer::DoodleClassifier& classifier, int threads);

    // Markdown with the summary and the per-class table.
    std::string Run();

private:
    const DoodleDataset& data_;
    const recognizer::DoodleClassifier& classifier_;
    int threads_;
};

}  // namespace trainer
