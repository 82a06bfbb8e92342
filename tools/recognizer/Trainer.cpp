/*
 * Trains networks one after another by stochastic gradient descent and returns them as one model.
 * Train calls TrainNetwork for each; that renders the validation images once and a fresh training
 * set per epoch, then takes shuffled batches from it while TrainingSchedule sets the learning rate
 * and the stopping point. Finished networks gather in finished_, which SaveCheckpoint joins with
 * the one still in progress. When a start file is given, ContinueFrom loads its weights before the
 * first measurement.
 */
#include "Trainer.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <numeric>
#include <random>
#include <stdexcept>
#include <thread>

#include "DoodleNet.h"
#include "SampleMaker.h"
#include "TrainingSchedule.h"

namespace trainer {
namespace {

using Clock = std::chrono::steady_clock;

// Runs body(i) for i in [0, count) on `threads` threads.
template <typename Body>
void ParallelFor(size_t count, int threads, Body body) {
    // Thread t takes t, t + threads, t + 2 * threads and so on: with three threads the first gets
    // 0, 3, 6. No index is handed out twice, so body needs no lock for data of its own index. It
    // must not throw, as an exception leaving a thread ends the process. The joins keep the
    // captured reference to body valid.
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; ++t)
        pool.emplace_back([=, &body] {
            for (size_t i = static_cast<size_t>(t); i < count; i += static_cast<size_t>(threads)) body(i);
        });
    for (auto& thread : pool) thread.join();
}

// Row i of images belongs to entry i of labels, so a batch has to pick from both with the same
// indices.
struct Batchable {
    torch::Tensor images;
    torch::Tensor labels;
};

Batchable MakeSet(const std::vector<Doodle>& doodles, const SampleMaker& maker, int side, int threads,
                  const std::function<void(size_t, float*)>& paint) {
    // The memory starts uninitialised, so paint has to fill each image completely. The 2 here must
    // equal the channel count in maker.ImageSize(), and side the maker's raster size, or the
    // offsets below would not match the tensor's rows.
    torch::Tensor images = torch::empty({static_cast<long>(doodles.size()), 2, side, side});
    torch::Tensor labels = torch::empty({static_cast<long>(doodles.size())}, torch::kLong);
    float* base = images.data_ptr<float>();
    int64_t* label = labels.data_ptr<int64_t>();
    ParallelFor(doodles.size(), threads, [&](size_t i) {
        paint(i, base + i * maker.ImageSize());
        label[i] = doodles[i].label;
    });
    return {images, labels};
}

// Adds the class probabilities of each image and its left-right mirror (axis 3 is the width), then
// counts how often the true label comes first or among the best three, so there must be at least
// three classes. eval makes the passes run without dropout and with stored batch-norm statistics;
// train puts the network back before training goes on.
std::pair<double, double> TopAccuracy(DoodleNet& net, const Batchable& set) {
    torch::NoGradGuard noGrad;
    net->eval();
    long top1 = 0, top3 = 0;
    const long n = set.images.size(0);
    for (long at = 0; at < n; at += 256) {
        const long end = std::min(n, at + 256);
        const torch::Tensor images = set.images.slice(0, at, end);
        torch::Tensor scores = torch::softmax(net->forward(images), 1) + torch::softmax(net->forward(images.flip(3)), 1);
        const torch::Tensor best = std::get<1>(scores.topk(3, 1));
        const torch::Tensor truth = set.labels.slice(0, at, end).unsqueeze(1);
        const torch::Tensor hits = best.eq(truth);
        top1 += hits.select(1, 0).sum().item<long>();
        top3 += hits.any(1).sum().item<long>();
    }
    net->train();
    return {100.0 * top1 / n, 100.0 * top3 / n};
}

}  // namespace

// The dataset is kept by reference and has to outlive the trainer; the options are its own copy.
Trainer::Trainer(const DoodleDataset& data, TrainingOptions options) : data_(data), options_(std::move(options)) {}

