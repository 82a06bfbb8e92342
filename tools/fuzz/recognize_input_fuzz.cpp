// Feeds arbitrary bytes to what doodle-atlas-recognize reads. The first byte chooses the input:
// '0' a line of its standard input ({"drawing": ...}), classified with the game's model as the
// tool does; '1' the body of a model file (--model), closed here with its checksum so that the
// reading gets past it, with a class list of as many names as the model asks for (--classes).
// A line is refused with a reason or answered with known class names; a model file is refused
// with a reason or classifies a drawing.
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "app/recognize/DrawingLine.h"
#include "recognizer/DoodleClassifier.h"

namespace {

namespace fs = std::filesystem;

constexpr int kTop = 3;
constexpr std::uint32_t kMostClassesWritten = 1024;

void Require(bool condition) {
    if (!condition) __builtin_trap();
}

const recognizer::DoodleClassifier& GameClassifier() {
    static const recognizer::ClassifierLoad load = recognizer::DoodleClassifier::Load(
        DOODLE_SOURCE_DATA_DIR "/recognizer/doodle_model.bin", DOODLE_SOURCE_DATA_DIR "/recognizer/classes.txt");
    Require(static_cast<bool>(load));
    return *load.classifier;
}

// The model file's folder, removed after each input: libFuzzer ends without running exit
// handlers, so nothing may be left to clean up at the end.
fs::path Folder() { return fs::temp_directory_path() / ("doodle-recognize-fuzz-" + std::to_string(::getpid())); }

void RequireKnownNames(const std::vector<std::string>& names, const recognizer::DoodleClassifier& classifier) {
    Require(names.size() <= static_cast<size_t>(kTop));
    const auto& classes = classifier.Classes();
    for (const std::string& name : names) Require(std::find(classes.begin(), classes.end(), name) != classes.end());
}

void Line(std::string_view bytes) {
    recognizer::InkStrokes strokes;
    if (!DrawingLine::Parse(std::string(bytes), strokes).empty()) return;
    const recognizer::DoodleClassifier& classifier = GameClassifier();
    RequireKnownNames(classifier.ClassifyStrokes(strokes, kTop), classifier);
}

// FNV-1a over everything before it, as the trainer closes a model file.
std::uint32_t Checksum(std::string_view bytes) {
    std::uint32_t hash = 2166136261u;
    for (const char byte : bytes) hash = (hash ^ static_cast<unsigned char>(byte)) * 16777619u;
    return hash;
}

// The class count follows the magic, the version, the raster size, padding and pen radius.
std::uint32_t ClassCount(std::string_view body) {
    constexpr size_t kAt = 8 + 4 * 4;
    std::uint32_t count = 0;
    if (body.size() >= kAt + 4) std::memcpy(&count, body.data() + kAt, 4);
    return count;
}

void Model(std::string_view body) {
    fs::create_directories(Folder());
    const fs::path model = Folder() / "model.bin";
    const fs::path classes = Folder() / "classes.txt";
    const std::uint32_t checksum = Checksum(body);
    std::ofstream(model, std::ios::binary | std::ios::trunc)
        .write(body.data(), static_cast<std::streamsize>(body.size()))
        .write(reinterpret_cast<const char*>(&checksum), sizeof checksum);
    {
        std::ofstream list(classes, std::ios::trunc);
        const std::uint32_t count = ClassCount(body);
        for (std::uint32_t i = 0; i < (count <= kMostClassesWritten ? count : 1); ++i) list << "class" << i << '\n';
    }
    const recognizer::ClassifierLoad load = recognizer::DoodleClassifier::Load(model.string(), classes.string());
    std::error_code ignored;
    fs::remove_all(Folder(), ignored);
    if (!load) {
        Require(!load.error.empty());
        return;
    }
    const recognizer::InkStrokes drawing = {{{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, {{2, 2}, {8, 8}}, {{5, 5}}};
    RequireKnownNames(load.classifier->ClassifyStrokes(drawing, kTop), *load.classifier);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    if (static_cast<uint8_t>(data[0] - '0') % 2 == 0) Line(bytes);
    else Model(bytes);
    return 0;
}
