#pragma once

#include <gtest/gtest.h>
#include <httplib.h>
#include <spdlog/spdlog.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <random>
#include <string>
#include <vector>

#include "recognizer/DoodleClassifier.h"
#include "recognizer/ModelFile.h"
#include "server/ServiceConfig.h"
#include "server/ServiceHost.h"

namespace server::testing {

// A folder under the system's temporary directory, removed afterwards.
class TempFolder {
public:
    TempFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "doodle-services-XXXXXX").string();
        path_ = mkdtemp(pattern.data());
    }
    ~TempFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    std::string File(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

// A small untrained classifier with seeded weights, written as real model
// files: it ranks every drawing differently enough to tell drawings apart,
// which is all the service's tests need from it.
class FixtureModel {
public:
    static constexpr int kClasses = 24;

    FixtureModel() {
        recognizer::ModelFile model;
        model.classCount = kClasses;
        const uint32_t side = static_cast<uint32_t>(model.raster.size) / 4;
        recognizer::NetworkWeights network;
        network.layers.push_back({recognizer::LayerKind::MaxPool2, 0, 0, {}, {}, {}});
        network.layers.push_back({recognizer::LayerKind::MaxPool2, 0, 0, {}, {}, {}});
        const uint32_t features = 2 * side * side;
        std::mt19937 random(7);
        std::normal_distribution<float> weight(0.0f, 1.0f);
        recognizer::LayerWeights dense{recognizer::LayerKind::Dense, features, kClasses, {}, {}, {}};
        for (uint32_t i = 0; i < features * kClasses; ++i) dense.weights.push_back(weight(random));
        dense.bias.assign(kClasses, 0.0f);
        network.layers.push_back(dense);
        model.networks.push_back(network);
        EXPECT_EQ(model.Write(folder_.File("model.bin")), "");
        std::ofstream classes(folder_.File("classes.txt"));
        for (int i = 0; i < kClasses; ++i) classes << "doodle " << i << "\n";
    }

    std::string ModelPath() const { return folder_.File("model.bin"); }
    std::string ClassesPath() const { return folder_.File("classes.txt"); }

    recognizer::ClassifierLoad Load() const { return recognizer::DoodleClassifier::Load(ModelPath(), ClassesPath()); }

private:
    TempFolder folder_;
};

// The trained model of the game, when it has been committed.
inline bool GameModelPresent() {
    return std::filesystem::exists("data/recognizer/doodle_model.bin") &&
           std::filesystem::exists("data/recognizer/classes.txt");
}

// The real services on a free loopback port, with a client speaking to them.
class RunningServices {
public:
    explicit RunningServices(ServiceConfig config, recognizer::ClassifierLoad classifier) {
        ServiceHost::Log()->set_level(spdlog::level::off);
        config.host = "127.0.0.1";
        config.port = 0;
        host_ = std::make_unique<ServiceHost>(config, std::move(classifier));
        port_ = host_->Start();
    }

    int Port() const { return port_; }

    httplib::Client Client() const {
        httplib::Client client("127.0.0.1", port_);
        client.set_connection_timeout(5);
        client.set_tcp_nodelay(true);  // else each body waits for a delayed ACK
        client.set_read_timeout(30);
        return client;
    }

    // A recognition request as the board sends it.
    httplib::Result Recognize(const std::string& body) const {
        return Client().Post("/request?ime=handwriting&app=quickdraw&dbg=1&cs=1&oe=UTF-8", body, "application/json");
    }

private:
    std::unique_ptr<ServiceHost> host_;
    int port_ = -1;
};

// A pointer position on the screen: pixels from the left and from the bottom.
struct ScreenPoint {
    double x;
    double y;
};

using PointerPath = std::vector<std::vector<ScreenPoint>>;

// A circle as a player's pointer draws it on the lower half of a 1080 x 1920 screen.
inline PointerPath CirclePath(int samples = 48) {
    std::vector<ScreenPoint> stroke;
    for (int i = 0; i <= samples; ++i) {
        const double a = 2.0 * M_PI * i / samples;
        stroke.push_back({540.0 + 300.0 * std::cos(a), 480.0 + 300.0 * std::sin(a)});
    }
    return {stroke};
}

// A triangle with its apex up, drawn in one stroke with a sample every
// few pixels along each side.
inline PointerPath TrianglePath() {
    const ScreenPoint corners[] = {{540, 800}, {840, 200}, {240, 200}, {540, 800}};
    std::vector<ScreenPoint> stroke;
    for (int side = 0; side < 3; ++side)
        for (int k = 0; k < 20; ++k) {
            const ScreenPoint a = corners[side], b = corners[side + 1];
            stroke.push_back({a.x + (b.x - a.x) * k / 20, a.y + (b.y - a.y) * k / 20});
        }
    stroke.push_back(corners[3]);
    return {stroke};
}

// An upper-case L with a dot beside it: lopsided top to bottom, so that it
// reads differently when turned upside down.
inline PointerPath LopsidedPath() {
    std::vector<ScreenPoint> down;
    for (int i = 0; i <= 20; ++i) down.push_back({300.0, 800.0 - 30.0 * i});
    std::vector<ScreenPoint> across;
    for (int i = 0; i <= 10; ++i) across.push_back({300.0 + 25.0 * i, 200.0});
    return {down, across, {{700.0, 750.0}}};
}

// The board's ink for a pointer path: x as is, y from the screen's middle
// downward, one timestamp per frame of 16.
inline nlohmann::json InkOf(const PointerPath& path, int screenHeight = 1920) {
    nlohmann::json ink = nlohmann::json::array();
    int time = 0;
    for (const auto& stroke : path) {
        nlohmann::json xs = nlohmann::json::array(), ys = nlohmann::json::array(), ts = nlohmann::json::array();
        for (const ScreenPoint& p : stroke) {
            xs.push_back(static_cast<int>(p.x));
            ys.push_back(screenHeight / 2 - static_cast<int>(p.y));
            ts.push_back(time);
            time += 16;
        }
        ink.push_back({xs, ys, ts});
    }
    return ink;
}

inline std::string RequestBody(const nlohmann::json& ink, int width = 1080, int height = 960) {
    nlohmann::json request = {{"language", "quickdraw"}, {"writing_guide", {{"width", width}, {"height", height}}},
                              {"ink", ink}};
    return nlohmann::json{{"input_type", 0}, {"requests", nlohmann::json::array({request})}}.dump();
}

// The guesses at [1][0][1] of an answer body.
inline std::vector<std::string> GuessesOf(const std::string& body) {
    const nlohmann::json answer = nlohmann::json::parse(body);
    return answer.at(1).at(0).at(1).get<std::vector<std::string>>();
}

inline std::vector<std::string> ReadLines(const std::string& path) {
    std::ifstream in(path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);)
        if (!line.empty()) lines.push_back(line);
    return lines;
}

}  // namespace server::testing
