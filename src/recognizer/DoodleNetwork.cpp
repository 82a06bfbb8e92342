/*
 * Runs a convolutional network on the CPU and returns raw class scores for a batch of images.
 * Validate checks that the layer shapes chain together, and the running code relies on that
 * without checking again. Scores borrows a workspace, takes the images one at a time through the
 * convolution and pooling layers with Features, gathers the results in one block and runs the
 * dense layers over the whole batch. After each layer the input and output buffers are swapped, so
 * one layer's output is the next one's input.
 */
#include "recognizer/DoodleNetwork.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "recognizer/Gemm.h"
#include "recognizer/HalfFloat.h"
#include "recognizer/NetworkWorkspace.h"

namespace recognizer {
namespace {

// Four floats in the GCC and Clang vector extension. CopyRow loads and stores it through memcpy,
// so the row pointers need no 16-byte alignment.
typedef float Floats4 __attribute__((vector_size(16)));

// `side` floats, copied four at a time in registers when the side is known here; a library
// call per row would cost more than the copy of a short row.
template <int Side>
[[gnu::always_inline]] inline void CopyRow(const float* from, float* to, int side) {
    // Side 0 stands for a side known only at run time; it and sides that are not a multiple of
    // four take the general copy.
    if constexpr (Side > 0 && Side % 4 == 0) {
        for (int i = 0; i < Side; i += 4) {
            Floats4 v;
            std::memcpy(&v, from + i, sizeof v);
            std::memcpy(to + i, &v, sizeof v);
        }
    } else {
        std::copy(from, from + side, to);
    }
}

// Columns of a 3x3, padding-1 convolution: row (c, dy, dx), column (y, x). Each plane is
// first framed by a border of zeros, so that every row of a column is one copy of `side`
// floats; for the network's sides that copy is a fixed size the compiler keeps in registers.
template <int Side>
void ImageToColumnsOf(const float* image, int channels, int runtimeSide, float* framed, float* columns) {
    const int side = Side > 0 ? Side : runtimeSide;
    const int width = side + 2;
    const size_t pixels = static_cast<size_t>(side) * side;
    // The top and bottom border rows stay zero for all channels, so they are cleared once; the
    // channel loop rewrites only the rows between them.
    std::fill(framed, framed + width, 0.0f);
    std::fill(framed + (side + 1) * width, framed + width * width, 0.0f);
    for (int c = 0; c < channels; ++c) {
        const float* plane = image + c * pixels;
        for (int y = 0; y < side; ++y) {
            float* row = framed + (y + 1) * width;
            row[0] = 0.0f;
            CopyRow<Side>(plane + y * side, row + 1, side);
            row[side + 1] = 0.0f;
        }
        for (int dy = 0; dy < 3; ++dy)
            for (int dx = 0; dx < 3; ++dx) {
                // Kernel cell (dy, dx) reads the framed plane shifted by that offset: (1, 1) is
                // the image itself, and (0, 0) the neighbour up and to the left, zero at the edge.
                // Rows follow channel, dy, dx, so channel 2 with cell (1, 0) is row 21, and the
                // layer's weights must use the same order.
                for (int y = 0; y < side; ++y) CopyRow<Side>(framed + (y + dy) * width + dx, columns + y * side, side);
                columns += pixels;
            }
    }
}

void ImageToColumns(const float* image, int channels, int side, float* framed, float* columns) {
    // These cases differ in speed only; any other side gives the same columns through the general
    // version.
    switch (side) {
        case 32: return ImageToColumnsOf<32>(image, channels, side, framed, columns);
        case 16: return ImageToColumnsOf<16>(image, channels, side, framed, columns);
        case 8: return ImageToColumnsOf<8>(image, channels, side, framed, columns);
        default: return ImageToColumnsOf<0>(image, channels, side, framed, columns);
    }
}

void MaxPool(const float* in, int channels, int side, float* out) {
    // An odd side loses its last row and column: side 5 gives 2 and reads rows 0 to 3.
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

void Relu(float* values, size_t count) {
    for (size_t i = 0; i < count; ++i) values[i] = std::max(values[i], 0.0f);
}

}  // namespace

std::string DoodleNetwork::Validate(const NetworkWeights& weights, int channels, int side, uint32_t classes) {
    size_t features = static_cast<size_t>(channels);
    // Until flat is set, features counts channels; afterwards it counts single values. Convolution
    // and pooling are refused once it is set, which is why Scores may treat everything from the
    // first dense layer on as dense.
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
                // The first dense layer takes all planes as one vector: 64 channels at side 4
                // become 1024 inputs.
                if (!flat) features *= static_cast<size_t>(side) * side, flat = true;
                if (layer.inputs != features) return "dense layer does not fit its input";
                features = layer.outputs;
                break;
        }
    }
    // The last layer must be a plain Dense, without the clamp at zero, so that scores can be
    // negative.
    if (weights.layers.empty() || weights.layers.back().kind != LayerKind::Dense || features != classes)
        return "network does not end in one score per class";
    return {};
}

DoodleNetwork::DoodleNetwork(NetworkWeights weights, int channels, int side)
    : weights_(std::move(weights)), channels_(channels), side_(side) {
    // A network built in memory comes with float weights: kept as halves like a file's.
    for (LayerWeights& layer : weights_.layers) {
        // A layer without float weights is taken to hold its halves already.
        if (layer.weights.empty()) continue;
        layer.halves.resize(layer.weights.size());
        FloatsToHalves(layer.weights.data(), layer.halves.data(), layer.weights.size());
        // Swapping with an empty vector releases the float storage, which clear() would keep.
        std::vector<float>().swap(layer.weights);
    }
}

