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

    // Works on the weights as 16-bit floats (`halves`); float weights are narrowed first.
    DoodleNetwork(NetworkWeights weights, int channels, int side);

    // Class scores (before softmax) for each image. The dense layers read their weights, the
    // part of a pass that does not stay in the cache, once for every two images, so a batch
    // costs less than its images one by one, with exactly their scores.
    std::vector<std::vector<float>> Scores(std::vector<std::vector<float>> images) const;

private:
    // A 3x3 convolution with ReLU of `in` (channels x side x side) into `out`.
    static void Convolve(const LayerWeights& layer, int channels, int side, const float* in, float* out,
                         NetworkWorkspace& work);
    // A dense layer of `images` feature vectors, one after the other.
    static void Dense(const LayerWeights& layer, size_t images, const float* in, float* out);
    // The first `layers` layers (convolutions and pooling) on one image, left in work.reading;
    // gives the number of features.
    size_t Features(const std::vector<float>& image, size_t layers, NetworkWorkspace& work) const;

    NetworkWeights weights_;  // every weighted layer's weights in `halves`
    int channels_;
    int side_;
};

}  // namespace recognizer
