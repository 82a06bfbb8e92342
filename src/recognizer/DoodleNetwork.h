#pragma once

#include <vector>

#include "recognizer/ModelFile.h"

namespace recognizer {

// One trained network, run in plain C++: convolutions as image-to-column
// plus a blocked matrix product, pooling and fully connected layers.
// Read-only after construction, so one instance serves concurrent callers.
class DoodleNetwork {
public:
    // Checks that the layers fit together for an input of channels x side x side.
    static std::string Validate(const NetworkWeights& weights, int channels, int side, uint32_t classes);

    DoodleNetwork(NetworkWeights weights, int channels, int side);

    // Class scores (before softmax) for one image.
    std::vector<float> Scores(const std::vector<float>& image) const;

private:
    NetworkWeights weights_;
    int channels_;
    int side_;
};

}  // namespace recognizer
