#pragma once

#include <cstdint>
#include <string>

#include "DoodleDataset.h"
#include "DoodleNet.h"
#include "SampleMaker.h"
#include "recognizer/BoardTrace.h"
#include "recognizer/ModelFile.h"

namespace trainer {

struct TrainingOptions {
    std::string layout = "c32,p,c64,p,c128,c128,p,f512";
    int epochs = 20;
    double minutes = 0.0;  // when set: the schedule spans this much wall time, epochs is only a cap
    int batch = 256;
    double learningRate = 0.1;
    double weightDecay = 5e-4;
    double dropout = 0.3;
    double labelSmoothing = 0.1;
    double plainShare = 0.2;         // share of training samples not replayed as a pointer
    double prefixChance = 0.2;       // share of replayed samples cut to their first strokes
    double strokeDropChance = 0.15;  // share of the other replayed samples (3+ strokes) losing one stroke
    recognizer::TraceVariation variation{2.5, 9.0, 0.2, 15.0, 0.15, 0.03, 0.45, 0.015, true};
    int networks = 1;
    bool mirrorPass = true;
    int threads = 8;
    uint64_t seed = 1;
    recognizer::RasterStyle raster;
    std::string checkpointPath;  // written at every progress report
    std::string startFrom;       // model file whose networks training continues from
};

// Trains the networks of one model file and reports progress on stdout.
class Trainer {
public:
    Trainer(const DoodleDataset& data, TrainingOptions options);
    recognizer::ModelFile Train();

private:
    recognizer::NetworkWeights TrainNetwork(int network);
    void ContinueFrom(DoodleNet& net, int network, const SampleMaker& maker) const;
    void SaveCheckpoint(recognizer::NetworkWeights latest) const;

    const DoodleDataset& data_;
    TrainingOptions options_;
    std::vector<recognizer::NetworkWeights> finished_;
};

}  // namespace trainer
