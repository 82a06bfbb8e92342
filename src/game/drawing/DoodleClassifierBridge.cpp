/*
 * Runs classifier inferences one at a time on a worker thread. Infer queues a job and wakes the
 * worker, which runs it outside the lock and puts the joined answer in a second queue;
 * DeliverAnswers empties that queue on the caller's thread. One mutex guards the jobs, the
 * inference and the busy and stopping flags. An inference should be set before jobs are queued, as
 * a job run without one answers with empty text.
 */
#include "game/drawing/DoodleClassifierBridge.h"

#include <map>
#include <utility>

#include "engine/platform/Log.h"
#include "engine/platform/Resources.h"
#include "recognizer/DoodleClassifier.h"

namespace {

// A short diagonal line: one stroke of two points.
const std::vector<double> kWarmUpDrawing = {1, 1, 1, 1, 1, 1};

std::string JoinAnswer(const std::vector<std::string>& names) {
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        if (i > 0) text += ", ";
        text += names[i];
    }
    return text;
}

// A model is read once per run: the classifier is immutable and shared by every bridge.
recognizer::ClassifierLoad LoadShared(const std::string& model, const std::string& classes) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, std::string>, std::shared_ptr<const recognizer::DoodleClassifier>>
        loaded;
    // The lock is held through the load, so two bridges asking for the same files at once read
    // them only once.
    std::lock_guard lock(mutex);
    auto& slot = loaded[{model, classes}];
    if (slot) return {slot, {}};
    recognizer::ClassifierLoad load = recognizer::DoodleClassifier::Load(model, classes);
    // If the load gave no classifier the slot stays null, and the next request reads the files
    // again.
    slot = load.classifier;
    return load;
}

}  // namespace

// The worker starts in the initialiser list and uses the other members at once; it is declared
// last in the class so that they are all built before it.
DoodleClassifierBridge::DoodleClassifierBridge(Receiver receiver)
    : receiver_(std::move(receiver)), worker_([this] { Work(); }) {}

DoodleClassifierBridge::~DoodleClassifierBridge() {
    {
        std::lock_guard lock(mutex_);
        // The flag changes under the lock so that the worker cannot miss the wake-up between
        // testing its condition and going to sleep. Queued jobs are dropped, but join still waits
        // for an inference already running.
        stopping_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

std::filesystem::path DoodleClassifierBridge::AssetFile(std::string_view assetName) {
    const std::filesystem::path folder = engine::Resources::DataRoot() / "recognizer";
    if (assetName == kModelAsset) return folder / "doodle_model.bin";
    if (assetName == kClassesAsset) return folder / "classes.txt";
    return {};
}

bool DoodleClassifierBridge::LoadModel(std::string_view modelAsset, std::string_view classesAsset) {
    recognizer::ClassifierLoad load =
        LoadShared(AssetFile(modelAsset).string(), AssetFile(classesAsset).string());
    if (!load) {
        engine::Log::Error("on-device classifier not loaded: {}", load.error);
        return false;
    }
    std::shared_ptr<const recognizer::DoodleClassifier> classifier = load.classifier;
    // The lambda holds its own shared pointer, so the classifier lives as long as any copy of the
    // inference.
    UseInference([classifier](const std::vector<double>& vector, int results) {
        return classifier->Classify(vector, results);
    });
    return true;
}

void DoodleClassifierBridge::UseInference(Inference inference) {
    std::lock_guard lock(mutex_);
    inference_ = std::move(inference);
}

bool DoodleClassifierBridge::IsLoaded() const {
    std::lock_guard lock(mutex_);
    return static_cast<bool>(inference_);
}

bool DoodleClassifierBridge::WarmUp() {
    if (!IsLoaded()) return false;
    Infer(kWarmUpDrawing, 10);
    return true;
}

void DoodleClassifierBridge::Infer(std::vector<double> vector, int results) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({std::move(vector), results});
    }
    wake_.notify_one();
}

size_t DoodleClassifierBridge::DeliverAnswers() { return answers_.Drain(); }

void DoodleClassifierBridge::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    // Both conditions are needed: while the last job runs, the queue is already empty but its
    // answer has not arrived.
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void DoodleClassifierBridge::Work() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        busy_ = true;
        // A copy is taken under the lock so that UseInference can replace the member during a run;
        // the job in hand finishes with the old one.
        Inference inference = inference_;
        lock.unlock();
        std::string answer = inference ? JoinAnswer(inference(job.vector, job.results)) : std::string();
        // The answer is queued before busy_ is cleared, so after WaitUntilIdle returns,
        // DeliverAnswers finds it.
        answers_.Enqueue([receiver = receiver_, answer = std::move(answer)] { receiver(answer); });
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}