// Each checkpoint is a full model: while the third network trains, the file holds the two finished
// ones and the third as it stands.
void Trainer::SaveCheckpoint(recognizer::NetworkWeights latest) const {
    recognizer::ModelFile model;
    model.raster = options_.raster;
    model.classCount = static_cast<uint32_t>(data_.classes.size());
    model.mirrorPass = options_.mirrorPass;
    model.networks = finished_;
    model.networks.push_back(std::move(latest));
    model.Write(options_.checkpointPath);
}

recognizer::ModelFile Trainer::Train() {
    recognizer::ModelFile model;
    model.raster = options_.raster;
    model.classCount = static_cast<uint32_t>(data_.classes.size());
    model.mirrorPass = options_.mirrorPass;
    // finished_ has to grow as each network ends, because SaveCheckpoint reads it during the next
    // one. It is not cleared, so a Trainer serves one call of Train.
    for (int n = 0; n < options_.networks; ++n) finished_.push_back(TrainNetwork(n));
    model.networks = finished_;
    return model;
}

void Trainer::ContinueFrom(DoodleNet& net, int network, const SampleMaker& maker) const {
    recognizer::ModelFile start;
    if (std::string error = recognizer::ModelFile::Read(options_.startFrom, start); !error.empty())
        throw std::runtime_error(error);
    if (start.raster.size != options_.raster.size || start.classCount != data_.classes.size())
        throw std::runtime_error(options_.startFrom + " has another raster or class count");
    // Every 30th training drawing: a spread over all classes for the batch-norm statistics.
    std::vector<Doodle> sample;
    for (size_t i = 0; i < data_.training.size(); i += 30) sample.push_back(data_.training[i]);
    const Batchable images = MakeSet(sample, maker, options_.raster.size, options_.threads,
                                     [&](size_t i, float* image) { maker.Plain(sample[i], image); });
    // The modulo reuses the file's networks in turn: with two in the file, the third network to be
    // trained starts from the first one again.
    const auto& weights = start.networks[static_cast<size_t>(network) % start.networks.size()];
    if (std::string error = net->Import(weights, images.images); !error.empty())
        throw std::runtime_error(options_.startFrom + ": " + error);
    std::printf("network %d continues from %s\n", network + 1, options_.startFrom.c_str());
}

