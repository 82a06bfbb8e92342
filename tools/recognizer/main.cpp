// doodle-atlas-train: trains, measures and pins down the doodle recognizer.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include <CLI/CLI.hpp>
#include <nlohmann/json.hpp>

#include "DoodleDataset.h"
#include "Evaluator.h"
#include "FixtureDrawings.h"
#include "Trainer.h"
#include "recognizer/DoodleClassifier.h"
#include "recognizer/InkVector.h"

namespace {

// Returns the exit code for failure, so that callers can report and leave in one statement.
int Fail(const std::string& message) {
    std::fprintf(stderr, "doodle-atlas-train: %s\n", message.c_str());
    return 1;
}

// Replaces the text between two marker lines of a document.
bool ReplaceBetween(const std::string& path, const std::string& begin, const std::string& end,
                    const std::string& content) {
    // The whole document is read into memory first, because opening it for writing truncates it. A
    // file that can't be read gives an empty text, in which the markers are not found, and nothing
    // is written.
    std::ifstream in(path);
    std::stringstream buffer;
    buffer << in.rdbuf();
    std::string text = buffer.str();
    const size_t from = text.find(begin);
    const size_t to = text.find(end);
    if (from == std::string::npos || to == std::string::npos || to < from) return false;
    // The markers themselves stay and the old content between them goes, along with its line
    // breaks, so repeated runs replace the section and don't pile up.
    text.replace(from + begin.size(), to - from - begin.size(), "\n" + content + "\n");
    std::ofstream(path, std::ios::trunc) << text;
    return true;
}

// Divides a network's class scores by `temperature` (its last layer's weights and bias): a
// calibration of how sure the answers are that keeps their order.
void Soften(recognizer::NetworkWeights& network, float temperature) {
    // Dividing by 1 would change nothing, and back() needs at least one layer.
    if (network.layers.empty() || temperature == 1) return;
    // The scores are linear in weights and bias, so both must be divided by the same number;
    // scaling one alone could change the order. Scores 2 and 0 at temperature 2 become 1 and 0,
    // which takes the first one's softmax share from about 0.88 to 0.73.
    recognizer::LayerWeights& scores = network.layers.back();
    for (float& w : scores.weights) w /= temperature;
    for (float& b : scores.bias) b /= temperature;
}

// Writes one JSON object per line and drawing, with the strokes, the best ten class names and
// their probabilities, and echoes the names on stdout.
int WriteFixtures(const recognizer::DoodleClassifier& classifier, const std::string& path) {
    std::ofstream out(path, std::ios::trunc);
    for (const auto& [name, canvas] : trainer::FixtureDrawings::All()) {
        nlohmann::json drawing = nlohmann::json::array();
        recognizer::InkStrokes world;
        for (const auto& stroke : canvas) {
            nlohmann::json xs = nlohmann::json::array(), ys = nlohmann::json::array();
            recognizer::InkStroke points;
            // The recorded and the classified points are rounded alike, so the stored drawing is
            // the one that gave the stored answers. The canvas has y down and the world y up,
            // hence the minus: a sun ray starting at 377.78, 377.78 is stored as 378, 378 and
            // classified at 378, -378.
            for (const auto& p : stroke) {
                xs.push_back(std::lround(p.x));
                ys.push_back(std::lround(p.y));
                points.push_back({static_cast<double>(std::lround(p.x)), -static_cast<double>(std::lround(p.y))});
            }
            // A stroke is stored as a pair of arrays, the x values and then the y values, of equal
            // length.
            drawing.push_back({xs, ys});
            world.push_back(points);
        }
        const auto probabilities = classifier.Probabilities(recognizer::InkVector::FromStrokes(world));
        const auto guesses = classifier.TopNames(probabilities, 10);
        nlohmann::json chances = nlohmann::json::array();
        for (const auto& guess : guesses) {
            // TopNames gives names without their probabilities, so each name is looked up again;
            // its position in Classes() is its index in probabilities.
            const size_t at = std::find(classifier.Classes().begin(), classifier.Classes().end(), guess) -
                              classifier.Classes().begin();
            // Six decimals are kept, so a comparison with these values has to allow for the
            // rounding.
            chances.push_back(std::round(probabilities[at] * 1e6) / 1e6);
        }
        // ordered_json keeps the keys as inserted, where plain json would sort them by name.
        nlohmann::ordered_json line;
        line["name"] = name;
        line["drawing"] = drawing;
        line["guesses"] = guesses;
        line["probabilities"] = chances;
        out << line.dump() << '\n';
        std::printf("%-8s %s\n", name.c_str(), nlohmann::json(guesses).dump().c_str());
    }
    // A failed open or write leaves the stream in a failed state, which is tested once here after
    // the loop.
    return out ? 0 : Fail("cannot write " + path);
}

}  // namespace

