#include "recognizer/DoodleNetwork.h"

#include <algorithm>
#include <memory>

#include "recognizer/Gemm.h"
#include "recognizer/HalfFloat.h"

namespace recognizer {
namespace {

// Columns of a 3x3, padding-1 convolution: row (c, dy, dx), column (y, x).
void ImageToColumns(const float* image, int channels, int side, float* columns) {
    const size_t pixels = static_cast<size_t>(side) * side;
    for (int c = 0; c < channels; ++c)
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                float* out = columns;
                columns += pixels;
                const float* plane = image + c * pixels;
                // Valid source columns for this shift; the rest of the row is padding.
                const int from = std::max(0, -dx);
                const int to = std::min(side, side - dx);
                for (int y = 0; y < side; ++y) {
                    float* row = out + y * side;
                    const int sy = y + dy;
                    if (sy < 0 || sy >= side) {
                        std::fill(row, row + side, 0.0f);
                        continue;
                    }
                    std::fill(row, row + from, 0.0f);
                    std::copy(plane + sy * side + from + dx, plane + sy * side + to + dx, row + from);
                    std::fill(row + to, row + side, 0.0f);
                }
            }
}

void MaxPool(const float* in, int channels, int side, float* out) {
    const int half = side / 2;
    for (int c = 0; c < channels; ++c) {
        const float* plane = in + static_cast<size_t>(c) * side * side;
        float* target = out + static_cast<size_t>(c) * half * half;
        for (int y = 0; y < half; ++y)
            for (int x = 0; x < half; ++x) {
                const float* p = plane + 2 * y * side + 2 * x;
                target[y * half + x] = std::max(std::max(p[0], p[1]), std::max(p[side], p[side + 1]));
            }
    }
}

void Relu(std::vector<float>& values) {
    for (float& v : values) v = std::max(v, 0.0f);
}

}  // namespace

std::string DoodleNetwork::Validate(const NetworkWeights& weights, int channels, int side, uint32_t classes) {
    size_t features = static_cast<size_t>(channels);
    bool flat = false;
    for (const LayerWeights& layer : weights.layers) {
        switch (layer.kind) {
            case LayerKind::Conv3x3Relu:
                if (flat || layer.inputs != features) return "convolution does not fit its input";
                features = layer.outputs;
                break;
            case LayerKind::MaxPool2:
                if (flat || side < 2) return "pooling does not fit its input";
                side /= 2;
                break;
            case LayerKind::DenseRelu:
            case LayerKind::Dense:
                if (!flat) features *= static_cast<size_t>(side) * side, flat = true;
                if (layer.inputs != features) return "dense layer does not fit its input";
                features = layer.outputs;
                break;
        }
    }
    if (weights.layers.empty() || weights.layers.back().kind != LayerKind::Dense || features != classes)
        return "network does not end in one score per class";
    return {};
}

DoodleNetwork::DoodleNetwork(NetworkWeights weights, int channels, int side)
    : weights_(std::move(weights)), denseHalves_(weights_.layers.size()), channels_(channels), side_(side) {
    for (size_t i = 0; i < weights_.layers.size(); ++i) {
        LayerWeights& layer = weights_.layers[i];
        if (layer.kind != LayerKind::DenseRelu && layer.kind != LayerKind::Dense) continue;
        denseHalves_[i].resize(layer.weights.size());
        FloatsToHalves(layer.weights.data(), denseHalves_[i].data(), layer.weights.size());
        layer.weights = {};
    }
}

void DoodleNetwork::Convolve(const LayerWeights& layer, int channels, int side, std::vector<float>& values) {
    const size_t pixels = static_cast<size_t>(side) * side;
    // Every element is written by ImageToColumns: no need to clear it first.
    const std::unique_ptr<float[]> columns(new float[static_cast<size_t>(channels) * 9 * pixels]);
    ImageToColumns(values.data(), channels, side, columns.get());
    values.resize(layer.outputs * pixels);
    GemmBias(layer.weights.data(), columns.get(), layer.bias.data(), values.data(), layer.outputs, pixels,
             static_cast<size_t>(channels) * 9);
    Relu(values);
}

std::vector<std::vector<float>> DoodleNetwork::Scores(std::vector<std::vector<float>> images) const {
    int channels = channels_;
    int side = side_;
    for (size_t index = 0; index < weights_.layers.size(); ++index) {
        const LayerWeights& layer = weights_.layers[index];
        switch (layer.kind) {
            case LayerKind::Conv3x3Relu:
                for (auto& image : images) Convolve(layer, channels, side, image);
                channels = static_cast<int>(layer.outputs);
                break;
            case LayerKind::MaxPool2:
                for (auto& image : images) {
                    std::vector<float> pooled(static_cast<size_t>(channels) * (side / 2) * (side / 2));
                    MaxPool(image.data(), channels, side, pooled.data());
                    image.swap(pooled);
                }
                side /= 2;
                break;
            case LayerKind::DenseRelu:
            case LayerKind::Dense: {
                std::vector<std::vector<float>> outputs(images.size(), std::vector<float>(layer.outputs));
                const uint16_t* weights = denseHalves_[index].data();
                size_t i = 0;
                // Two images share one pass over the weights, the layer's main cost.
                for (; i + 1 < images.size(); i += 2)
                    GemvHalfBias2(weights, images[i].data(), images[i + 1].data(), layer.bias.data(),
                                  outputs[i].data(), outputs[i + 1].data(), layer.outputs, layer.inputs);
                for (; i < images.size(); ++i)
                    GemvHalfBias(weights, images[i].data(), layer.bias.data(), outputs[i].data(),
                                 layer.outputs, layer.inputs);
                if (layer.kind == LayerKind::DenseRelu)
                    for (auto& output : outputs) Relu(output);
                images.swap(outputs);
                break;
            }
        }
    }
    return images;
}

}  // namespace recognizer
