/*
 * Builds a trainable convolutional network from a layout string and converts it to and from the
 * plain layers of a model file. The constructor turns the layout into steps_, each pointing into
 * the module lists, and forward, Export and Import all walk steps_ in that order. Export folds
 * each batch norm into its convolution; Import does the reverse, using a sample batch to choose
 * the statistics.
 */
#include "DoodleNet.h"

#include <sstream>
#include <stdexcept>

namespace trainer {
namespace {

// Copies the elements in row-major order. The tensor must be in CPU memory, as the data is read
// through a plain pointer.
std::vector<float> ToFloats(const torch::Tensor& t) {
    const torch::Tensor c = t.detach().contiguous().to(torch::kFloat32);
    return std::vector<float>(c.data_ptr<float>(), c.data_ptr<float>() + c.numel());
}

// from_blob only borrows the vector's memory, so the clone is what lets the tensor outlive it. The
// vector must hold as many values as `like` has elements.
torch::Tensor FromFloats(const std::vector<float>& values, const torch::Tensor& like) {
    return torch::from_blob(const_cast<float*>(values.data()), like.sizes(), torch::kFloat32).clone();
}

}  // namespace

// Tracks the feature count and picture side while reading the tokens. With 8 channels, side 28 and
// "c32,p,f512", c32 gives 32 features, p halves the side to 14, f512 takes 32 * 14 * 14 = 6272
// inputs, and the output layer takes 512. Convolutions and pools must come before the first f,
// which flattens the picture.
DoodleNetImpl::DoodleNetImpl(const std::string& layout, int channels, int side, int classes, double dropout)
    : dropout_(dropout) {
    std::stringstream in(layout);
    std::string token;
    int features = channels;
    bool flat = false;
    while (std::getline(in, token, ',')) {
        const char kind = token.at(0);
        if (kind == 'c') {
            const int out = std::stoi(token.substr(1));
            // Padding 1 keeps the side unchanged. The convolution has no bias because the batch
            // norm after it adds its own.
            auto conv = register_module("conv" + std::to_string(convs_.size()),
                                        torch::nn::Conv2d(torch::nn::Conv2dOptions(features, out, 3).padding(1).bias(false)));
            auto norm = register_module("norm" + std::to_string(norms_.size()), torch::nn::BatchNorm2d(out));
            steps_.push_back({'c', static_cast<int>(convs_.size()), features, out});
            convs_.push_back(conv);
            norms_.push_back(norm);
            features = out;
        } else if (kind == 'p') {
            steps_.push_back({'p', 0, features, features});
            // Rounds down, as max_pool2d does: 7 becomes 3.
            side /= 2;
        } else if (kind == 'f') {
            if (!flat) features *= side * side, flat = true;
            const int out = std::stoi(token.substr(1));
            denses_.push_back(register_module("dense" + std::to_string(denses_.size()), torch::nn::Linear(features, out)));
            steps_.push_back({'f', static_cast<int>(denses_.size()) - 1, features, out});
            features = out;
        } else {
            throw std::runtime_error("unknown layer '" + token + "'");
        }
    }
    if (!flat) features *= side * side;
    denses_.push_back(register_module("dense" + std::to_string(denses_.size()), torch::nn::Linear(features, classes)));
    steps_.push_back({'o', static_cast<int>(denses_.size()) - 1, features, classes});
}

torch::Tensor DoodleNetImpl::forward(torch::Tensor x) {
    for (const Step& step : steps_) {
        switch (step.kind) {
            case 'c':
                x = torch::relu(norms_[step.index](convs_[step.index](x)));
                break;
            case 'p':
                x = torch::max_pool2d(x, 2);
                break;
            case 'f':
                x = torch::dropout(torch::relu(denses_[step.index](x.flatten(1))), dropout_, is_training());
                break;
            default:
                // Dropout acts here on the inputs, at half the rate, so the class scores
                // themselves are never dropped. After an f step it comes on top of that step's own
                // dropout.
                x = denses_[step.index](torch::dropout(x.flatten(1), dropout_ * 0.5, is_training()));
        }
    }
    return x;
}

recognizer::NetworkWeights DoodleNetImpl::Export() {
    torch::NoGradGuard noGrad;
    recognizer::NetworkWeights network;
    for (const Step& step : steps_) {
        recognizer::LayerWeights layer;
        layer.inputs = static_cast<uint32_t>(step.inputs);
        layer.outputs = static_cast<uint32_t>(step.outputs);
        if (step.kind == 'c') {
            auto& norm = norms_[step.index];
            // Batch norm with running statistics is a scale and a shift per channel, so it can
            // move into the filter and a bias. With weight 2, variance 4, mean 3 and bias 1 (eps
            // aside), gain is 1 and the new bias 1 - 3 = -2: an output of 5 gives 3 either way.
            const torch::Tensor gain = norm->weight / torch::sqrt(norm->running_var + norm->options.eps());
            const torch::Tensor weight = convs_[step.index]->weight * gain.view({-1, 1, 1, 1});
            const torch::Tensor bias = norm->bias - norm->running_mean * gain;
            layer.kind = recognizer::LayerKind::Conv3x3Relu;
            layer.weights = ToFloats(weight);
            layer.bias = ToFloats(bias);
        } else if (step.kind == 'p') {
            layer.kind = recognizer::LayerKind::MaxPool2;
        } else {
            layer.kind = step.kind == 'f' ? recognizer::LayerKind::DenseRelu : recognizer::LayerKind::Dense;
            layer.weights = ToFloats(denses_[step.index]->weight);
            layer.bias = ToFloats(denses_[step.index]->bias);
        }
        network.layers.push_back(std::move(layer));
    }
    return network;
}

// Copies the layers in order while running x through them, since each batch norm needs the
// statistics of its own convolution's output.
std::string DoodleNetImpl::Import(const recognizer::NetworkWeights& weights, torch::Tensor x) {
    using recognizer::LayerKind;
    if (weights.layers.size() != steps_.size()) return "the model has another number of layers";
    // Also needed for the in-place copies: autograd refuses them on parameters that require
    // gradients.
    torch::NoGradGuard noGrad;
    for (size_t i = 0; i < steps_.size(); ++i) {
        const Step& step = steps_[i];
        const recognizer::LayerWeights& layer = weights.layers[i];
        const LayerKind expected = step.kind == 'c'   ? LayerKind::Conv3x3Relu
                                   : step.kind == 'p' ? LayerKind::MaxPool2
                                   : step.kind == 'f' ? LayerKind::DenseRelu
                                                      : LayerKind::Dense;
        // A mismatch is found layer by layer, so the layers before it have already been
        // overwritten when this returns.
        if (layer.kind != expected ||
            (step.kind != 'p' && (layer.inputs != static_cast<uint32_t>(step.inputs) ||
                                  layer.outputs != static_cast<uint32_t>(step.outputs))))
            return "layer " + std::to_string(i + 1) + " differs from the layout";
        if (step.kind == 'c') {
            auto& conv = convs_[step.index];
            auto& norm = norms_[step.index];
            conv->weight.copy_(FromFloats(layer.weights, conv->weight));
            const torch::Tensor bias = FromFloats(layer.bias, norm->bias);
            const torch::Tensor z = conv(x);
            const torch::Tensor mean = z.mean({0, 2, 3});
            const torch::Tensor variance = z.var({0, 2, 3}, false);
            // Chosen so that the scaling cancels and only the exported bias is left. With variance
            // 4, mean 3 and bias -1, the weight is about 2 and the new bias 2: an output of 5
            // gives 2 * (5 - 3) / 2 + 2 = 4, the same as 5 - 1.
            norm->weight.copy_(torch::sqrt(variance + norm->options.eps()));
            norm->bias.copy_(mean + bias);
            norm->running_mean.copy_(mean);
            norm->running_var.copy_(variance);
            x = torch::relu(z + bias.view({1, -1, 1, 1}));
        } else if (step.kind == 'p') {
            x = torch::max_pool2d(x, 2);
        } else {
            auto& dense = denses_[step.index];
            dense->weight.copy_(FromFloats(layer.weights, dense->weight));
            dense->bias.copy_(FromFloats(layer.bias, dense->bias));
            x = dense(x.flatten(1));
            if (step.kind == 'f') x = torch::relu(x);
        }
    }
    return {};
}

}  // namespace trainer
