#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "recognizer/InkRasterizer.h"

namespace recognizer {

enum class LayerKind : uint32_t {
    Conv3x3Relu = 1,  // 3x3 convolution, padding 1, then ReLU
    MaxPool2 = 2,     // 2x2 max pooling, stride 2
    DenseRelu = 3,    // fully connected, then ReLU
    Dense = 4,        // fully connected, the class scores
};

struct LayerWeights {
    LayerKind kind = LayerKind::MaxPool2;
    uint32_t inputs = 0;   // input channels (conv) or features (dense)
    uint32_t outputs = 0;  // output channels or features
    std::vector<float> weights;  // conv: out x in x 3 x 3; dense: out x in
    std::vector<float> bias;     // out
    std::vector<uint16_t> halves;  // the weights as the file's 16-bit floats, when read for inference
};

struct NetworkWeights {
    std::vector<LayerWeights> layers;
};

// The recognizer's model file: a small binary of our own. Header "DOODLREC",
// format version, raster style, class count, whether a mirrored pass is
// averaged in, then one or more networks whose scores are averaged; weights
// are stored as 16-bit floats; a checksum closes the file so that a damaged
// file is refused instead of giving nonsense.
struct ModelFile {
    static constexpr uint32_t kVersion = 1;

    RasterStyle raster;
    uint32_t classCount = 0;
    bool mirrorPass = false;
    std::vector<NetworkWeights> networks;

    // How Read gives the weights: widened to `weights` (training, tools), or as the file's
    // 16-bit floats in `halves`, which inference works on, without a copy in floats.
    enum class Weights { Floats, Halves };

    // Empty string on success, else the reason the file cannot be used.
    static std::string Read(const std::string& path, ModelFile& out, Weights as = Weights::Floats);
    std::string Write(const std::string& path) const;
};

}  // namespace recognizer
