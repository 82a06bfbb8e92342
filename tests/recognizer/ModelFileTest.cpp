/*
 * Writes small model files to a temporary directory and checks that they read back intact and that
 * unusable ones are refused with a fitting reason. Before each test the fixture stores a tiny
 * valid model and a matching class list; a test then changes the model or its raw bytes, stores it
 * again and loads it. Reading and writing report through a string, where empty means success,
 * while loading a classifier gives a result that is false on failure and carries the error text.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <cstring>
#include <iterator>
#include <limits>

#include "recognizer/DoodleClassifier.h"
#include "recognizer/InkVector.h"
#include "recognizer/ModelFile.h"

namespace recognizer {
namespace {

namespace fs = std::filesystem;

// A tiny but complete model: 8 x 8 input, one convolution, pooling, 3 classes.
ModelFile TinyModel() {
    ModelFile model;
    model.raster = {8, 1.0, 0.7};
    model.classCount = 3;
    // Two inputs times two outputs times nine kernel cells make 36 weights, running from -0.1 to
    // 0.25 in steps of 0.01, so a misplaced weight shows up as a different value.
    LayerWeights conv{LayerKind::Conv3x3Relu, 2, 2, std::vector<float>(2 * 2 * 9), {0.5f, -0.25f}, {}};
    for (size_t i = 0; i < conv.weights.size(); ++i) conv.weights[i] = 0.01f * static_cast<float>(i) - 0.1f;
    LayerWeights pool{LayerKind::MaxPool2, 2, 2, {}, {}, {}};
    // Pooling halves the 8 x 8 image to 4 x 4 in two channels, so this layer takes 32 inputs and
    // needs 3 x 32 = 96 weights. The sizes must agree or the loader refuses the model. With nearly
    // all weights equal, the rising biases put the third class first.
    LayerWeights dense{LayerKind::Dense, 2 * 4 * 4, 3, std::vector<float>(3 * 32, 0.125f), {1.0f, 2.0f, 3.0f}, {}};
    dense.weights[5] = -3.5f;
    model.networks.push_back({{conv, pool, dense}});
    return model;
}

class ModelFileTest : public testing::Test {
protected:
    void SetUp() override {
        // The test's name is part of the directory name, so tests run at the same time in separate
        // processes do not overwrite each other's files.
        dir_ = fs::temp_directory_path() / ("doodle_model_test_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(dir_);
        // The three names match the model's class count. The stream is a temporary, so the file is
        // flushed and closed at the end of the statement, before anything loads it.
        std::ofstream(Path("classes.txt")) << "cat\ndog\nThe Eiffel Tower\n";
        ASSERT_EQ(TinyModel().Write(Path("model.bin")), "");
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::string Path(const std::string& name) const { return (dir_ / name).string(); }
    std::vector<char> Bytes() const {
        std::ifstream in(Path("model.bin"), std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    // Rewrites the closing FNV-1a checksum so that only the change itself is seen.
    static std::vector<char> Resealed(std::vector<char> bytes) {
        uint32_t hash = 2166136261u;
        // The last four bytes hold the checksum itself and stay out of the sum. The caller must
        // pass at least four bytes, since the result is copied over the last four.
        for (size_t i = 0; i + 4 < bytes.size(); ++i) hash = (hash ^ static_cast<unsigned char>(bytes[i])) * 16777619u;
        std::memcpy(bytes.data() + bytes.size() - 4, &hash, 4);
        return bytes;
    }
    void Store(const std::vector<char>& bytes) const {
        // Truncating matters when the new content is shorter, as no tail of the previous model may
        // remain.
        std::ofstream(Path("model.bin"), std::ios::binary | std::ios::trunc).write(bytes.data(), bytes.size());
    }

    fs::path dir_;
};

TEST_F(ModelFileTest, RoundTripKeepsLayersAndHalfPrecisionWeights) {
    ModelFile read;
    ASSERT_EQ(ModelFile::Read(Path("model.bin"), read), "");
    EXPECT_EQ(read.raster.size, 8);
    EXPECT_EQ(read.classCount, 3u);
    ASSERT_EQ(read.networks.size(), 1u);
    const auto& layers = read.networks[0].layers;
    ASSERT_EQ(layers.size(), 3u);
    EXPECT_EQ(layers[1].kind, LayerKind::MaxPool2);
    const ModelFile original = TinyModel();
    for (size_t i = 0; i < layers[0].weights.size(); ++i)
        EXPECT_NEAR(layers[0].weights[i], original.networks[0].layers[0].weights[i], 1e-3);
    // -3.5 and 3 have exact 16-bit forms, so equality holds here. The convolution weights, such as
    // -0.09, are rounded when stored and get a tolerance instead.
    EXPECT_EQ(layers[2].weights[5], -3.5f);
    EXPECT_EQ(layers[2].bias[2], 3.0f);
}

// Read for inference the weights stay the file's 16-bit floats, bit for bit, and a file written
// from them is the same file.
TEST_F(ModelFileTest, WeightsReadAsHalvesAreTheFilesOwnAndWriteTheSameFile) {
    ModelFile floats, halves;
    ASSERT_EQ(ModelFile::Read(Path("model.bin"), floats), "");
    ASSERT_EQ(ModelFile::Read(Path("model.bin"), halves, ModelFile::Weights::Halves), "");
    // Layers 0 and 2 are the ones with weights; layer 1 is the pooling. The two ways of reading
    // fill different fields and leave the other one empty.
    for (size_t l : {0u, 2u}) {
        const LayerWeights& asFloats = floats.networks[0].layers[l];
        const LayerWeights& asHalves = halves.networks[0].layers[l];
        EXPECT_TRUE(asHalves.weights.empty()) << "layer " << l;
        EXPECT_TRUE(asFloats.halves.empty()) << "layer " << l;
        ASSERT_EQ(asHalves.halves.size(), asFloats.weights.size()) << "layer " << l;
        for (size_t i = 0; i < asHalves.halves.size(); ++i) {
            _Float16 half;
            // Copies the bit pattern. A cast would convert the stored integer as a number instead
            // of reading it as a 16-bit float.
            std::memcpy(&half, &asHalves.halves[i], sizeof half);
            EXPECT_EQ(static_cast<float>(half), asFloats.weights[i]) << "layer " << l << " weight " << i;
        }
        EXPECT_EQ(asHalves.bias, asFloats.bias) << "layer " << l;
    }
    const std::vector<char> original = Bytes();
    // Overwrites the file that was read, so its bytes are taken first. Writing must use the
    // halves, because the float weights of this model are empty.
    ASSERT_EQ(halves.Write(Path("model.bin")), "");
    EXPECT_EQ(Bytes(), original);
}

TEST_F(ModelFileTest, LoadedClassifierAnswersWithClassNames) {
    const ClassifierLoad load = DoodleClassifier::Load(Path("model.bin"), Path("classes.txt"));
    ASSERT_TRUE(load) << load.error;
    const auto names = load.classifier->ClassifyStrokes({{{0, 0}, {1, 1}}}, 10);
    ASSERT_EQ(names.size(), 3u) << "never more names than classes";
    EXPECT_EQ(names[0], "The Eiffel Tower");
    EXPECT_TRUE(load.classifier->Classify({}, 10).empty()) << "no drawing, no names";
}

// With a mirrored pass each drawing of a batch has two images among the batch's.
TEST_F(ModelFileTest, MirroredPassGivesABatchTheProbabilitiesOfEachDrawingAlone) {
    ModelFile model = TinyModel();
    model.mirrorPass = true;
    ASSERT_EQ(model.Write(Path("model.bin")), "");
    const ClassifierLoad load = DoodleClassifier::Load(Path("model.bin"), Path("classes.txt"));
    ASSERT_TRUE(load) << load.error;
    const std::vector<std::vector<double>> vectors{InkVector::FromStrokes({{{0, 0}, {1, 1}}}),
                                                   InkVector::FromStrokes({{{0, 0}, {3, 0}, {3, 1}}}),
                                                   InkVector::FromStrokes({{{0, 1}, {2, 0}}, {{1, 1}, {1, 2}}})};
    const auto together = load.classifier->ProbabilitiesOfBatch(vectors);
    ASSERT_EQ(together.size(), vectors.size());
    for (size_t i = 0; i < vectors.size(); ++i)
        EXPECT_EQ(together[i], load.classifier->Probabilities(vectors[i])) << "drawing " << i;
}

TEST_F(ModelFileTest, DamagedOrMissingFilesAreRefusedWithAReason) {
    const std::vector<char> good = Bytes();
    // The rows reach successive checks. Plain damage stops at the checksum, while resealed files
    // pass it and must be caught by their version or length. The foreign and empty files have no
    // valid checksum either, yet must be reported as not being a model, so that check comes first.
    // Byte 8 carries the version: writing 2 there gives "version 2" in the message.
    const struct {
        const char* what;
        std::vector<char> bytes;
        const char* reason;
    } cases[] = {
        {"a flipped byte", [&] { auto b = good; b[good.size() / 2] ^= 0x40; return b; }(), "damaged"},
        {"a cut-off file", std::vector<char>(good.begin(), good.begin() + good.size() / 2), "damaged"},
        {"another file", std::vector<char>{'P', 'K', 3, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0}, "not a recognizer model"},
        {"an empty file", {}, "not a recognizer model"},
        {"a newer format", [&] { auto b = good; b[8] = 2; return Resealed(b); }(), "unsupported model file version 2"},
        {"an older format", [&] { auto b = good; b[8] = 0; return Resealed(b); }(), "unsupported model file version 0"},
        {"a cut-off file with a fitting checksum",
         [&] {
             auto b = std::vector<char>(good.begin(), good.begin() + good.size() / 2);
             // Resealing replaces the last four bytes of the cut file with a fitting checksum, so
             // only the missing layer data can give it away.
             return Resealed(b);
         }(),
         "truncated"},
        {"bytes after the networks",
         [&] {
             auto b = good;
             // The zeros go in front of the checksum, so they follow the last network but are
             // still covered by the new sum.
             b.insert(b.end() - 4, {0, 0, 0, 0});
             return Resealed(b);
         }(),
         "unexpected bytes"},
    };
    for (const auto& c : cases) {
        Store(c.bytes);
        const ClassifierLoad load = DoodleClassifier::Load(Path("model.bin"), Path("classes.txt"));
        EXPECT_FALSE(load) << c.what;
        // A refusal for the wrong reason also fails, since it would mean the intended check was
        // not reached.
        EXPECT_NE(load.error.find(c.reason), std::string::npos) << c.what << ": " << load.error;
    }
    EXPECT_NE(DoodleClassifier::Load(Path("absent.bin"), Path("classes.txt")).error.find("cannot open"),
              std::string::npos);
}

TEST_F(ModelFileTest, ClassListMustMatchTheModel) {
    std::ofstream(Path("classes.txt"), std::ios::trunc) << "cat\ndog\n";
    const ClassifierLoad load = DoodleClassifier::Load(Path("model.bin"), Path("classes.txt"));
    EXPECT_FALSE(load);
    // The message has to state how many names the list holds, here two against the model's three
    // classes.
    EXPECT_NE(load.error.find("2 names"), std::string::npos) << load.error;
    EXPECT_FALSE(DoodleClassifier::Load(Path("model.bin"), Path("none.txt")));
}

TEST_F(ModelFileTest, LayersThatDoNotFitAreRefused) {
    ModelFile model = TinyModel();
    model.networks[0].layers[2].inputs = 31;
    // The weights shrink to 93 along with the input count, so the layer agrees with itself. The
    // fault lies only between layers: pooling delivers 32 values and this layer takes 31. Writing
    // accepts such a model, and loading is what refuses it.
    model.networks[0].layers[2].weights.resize(3 * 31);
    ASSERT_EQ(model.Write(Path("model.bin")), "");
    const ClassifierLoad load = DoodleClassifier::Load(Path("model.bin"), Path("classes.txt"));
    EXPECT_FALSE(load);
    EXPECT_NE(load.error.find("inconsistent"), std::string::npos) << load.error;
}

// A raster style that leaves the drawing no room in the image (found by fuzzing the model file:
// a huge padding placed the pen billions of pixels away) is refused before anything is painted.
TEST_F(ModelFileTest, RasterStylesThatCannotPaintAreRefused) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Each row spoils one value and leaves the other at the 1.0 or 0.7 that loads normally, so the
    // refusal can be traced to one field. NaN has its own rows because comparisons such as
    // less-than are false for it, and a simple range test could let it through.
    const struct {
        double padding;
        double penRadius;
    } cases[] = {{1e16, 0.7}, {3.5, 0.7}, {-1.0, 0.7}, {nan, 0.7}, {inf, 0.7}, {1.0, 0.0}, {1.0, -0.7},
                 {1.0, nan},  {1.0, 9.0}, {1.0, inf}};
    for (const auto& c : cases) {
        ModelFile model = TinyModel();
        model.raster.padding = c.padding;
        model.raster.penRadius = c.penRadius;
        ASSERT_EQ(model.Write(Path("model.bin")), "");
        const ClassifierLoad load = DoodleClassifier::Load(Path("model.bin"), Path("classes.txt"));
        EXPECT_FALSE(load) << c.padding << " " << c.penRadius;
        EXPECT_NE(load.error.find("implausible raster style"), std::string::npos) << load.error;
    }
}

}  // namespace
}  // namespace recognizer