void DoodleNetwork::Convolve(const LayerWeights& layer, int channels, int side, const float* in, float* out,
                             NetworkWorkspace& work) {
    const size_t pixels = static_cast<size_t>(side) * side;
    // Each output pixel depends on nine values per input channel, so the convolution becomes one
    // matrix product of the weights (outputs by depth) and the columns (depth by pixels). For 32
    // channels at side 16 the columns are 288 by 256.
    const size_t depth = static_cast<size_t>(channels) * 9;
    float* framed = NetworkWorkspace::Room(work.framed, static_cast<size_t>(side + 2) * (side + 2));
    ImageToColumns(in, channels, side, framed, NetworkWorkspace::Room(work.columns, depth * pixels));
    GemmBias(layer.halves.data(), work.columns.data(), layer.bias.data(), out, layer.outputs, pixels, depth,
             work.panels);
    Relu(out, layer.outputs * pixels);
}

// Images lie one after another, layer.inputs values apart in `in` and layer.outputs apart in
// `out`. The two must be different buffers, since inputs are still read while outputs are written.
void DoodleNetwork::Dense(const LayerWeights& layer, size_t images, const float* in, float* out) {
    size_t i = 0;
    // Two images share one pass over the weights, the layer's main cost.
    for (; i + 1 < images; i += 2)
        GemvHalfBias2(layer.halves.data(), in + i * layer.inputs, in + (i + 1) * layer.inputs, layer.bias.data(),
                      out + i * layer.outputs, out + (i + 1) * layer.outputs, layer.outputs, layer.inputs);
    // An odd count leaves one image for the single version: five images run as two pairs and this
    // one.
    for (; i < images; ++i)
        GemvHalfBias(layer.halves.data(), in + i * layer.inputs, layer.bias.data(), out + i * layer.outputs,
                     layer.outputs, layer.inputs);
    if (layer.kind == LayerKind::DenseRelu) Relu(out, images * layer.outputs);
}

// Leaves the result in work.reading and returns its length. `layers` must end before the first
// dense layer, because whatever is not a convolution is run as pooling here.
size_t DoodleNetwork::Features(const std::vector<float>& image, size_t layers, NetworkWorkspace& work) const {
    int channels = channels_;
    int side = side_;
    std::copy(image.begin(), image.end(), NetworkWorkspace::Room(work.reading, image.size()));
    for (size_t index = 0; index < layers; ++index) {
        const LayerWeights& layer = weights_.layers[index];
        if (layer.kind == LayerKind::Conv3x3Relu) {
            Convolve(layer, channels, side, work.reading.data(),
                     NetworkWorkspace::Room(work.writing, layer.outputs * static_cast<size_t>(side) * side), work);
            channels = static_cast<int>(layer.outputs);
        } else {
            MaxPool(work.reading.data(), channels, side,
                    NetworkWorkspace::Room(work.writing, static_cast<size_t>(channels) * (side / 2) * (side / 2)));
            side /= 2;
        }
        // The newest output is thus in reading at the top of each round and after the loop; with
        // no layers at all it is the copied image.
        work.reading.swap(work.writing);
    }
    // An image of side 32 after two poolings, with 64 channels, gives 64 * 8 * 8 = 4096 values.
    return static_cast<size_t>(channels) * side * side;
}

std::vector<std::vector<float>> DoodleNetwork::Scores(std::vector<std::vector<float>> images) const {
    // The lease has to outlive each use of work, so it is held until the scores have been copied
    // out.
    const NetworkWorkspace::Lease lease = NetworkWorkspace::Borrow();
    NetworkWorkspace& work = *lease;
    const size_t count = images.size();
    // The convolutions run image by image, so that their columns stay in the core's cache; the
    // dense layers then take the images' features together.
    const auto dense = std::find_if(weights_.layers.begin(), weights_.layers.end(), [](const LayerWeights& layer) {
        return layer.kind == LayerKind::DenseRelu || layer.kind == LayerKind::Dense;
    });
    // The number of layers that Features runs for each image; the rest are run for the batch.
    const size_t before = static_cast<size_t>(dense - weights_.layers.begin());
    size_t features = 0;
    for (size_t i = 0; i < count; ++i) {
        features = Features(images[i], before, work);
        // Image i starts at i * features. Room is asked for the whole batch from the first image
        // on, so the requested size stays the same while the block fills.
        std::copy_n(work.reading.data(), features, NetworkWorkspace::Room(work.features, count * features) + i * features);
    }
    for (auto layer = dense; layer != weights_.layers.end(); ++layer) {
        Dense(*layer, count, work.features.data(), NetworkWorkspace::Room(work.writing, count * layer->outputs));
        work.features.swap(work.writing);
        features = layer->outputs;
    }
    // The image vectors, taken by value, are reused for the scores, so the result keeps the order
    // of the input and does not point into the workspace.
    for (size_t i = 0; i < count; ++i)
        images[i].assign(work.features.begin() + static_cast<std::ptrdiff_t>(i * features),
                         work.features.begin() + static_cast<std::ptrdiff_t>((i + 1) * features));
    return images;
}

}  // namespace recognizer
