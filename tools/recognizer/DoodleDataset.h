#pragma once

#include <string>
#include <vector>

#include "recognizer/InkPoint.h"

namespace trainer {

struct Doodle {
    recognizer::InkStrokes strokes;  // 0..255 drawing units, y down
    int label = 0;
};

// The shared doodles, split per class into training and validation drawings.
// The split depends only on the seed, so every run validates on the same
// drawings and never trains on them.
struct DoodleDataset {
    std::vector<std::string> classes;  // the "word" of each class, in file-name order
    std::vector<Doodle> training;
    std::vector<Doodle> validation;

    static DoodleDataset Load(const std::string& directory, int validationPerClass, uint64_t seed);
};

}  // namespace trainer
