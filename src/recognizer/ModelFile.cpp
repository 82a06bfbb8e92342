/*
 * Converts a recognizer model between its in-memory form and one binary file. Write gathers the
 * whole image in memory first, so that the closing checksum can cover every byte before it. Read
 * loads the file whole, checks magic and checksum before it parses anything, then walks the fields
 * with Reader. Both sides must keep the same field order, and numbers are copied in the machine's
 * own byte order.
 */
#include "recognizer/ModelFile.h"

#include <algorithm>
#include <cstring>
#include <fstream>

#include "recognizer/HalfFloat.h"

namespace recognizer {
namespace {

// Eight characters with no terminating zero, so sizeof gives exactly the bytes written and
// compared.
constexpr char kMagic[8] = {'D', 'O', 'O', 'D', 'L', 'R', 'E', 'C'};
constexpr uint32_t kMaxLayers = 64;
constexpr uint32_t kMaxWidth = 1u << 16;

// The unsigned product wraps modulo 2^32, which the hash relies on. Any change here makes existing
// files fail their check.
uint32_t Checksum(const unsigned char* data, size_t size) {
    uint32_t hash = 2166136261u;  // FNV-1a
    for (size_t i = 0; i < size; ++i) hash = (hash ^ data[i]) * 16777619u;
    return hash;
}

class Writer {
public:
    void U32(uint32_t v) { Bytes(&v, 4); }
    void F32(float v) { Bytes(&v, 4); }
    void Halves(const std::vector<float>& values) {
        for (float v : values) {
            const uint16_t h = ToHalf(v);
            Bytes(&h, 2);
        }
    }
    void Bytes(const void* p, size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        data.insert(data.end(), b, b + n);
    }
    std::vector<unsigned char> data;
};

// Bounded cursor over bytes it does not own, so the buffer must outlive it. at_ never passes
// size_, which keeps size_ - at_ from wrapping; a refused read leaves at_ where it was.
class Reader {
public:
    Reader(const unsigned char* data, size_t size) : data_(data), size_(size) {}
    bool U32(uint32_t& v) { return Bytes(&v, 4); }
    bool F32(float& v) { return Bytes(&v, 4); }
    bool Halves(std::vector<float>& values, size_t count) {
        // Halving the remainder instead of doubling count avoids overflow: 7 bytes left admit 3
        // values. Testing before the resize keeps a false count from allocating memory the file
        // could not fill.
        if (count > (size_ - at_) / 2) return false;
        values.resize(count);
        HalvesToFloats(data_ + at_, values.data(), count);
        at_ += 2 * count;
        return true;
    }
    bool Halves(std::vector<uint16_t>& values, size_t count) {
        if (count > (size_ - at_) / 2) return false;
        values.resize(count);
        return Bytes(values.data(), 2 * count);
    }
    bool Bytes(void* p, size_t n) {
        if (n > size_ - at_) return false;
        std::memcpy(p, data_ + at_, n);
        at_ += n;
        return true;
    }
    bool AtEnd() const { return at_ == size_; }

private:
    const unsigned char* data_;
    size_t size_;
    size_t at_ = 0;
};

// A convolution has nine weights per input and output pair: 3 inputs and 16 outputs give 3 * 9 *
// 16 = 432, a dense layer of that size 48.
size_t WeightCount(const LayerWeights& layer) {
    const size_t perOutput = layer.kind == LayerKind::Conv3x3Relu ? layer.inputs * 9u : layer.inputs;
    return perOutput * layer.outputs;
}

bool HasWeights(LayerKind kind) { return kind != LayerKind::MaxPool2; }

// Returns an empty string on success. The range test on kind comes before the cast, so a new
// LayerKind has to widen it too.
std::string ReadLayer(Reader& in, LayerWeights& layer, ModelFile::Weights as) {
    uint32_t kind;
    if (!in.U32(kind) || !in.U32(layer.inputs) || !in.U32(layer.outputs)) return "truncated layer header";
    if (kind < 1 || kind > 4) return "unknown layer kind " + std::to_string(kind);
    layer.kind = static_cast<LayerKind>(kind);
    // A pooling layer is its three header numbers alone; its sizes are not checked.
    if (!HasWeights(layer.kind)) return {};
    if (layer.inputs == 0 || layer.outputs == 0 || layer.inputs > kMaxWidth || layer.outputs > kMaxWidth)
        return "implausible layer size";
    // Fills just one of halves and weights, and Write tells by the empty one which to store. The
    // bias is widened to floats either way.
    const bool read = as == ModelFile::Weights::Halves ? in.Halves(layer.halves, WeightCount(layer))
                                                       : in.Halves(layer.weights, WeightCount(layer));
    if (!read || !in.Halves(layer.bias, layer.outputs)) return "truncated weights";
    return {};
}

}  // namespace

std::string ModelFile::Write(const std::string& path) const {
    Writer out;
    out.Bytes(kMagic, sizeof kMagic);
    out.U32(kVersion);
    out.U32(static_cast<uint32_t>(raster.size));
    out.F32(static_cast<float>(raster.padding));
    out.F32(static_cast<float>(raster.penRadius));
    out.U32(classCount);
    out.U32(mirrorPass ? 1u : 0u);
    out.U32(static_cast<uint32_t>(networks.size()));
    for (const NetworkWeights& network : networks) {
        out.U32(static_cast<uint32_t>(network.layers.size()));
        for (const LayerWeights& layer : network.layers) {
            out.U32(static_cast<uint32_t>(layer.kind));
            out.U32(layer.inputs);
            out.U32(layer.outputs);
            if (!HasWeights(layer.kind)) continue;
            // A model read as halves goes back out with its 16-bit values untouched; floats are
            // rounded to 16 bits first.
            if (layer.weights.empty()) out.Bytes(layer.halves.data(), 2 * layer.halves.size());
            else out.Halves(layer.weights);
            out.Halves(layer.bias);
        }
    }
    // The argument is computed before U32 appends it, so the checksum does not cover itself.
    out.U32(Checksum(out.data.data(), out.data.size()));
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(out.data.data()), static_cast<std::streamsize>(out.data.size()));
    return file ? std::string() : "cannot write " + path;
}

