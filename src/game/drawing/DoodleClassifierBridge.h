#pragma once
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine/core/MainThreadQueue.h"

// The on-device doodle classifier as the platform's native-call bridge offers it: a model
// loaded from two app assets, inferences run on a worker thread, and each answer, the class
// names best first joined by ", ", handed back as a message that the main thread delivers.
//
// The app assets are files of the data folder:
//   "file:///android_asset/quickdraw_frozen_long_blacklist_strip_transformed.pb" ->
//   recognizer/doodle_model.bin "file:///android_asset/classes.txt" -> recognizer/classes.txt
class DoodleClassifierBridge {
public:
    using Inference = std::function<std::vector<std::string>(const std::vector<double>& vector, int results)>;
    using Receiver = std::function<void(const std::string& answer)>;

    static constexpr std::string_view kModelAsset =
        "file:///android_asset/quickdraw_frozen_long_blacklist_strip_transformed.pb";
    static constexpr std::string_view kClassesAsset = "file:///android_asset/classes.txt";

    explicit DoodleClassifierBridge(Receiver receiver);
    // Stops the worker; answers not yet delivered are dropped.
    ~DoodleClassifierBridge();
    DoodleClassifierBridge(const DoodleClassifierBridge&) = delete;
    DoodleClassifierBridge& operator=(const DoodleClassifierBridge&) = delete;

    // The data file that stands for an app asset; empty for an unknown asset.
    static std::filesystem::path AssetFile(std::string_view assetName);

    // Loads the model and class list; false (and logged) when they cannot be read.
    bool LoadModel(std::string_view modelAsset, std::string_view classesAsset);
    // Takes a ready inference in place of a loaded model.
    void UseInference(Inference inference);
    bool IsLoaded() const;

    // One inference on a fixed small drawing, answered like any other; false without a model.
    bool WarmUp();
    // Starts one inference; its answer arrives later through DeliverAnswers.
    void Infer(std::vector<double> vector, int results);

    // Hands every answer that has arrived to the receiver, in order. Main thread.
    size_t DeliverAnswers();
    // Blocks until every inference started so far has answered (headless runs and tests).
    void WaitUntilIdle();

private:
    struct Job {
        std::vector<double> vector;
        int results = 0;
    };
    void Work();

    Receiver receiver_;
    Inference inference_;
    engine::MainThreadQueue answers_;
    mutable std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stopping_ = false;
    std::thread worker_;
};
