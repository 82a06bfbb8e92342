#pragma once

#include <cstdint>
#include <vector>

#include "recognizer/ModelFile.h"

namespace recognizer {

struct NetworkWorkspace;

// One trained network, run in plain C++: convolutions as image-to-column
// plus a blocked matrix product, pooling and fully connected layers.
// Read-only after construction, so one instance serves concurrent callers.
class DoodleNetwork {
public:
    // Checks that the layers fit together for an input of channels x side x side.
    static std::string Validate(const NetworkWeights& weights, int channels, int side, uint32_t classes);

    DoodleNetwork(NetworkWeights weights, int channels, int side);

    // Class scores (before softmax) for each image.
    std::vector<std::vector<float>> Scores(std::vector<std::vector<float>> images) const;

private:
    // A 3x3 convolution with ReLU of `in` (channels x side x side) into `out`.
    static void Convolve(const LayerWeights& layer, int channels, int side, const float* in, float* out,
                         NetworkWorkspace& work);

    NetworkWeights weights_;           // dense layers keep only their bias here
    std::vector<std::vector<uint16_t>> denseHalves_;  // per layer: dense weights as 16-bit floats
    int channels_;
    int side_;
};

}  // namespace recognizer