// Parsing fills out as it goes, so after an error it may hold a partial model and must not be
// used.
std::string ModelFile::Read(const std::string& path, ModelFile& out, Weights as) {
    // Opening at the end makes tellg report the file's size; a failed tellg gives -1, which max
    // turns into 0.
    std::ifstream file(path, std::ios::binary | std::ios::ate);
    if (!file) return "cannot open model file " + path;
    // One read of the whole file: the weights are converted straight from it.
    std::vector<unsigned char> data(static_cast<size_t>(std::max<std::streamoff>(file.tellg(), 0)));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(data.data()), static_cast<std::streamsize>(data.size())))
        return "cannot read model file " + path;
    // Requires 8 + 4 = 12 bytes, which also keeps the size subtractions below from wrapping.
    if (data.size() < sizeof kMagic + 4 || std::memcmp(data.data(), kMagic, sizeof kMagic) != 0)
        return "not a recognizer model file: " + path;
    uint32_t stored;
    std::memcpy(&stored, data.data() + data.size() - 4, 4);
    if (stored != Checksum(data.data(), data.size() - 4)) return "model file is damaged (checksum mismatch): " + path;
    // Spans only what lies between magic and checksum, so AtEnd means the networks ran exactly up
    // to the checksum.
    Reader in(data.data() + sizeof kMagic, data.size() - sizeof kMagic - 4);
    uint32_t version, size, mirror, networkCount;
    float padding, penRadius;
    if (!in.U32(version)) return "truncated model file";
    if (version != kVersion)
        return "unsupported model file version " + std::to_string(version) + " (this game reads version " +
               std::to_string(kVersion) + "): " + path;
    if (!in.U32(size) || !in.F32(padding) || !in.F32(penRadius) || !in.U32(out.classCount) || !in.U32(mirror) ||
        !in.U32(networkCount))
        return "truncated model header";
    if (size < 4 || size > 256 || networkCount == 0 || networkCount > 16 || out.classCount == 0)
        return "implausible model header";
    // The pen paints inside the image: a border or pen that leaves no room would place the
    // drawing outside it.
    if (!(padding >= 0.0f && 2.0f * padding < static_cast<float>(size) - 1.0f) ||
        !(penRadius > 0.0f && penRadius <= static_cast<float>(size)))
        return "implausible raster style (padding " + std::to_string(padding) + ", pen radius " +
               std::to_string(penRadius) + ")";
    out.raster = {static_cast<int>(size), padding, penRadius};
    out.mirrorPass = mirror != 0;
    // Replaces whatever networks out held before, so no layer of an earlier read survives.
    out.networks.assign(networkCount, {});
    for (NetworkWeights& network : out.networks) {
        uint32_t layerCount;
        if (!in.U32(layerCount) || layerCount == 0 || layerCount > kMaxLayers) return "bad layer count";
        network.layers.resize(layerCount);
        for (LayerWeights& layer : network.layers)
            if (std::string error = ReadLayer(in, layer, as); !error.empty()) return error;
    }
    if (!in.AtEnd()) return "unexpected bytes after the networks";
    return {};
}

}  // namespace recognizer
