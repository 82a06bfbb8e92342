#pragma once

#include <torch/torch.h>

#include <string>
#include <vector>

#include "recognizer/ModelFile.h"

namespace trainer {

// A convolutional network described by a layer list such as
// "c32,p,c64,p,c128,c128,p,f512": cN = 3x3 convolution with batch norm and
// ReLU, p = 2x2 max pooling, fN = fully connected with ReLU and dropout; a
// final fully connected layer gives the class scores.
class DoodleNetImpl : public torch::nn::Module {
public:
    DoodleNetImpl(const std::string& layout, int channels, int side, int classes, double dropout);

    torch::Tensor forward(torch::Tensor x);

    // Folds batch norm into the convolutions: the layers the game runs.
    recognizer::NetworkWeights Export();

    // Starts from an exported network of the same layout (a shipped model, to
    // train it further). Batch norm is unfolded with the statistics of
    // `sample`, so the network computes what the export did, in training mode
    // as well. Empty string on success, else why the layouts differ.
    std::string Import(const recognizer::NetworkWeights& weights, torch::Tensor sample);

private:
    struct Step {
        char kind;  // 'c', 'p', 'f', 'o' (output)
        int index;  // into the matching module list
        int inputs;
        int outputs;
    };
    std::vector<Step> steps_;
    std::vector<torch::nn::Conv2d> convs_;
    std::vector<torch::nn::BatchNorm2d> norms_;
    std::vector<torch::nn::Linear> denses_;
    double dropout_;
};
TORCH_MODULE(DoodleNet);

}  // namespace trainer