// The merge and fixtures commands finish before the doodles are loaded, so they work without the
// data folder. train and evaluate share the loaded dataset; train returns from its own block, and
// what follows is evaluate. The zero passed to setenv leaves a value set by the user in place.
int main(int argc, char** argv) {
    // Idle OpenMP workers sleep instead of spinning: on a machine shared with
    // builds, spinning workers hold cores that the others need and an epoch
    // took several times longer. Set before libtorch starts its threads.
    setenv("OMP_WAIT_POLICY", "PASSIVE", 0);
    CLI::App app{"Trains, measures and pins down the Doodle Atlas doodle recognizer"};
    // Exactly one command per call; the code at the end relies on it, as it runs evaluate without
    // asking.
    app.require_subcommand(1);
    std::string dataDir = "../shared/doodles";
    std::string modelPath = "data/recognizer/doodle_model.bin";
    std::string classesPath = "data/recognizer/classes.txt";
    int validationPerClass = 20;
    uint64_t splitSeed = 1;
    int threads = 8;
    // These options belong to the program and not to a command, so they go before its name, as in
    // "--threads 4 train".
    app.add_option("--data", dataDir, "folder of <word>.ndjson doodles");
    app.add_option("--model", modelPath, "model file");
    app.add_option("--classes", classesPath, "class list");
    app.add_option("--validation-per-class", validationPerClass, "drawings per class held out");
    app.add_option("--split-seed", splitSeed, "seed of the validation split");
    app.add_option("--threads", threads, "worker threads");

    // The flags write straight into this struct, so an omitted one keeps the default from
    // TrainingOptions.
    trainer::TrainingOptions options;
    auto* train = app.add_subcommand("train", "train and write the model file and class list");
    train->add_option("--layout", options.layout, "network layers, e.g. c32,p,c64,p,c128,c128,p,f512");
    train->add_option("--epochs", options.epochs);
    train->add_option("--minutes", options.minutes,
                      "wall time the schedule spans (warm-up, cosine decay to zero); --epochs becomes a cap");
    train->add_option("--batch", options.batch);
    train->add_option("--lr", options.learningRate, "peak learning rate");
    train->add_option("--networks", options.networks, "networks averaged in the model");
    train->add_option("--seed", options.seed);
    train->add_option("--side", options.raster.size, "raster side in pixels");
    train->add_option("--checkpoint", options.checkpointPath, "model file rewritten at every progress report");
    train->add_option("--start-from", options.startFrom, "model file of the same layout to train further");

    std::string reportPath = "docs/recognizer.md";
    auto* evaluate = app.add_subcommand("evaluate", "measure the model file on the validation split");
    evaluate->add_option("--report", reportPath, "document whose generated report section is replaced");

    std::string fixturesPath = "data/recognizer/fixtures.jsonl";
    auto* fixtures = app.add_subcommand("fixtures", "record the model's answers to the test drawings");
    fixtures->add_option("--out", fixturesPath);

    std::vector<std::string> parts;
    auto* merge = app.add_subcommand("merge", "average the networks of several model files into --model");
    merge->add_option("parts", parts, "model files")->required();
    bool mirror = true;
    merge->add_option("--mirror", mirror, "average in a mirrored pass (costs a second pass per network)");
    float temperature = 1;
    merge->add_option("--temperature", temperature,
                      "divide every network's class scores by this: above 1 the answers are less sure, "
                      "their order stays")
        ->check(CLI::Range(0.25f, 4.0f));

    CLI11_PARSE(app, argc, argv);

    // The first part supplies everything but the later networks, so the parts have to share raster
    // and class count. Files with one and two networks make a model of three.
    if (*merge) {
        recognizer::ModelFile merged;
        for (const auto& part : parts) {
            recognizer::ModelFile model;
            if (std::string error = recognizer::ModelFile::Read(part, model); !error.empty()) return Fail(error);
            if (merged.networks.empty()) merged = model;
            else merged.networks.insert(merged.networks.end(), model.networks.begin(), model.networks.end());
        }
        // The flag overrides what the part files say, also when it is left at its default of true.
        merged.mirrorPass = mirror;
        for (auto& network : merged.networks) Soften(network, temperature);
        if (std::string error = merged.Write(modelPath); !error.empty()) return Fail(error);
        std::printf("wrote %s with %zu networks\n", modelPath.c_str(), merged.networks.size());
        return 0;
    }
    if (*fixtures) {
        const auto load = recognizer::DoodleClassifier::Load(modelPath, classesPath);
        if (!load) return Fail(load.error);
        return WriteFixtures(*load.classifier, fixturesPath);
    }

    // evaluate needs the same validation count and split seed as the training run; with others,
    // drawings the network was trained on could land in the validation split.
    const auto data = trainer::DoodleDataset::Load(dataDir, validationPerClass, splitSeed);
    std::printf("%zu classes, %zu training and %zu validation drawings\n", data.classes.size(), data.training.size(),
                data.validation.size());
    std::fflush(stdout);
    if (*train) {
        // --threads is bound to the program's own variable, so it has to be copied into the
        // options before the trainer takes them.
        options.threads = threads;
        trainer::Trainer trainer(data, options);
        recognizer::ModelFile model;
        // ContinueFrom throws when the start file can't be used; caught here, it becomes an
        // ordinary error message and exit code.
        try {
            model = trainer.Train();
        } catch (const std::exception& e) {
            return Fail(e.what());
        }
        // The model goes first: if it can't be written, the existing class list stays as it was.
        // The list keeps the order of data.classes, one name per line.
        if (const std::string error = model.Write(modelPath); !error.empty()) return Fail(error);
        std::ofstream classes(classesPath, std::ios::trunc);
        for (const auto& name : data.classes) classes << name << '\n';
        std::printf("wrote %s and %s\n", modelPath.c_str(), classesPath.c_str());
        return 0;
    }
    const auto started = std::chrono::steady_clock::now();
    // Timed on its own, so the figure covers loading the model and class list but not the doodles.
    const auto load = recognizer::DoodleClassifier::Load(modelPath, classesPath);
    const double loadMs = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    if (!load) return Fail(load.error);
    // Network outputs and labels are matched by class index, so measuring makes sense only when
    // both sides have the same list.
    if (load.classifier->Classes() != data.classes) return Fail("class list differs from the doodles' classes");
    trainer::Evaluator evaluator(data, *load.classifier, threads);
    std::string report = evaluator.Run();
    char loadLine[96];
    std::snprintf(loadLine, sizeof loadLine, "\nModel load: %.1f ms.\n", loadMs);
    report += loadLine;
    // Printed before the document is touched, so the figures are still seen when its markers are
    // missing.
    std::printf("%s", report.c_str());
    if (!ReplaceBetween(reportPath, "<!-- report: generated by doodle-atlas-train evaluate -->", "<!-- end of report -->",
                        report))
        return Fail("no report markers in " + reportPath);
    return 0;
}
