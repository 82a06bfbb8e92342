#include "recognizer/DoodleNetwork.h"

#include <algorithm>

#include "recognizer/Gemm.h"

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
                for (int y = 0; y < side; ++y) {
                    const int sy = y + dy;
                    if (sy < 0 || sy >= side) {
                        std::fill(out + y * side, out + (y + 1) * side, 0.0f);
                        continue;
                    }
                    for (int x = 0; x < side; ++x) {
                        const int sx = x + dx;
                        out[y * side + x] = (sx >= 0 && sx < side) ? plane[sy * side + sx] : 0.0f;
                    }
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
    : weights_(std::move(weights)), channels_(channels), side_(side) {}

std::vector<float> DoodleNetwork::Scores(const std::vector<float>& image) const {
    std::vector<float> current = image;
    std::vector<float> next;
    std::vector<float> columns;
    int channels = channels_;
    int side = side_;
    for (const LayerWeights& layer : weights_.layers) {
        const size_t pixels = static_cast<size_t>(side) * side;
        switch (layer.kind) {
            case LayerKind::Conv3x3Relu:
                columns.resize(static_cast<size_t>(channels) * 9 * pixels);
                ImageToColumns(current.data(), channels, side, columns.data());
                next.resize(layer.outputs * pixels);
                GemmBias(layer.weights.data(), columns.data(), layer.bias.data(), next.data(), layer.outputs, pixels,
                         static_cast<size_t>(channels) * 9);
                Relu(next);
                channels = static_cast<int>(layer.outputs);
                break;
            case LayerKind::MaxPool2:
                next.resize(static_cast<size_t>(channels) * (side / 2) * (side / 2));
                MaxPool(current.data(), channels, side, next.data());
                side /= 2;
                break;
            case LayerKind::DenseRelu:
            case LayerKind::Dense:
                next.resize(layer.outputs);
                GemvBias(layer.weights.data(), current.data(), layer.bias.data(), next.data(), layer.outputs,
                         layer.inputs);
                if (layer.kind == LayerKind::DenseRelu) Relu(next);
                break;
        }
        std::swap(current, next);
    }
    return current;
}

}  // namespace recognizer