recognizer::NetworkWeights Trainer::TrainNetwork(int network) {
    // Option seed 1 gives 7919 for the first network and 7920 for the second, so the networks of
    // one run differ in starting weights, shuffling and sample variations.
    const uint64_t seed = options_.seed * 7919u + static_cast<uint64_t>(network);
    torch::manual_seed(seed);
    torch::set_num_threads(options_.threads);
    const int side = options_.raster.size;
    const SampleMaker maker(options_.raster);
    const SampleMaker trainingMaker(options_.raster, options_.variation, options_.strokeDropChance);
    DoodleNet net(options_.layout, 2, side, static_cast<int>(data_.classes.size()), options_.dropout);
    torch::optim::SGD optimizer(net->parameters(), torch::optim::SGDOptions(options_.learningRate)
                                                       .momentum(0.9)
                                                       .nesterov(true)
                                                       .weight_decay(options_.weightDecay));
    if (!options_.startFrom.empty()) ContinueFrom(net, network, maker);
    const auto& validation = data_.validation;
    const Batchable plainSet = MakeSet(validation, maker, side, options_.threads,
                                       [&](size_t i, float* image) { maker.Plain(validation[i], image); });
    // Seeds depend on the index alone, so each network and epoch is measured on the same replayed
    // images and the figures can be compared. With chance 0.0 and this maker's default drop
    // chance, no stroke is removed.
    const Batchable replaySet = MakeSet(validation, maker, side, options_.threads, [&](size_t i, float* image) {
        maker.Replayed(validation[i], 0xbadc0ffeeULL + i, 0.0, false, image);
    });
    if (!options_.startFrom.empty()) {
        const auto [plain1, plain3] = TopAccuracy(net, plainSet);
        const auto [replay1, replay3] = TopAccuracy(net, replaySet);
        std::printf("at the start: plain top1 %.2f top3 %.2f  replayed top1 %.2f top3 %.2f\n", plain1, plain3,
                    replay1, replay3);
    }
    const auto& training = data_.training;
    // Rounds down to whole batches: 1000 drawings in batches of 256 give 3 steps, and the 232 left
    // over sit out that epoch. The shuffle changes which ones they are.
    const long steps = static_cast<long>(training.size()) / options_.batch;
    const auto started = Clock::now();
    const TrainingSchedule schedule(options_.learningRate, options_.epochs, steps, options_.minutes);
    auto seconds = [&] { return std::chrono::duration<double>(Clock::now() - started).count(); };
    // Counts over the whole run, unlike s below, because the schedule spans all epochs.
    long step = 0;
    std::mt19937_64 order(seed);
    for (int epoch = 0; epoch < options_.epochs && !schedule.Over(step, seconds()); ++epoch) {
        // Images are rendered anew for each epoch, so the network sees other variations of the
        // same drawings. The set for a whole epoch is held in memory, and the time spent here
        // counts against a time budget.
        const Batchable set = MakeSet(training, trainingMaker, side, options_.threads, [&](size_t i, float* image) {
            // The index fills the low 24 bits and the epoch starts above them, so seeds stay
            // distinct within a network for up to 16,777,216 drawings.
            const uint64_t sampleSeed = (seed << 40) ^ (static_cast<uint64_t>(epoch) << 24) ^ i;
            std::mt19937_64 choice(sampleSeed);
            if (std::uniform_real_distribution<double>(0.0, 1.0)(choice) < options_.plainShare)
                trainingMaker.Plain(training[i], image);
            else
                trainingMaker.Replayed(training[i], sampleSeed * 31 + 7, options_.prefixChance, true, image);
        });
        std::vector<long> indices(training.size());
        std::iota(indices.begin(), indices.end(), 0L);
        std::shuffle(indices.begin(), indices.end(), order);
        double lossSum = 0.0;
        long s = 0;
        // A time budget can end the epoch between two steps, so s may stay below steps.
        for (; s < steps && !schedule.Over(step, seconds()); ++s, ++step) {
            const double lr = schedule.LearningRate(step, seconds());
            for (auto& group : optimizer.param_groups())
                static_cast<torch::optim::SGDOptions&>(group.options()).lr(lr);
            // from_blob only points into indices and reads 64-bit integers, so long must be that
            // wide here; clone gives pick memory of its own.
            const torch::Tensor pick =
                torch::from_blob(indices.data() + s * options_.batch, {options_.batch}, torch::kLong).clone();
            const torch::Tensor images = set.images.index_select(0, pick);
            const torch::Tensor labels = set.labels.index_select(0, pick);
            optimizer.zero_grad();
            const torch::Tensor loss = torch::nn::functional::cross_entropy(
                net->forward(images), labels,
                torch::nn::functional::CrossEntropyFuncOptions().label_smoothing(options_.labelSmoothing));
            loss.backward();
            optimizer.step();
            lossSum += loss.item<double>();
            if (epoch == 0 && s == 49)
                std::printf("50 steps in %.1f s\n", seconds()),
                    std::fflush(stdout);
        }
        const double minutes = seconds() / 60.0;
        const bool last = epoch + 1 == options_.epochs || schedule.Over(step, seconds());
        // If the budget ran out while the images were rendered, s is 0, and the maximum keeps the
        // mean loss from dividing by zero.
        std::printf("network %d epoch %d/%d loss %.4f (%.1f min%s)", network + 1, epoch + 1, options_.epochs,
                    lossSum / std::max(1L, s), minutes, s < steps ? ", cut short by the time budget" : "");
        // Measures after epochs 3, 6, 9 and so on, and after the last one, so 20 epochs also
        // report at 20. The checkpoint is written at these points too.
        if (epoch % 3 == 2 || last) {
            const auto [plain1, plain3] = TopAccuracy(net, plainSet);
            const auto [replay1, replay3] = TopAccuracy(net, replaySet);
            std::printf("  plain top1 %.2f top3 %.2f  replayed top1 %.2f top3 %.2f", plain1, plain3, replay1, replay3);
            if (!options_.checkpointPath.empty()) SaveCheckpoint(net->Export());
        }
        std::printf("\n");
        std::fflush(stdout);
    }
    return net->Export();
}

}  // namespace trainer
